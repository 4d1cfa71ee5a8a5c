// Names to records in one flat table with open addressing: the catalogue's
// lookups by name, made for every identifier and operator of a script, and
// several times for each, so they stay one hash of a few bytes and a probe.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

template <class T>
class NameTable {
public:
    // The record of `name`, or null.
    T* find(std::string_view name) const {
        if (slots.empty()) return nullptr;
        std::uint32_t hash = hashOf(name);
        for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
            const Slot& s = slots[at];
            if (s.value == nullptr) return nullptr;
            if (s.hash == hash && same(s, name)) return s.value;
        }
    }

    // Adds `name` for `value` (not null); the bytes of `name` must outlive the
    // table. A name already there keeps its record, which is answered.
    T* insert(std::string_view name, T* value) {
        if ((count + 1) * 2 > slots.size()) grow();
        std::uint32_t hash = hashOf(name);
        std::size_t at = hash & mask();
        for (; slots[at].value != nullptr; at = (at + 1) & mask()) {
            const Slot& s = slots[at];
            if (s.hash == hash && same(s, name)) return s.value;
        }
        slots[at] = {name.data(), std::uint32_t(name.size()), hash, value};
        ++count;
        return nullptr;
    }

private:
    struct Slot {
        const char* name = nullptr;
        std::uint32_t size = 0;
        std::uint32_t hash = 0;
        T* value = nullptr;  // null: a free slot
    };

    // FNV-1a, its high bits folded into the low ones that pick the slot.
    static std::uint32_t hashOf(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h ^ (h >> 16);
    }

    std::size_t mask() const { return slots.size() - 1; }

    // Names are a few bytes: compared in place rather than through memcmp.
    static bool same(const Slot& s, std::string_view name) {
        if (s.size != name.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (s.name[i] != name[i]) return false;
        return true;
    }

    void grow() {
        std::vector<Slot> old(slots.empty() ? 64 : slots.size() * 2);
        old.swap(slots);
        count = 0;
        for (const Slot& s : old)
            if (s.value != nullptr) insert({s.name, s.size}, s.value);
    }

    std::vector<Slot> slots;  // a power of two, at most half full
    std::size_t count = 0;
};

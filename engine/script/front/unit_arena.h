// The memory of one compilation unit: tokens, instructions, lines, tree nodes
// and their texts are bumped out of a few large blocks that go back together
// with the arena, instead of being allocated and freed one by one.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

class UnitArena {
public:
    UnitArena() = default;
    ~UnitArena();
    UnitArena(const UnitArena&) = delete;
    UnitArena& operator=(const UnitArena&) = delete;

    // `size` bytes aligned on `align` (a power of two, at most 16). They stay
    // valid until the arena ends or is rewound to a mark taken before them.
    void* allocate(std::size_t size, std::size_t align) {
        std::size_t at = (used + align - 1) & ~(align - 1);
        if (current < blocks.size() && at + size <= blocks[current].size) {
            used = at + size;
            return reveal(blocks[current].bytes.get() + at, size);
        }
        return allocateInNewBlock(size, align);
    }

    // A zero-terminated copy of `text`.
    char* keep(std::string_view text) {
        auto* copy = static_cast<char*>(allocate(text.size() + 1, 1));
        if (!text.empty()) std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return copy;
    }

    // A point to come back to: rewinding gives back, at once, everything
    // allocated since the mark (the records there must need no destructor).
    struct Mark {
        std::size_t block = 0;
        std::size_t used = 0;
    };
    Mark mark() const { return {current, used}; }
    void rewind(Mark to);

    // Bytes of the blocks held (tests, benchmarks).
    std::size_t bytesHeld() const;

private:
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };
    static constexpr std::size_t kFirstBlock = 4096;
    static constexpr std::size_t kLargestBlock = 256 * 1024;

    void* allocateInNewBlock(std::size_t size, std::size_t align);
    // Under AddressSanitizer, bytes not handed out are poisoned, so that a
    // read past a record or after a rewind is caught as it would be on the heap.
    static void* reveal(std::byte* at, std::size_t size);
    static void hide(std::byte* at, std::size_t size);

    std::vector<Block> blocks;
    std::size_t current = 0;  // the block being filled (blocks.size() when none)
    std::size_t used = 0;     // bytes handed out in the current block
};

// A record of type `T` made in an arena: `new (arena) InArena<T>(...)`. It is
// destroyed by `delete` like any other (its destructor runs, so a token still
// frees what it holds on the heap), but its bytes go back with the arena.
template <class T>
class InArena final : public T {
public:
    using T::T;

    static void* operator new(std::size_t size, UnitArena& arena) { return arena.allocate(size, alignof(InArena)); }
    // A constructor that throws: the bytes stay in the arena.
    static void operator delete(void*, UnitArena&) {}
    static void operator delete(InArena* record, std::destroying_delete_t) { record->~InArena(); }
};

// What a search works on besides the dictionary, which stays read-only once
// loaded: the result set it fills (with the joker state the mask filters
// share), the caller's letter values and the fragment table of `lexique`.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class ResultSet;

// Fragments of `lexique`, of puzzles and of exclusion masks: pointers into the
// table's own copy of the text, sorted, ended by a null.
class ItemTable {
public:
    static constexpr int kMaxItems = 255;

    ItemTable() = default;
    // The pointers aim into `text`, whose buffer a move keeps.
    ItemTable(ItemTable&&) = default;
    ItemTable& operator=(ItemTable&&) = default;
    ItemTable(const ItemTable&) = delete;
    ItemTable& operator=(const ItemTable&) = delete;

    const char* operator[](std::size_t i) const { return items[i]; }
    const char* const* data() const { return items.data(); }

private:
    friend class dico;
    std::array<char*, kMaxItems + 1> items{};
    std::vector<char> text;
};

struct SearchContext {
    ResultSet& rs;
    const std::int32_t* letterValues = nullptr;  // 26 values, A..Z; null counts every letter 0
    const ItemTable* items = nullptr;            // null: `lexique` splits its value itself
};

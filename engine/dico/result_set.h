// The bounded result list of a search, with the joker state that mask filters
// share, and its delivery to the host in one of eight orders.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct cell;
class dico;

struct RsItem {
    const char* word;  // into the store
    int len;
    int dicNum;  // 1-based, 0 for texts that are not dictionary cells
    std::uint8_t flag;
    std::uint32_t value = 0;  // word value, set for the value orders
};

// Answers whether a goes before b.
using RsComparator = bool (*)(const RsItem& a, const RsItem& b);

bool SortRsItemAlphaA(const RsItem& a, const RsItem& b);
bool SortRsItemAlphaD(const RsItem& a, const RsItem& b);
bool SortRsItemSizeA(const RsItem& a, const RsItem& b);
bool SortRsItemSizeD(const RsItem& a, const RsItem& b);
bool SortRsItemRevA(const RsItem& a, const RsItem& b);
bool SortRsItemRevD(const RsItem& a, const RsItem& b);
bool SortRsItemValA(const RsItem& a, const RsItem& b);
bool SortRsItemValD(const RsItem& a, const RsItem& b);

// Comparators by order code: 0 none, 1..8 as above.
extern const std::array<RsComparator, 9> sorts;

// Storage of the items: blocks that never move once made, each twice the size
// of the one before up to `limit` bytes in all, so a set takes memory in
// proportion to what it holds, not to its capacity. What is taken in one piece
// stays in one block, and the blocks give their bytes back in order.
class TextBlocks {
public:
    explicit TextBlocks(std::size_t limit);
    // Room for n bytes, valid until `clear`.
    char* take(std::size_t n) {
        if (n > left) grow(n);
        char* at = next;
        next += n;
        left -= n;
        return at;
    }
    // Forgets every byte; keeps the first block only.
    void clear();
    std::size_t reserved() const { return total; }
    // Calls f(first, end) for the bytes taken from each block, in order.
    template <class F>
    void forEach(F&& f) const {
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i) f(blocks[i].bytes.get(), blocks[i].end);
        if (!blocks.empty()) f(blocks.back().bytes.get(), next);
    }

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        const char* end;  // past the last byte taken, once the next block is made
    };
    void grow(std::size_t n);
    void use(std::size_t size);

    std::vector<Block> blocks;
    std::size_t limit;
    std::size_t firstSize = 0;
    std::size_t lastSize = 0;
    std::size_t total = 0;  // bytes of all blocks
    char* next = nullptr;
    std::size_t left = 0;
};

class ResultSet {
public:
    static constexpr int kSlots = 27;
    static constexpr int kWordMax = 99;
    // The item count is an int; the texts (capacity x 99 bytes at most) stay
    // within what the 32-bit offsets of the result messages can address.
    static constexpr int kMaxCapacity = INT32_MAX;
    static constexpr std::int64_t kMaxStore = INT32_MAX;

    // Capacity from 0 to kMaxCapacity.
    explicit ResultSet(int capacity);
    // The last text is viewed in place, in the set's own buffers.
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    // Empties the list, the joker bytes and captures, and takes the search's
    // dictionary (the display text of its cells; its alphabet becomes every
    // joker's) and letter values (for the value orders). Without a dictionary
    // the alphabets are empty and cells show their words; without values
    // every word is worth 0.
    void Init(const dico* source = nullptr, const std::int32_t* letterValues = nullptr);
    // Empties the list only.
    void Clear();
    // 0 when added, nonzero when refused (the set is full).
    int AddWord(const cell* c, std::uint8_t flag = 0);
    int AddWord(std::string_view text, int dicNum = 0, std::uint8_t flag = 0);
    void RazJoker1() { jokers.fill(0); }

    const std::string* GetSlot2(int n) const { return inSlots(n) ? &Slot2[std::size_t(n)] : nullptr; }
    const std::string* GetSlot3(int n) const { return inSlots(n) ? &Slot3[std::size_t(n)] : nullptr; }
    void SetSlot2(int n, std::string_view text) {
        if (inSlots(n)) Slot2[std::size_t(n)] = text;
    }
    void SetSlot3(int n, std::string_view text) {
        if (inSlots(n)) Slot3[std::size_t(n)] = text;
    }

    // Sorts with the comparator (stable; none keeps the order), sends the list
    // to the host and answers the number of items.
    int GetResult(RsComparator comparator);

    // The items in their present order; valid until the set changes.
    const std::vector<RsItem>& list() const;
    int size() const { return count; }
    bool isFull() const { return full; }
    const char* getLastWord() const;
    int getCapacity() const { return capacity; }
    // Bytes held for the items and their texts.
    std::size_t reserved() const;

    std::array<std::uint8_t, kSlots> jokers{};
    std::array<std::array<char, 256>, kSlots> alphabets{};
    std::array<std::string, kSlots> Slot2;
    std::array<std::string, kSlots> Slot3;

private:
    class Reader;
    static bool inSlots(int n) { return n >= 0 && n < kSlots; }
    int add(std::string_view text, std::string_view key, int dicNum, std::uint8_t flag);
    // A record of the whole text, not compared with the one before: what a
    // dictionary word costs to add (a walk adds whole lists of them).
    int addWhole(std::string_view text, int dicNum, std::uint8_t flag);
    bool refuses(std::size_t textSize);
    void counted(std::size_t textSize, std::uint8_t flag);
    void setLastWord(std::string_view key);
    // The texts in stored order into `outText`, each ended by a carriage
    // return; answers whether they already follow the comparator.
    bool writeText(RsComparator comparator);
    // Sorts the items, rewrites the records in the new order and `outText`.
    void sortItems(RsComparator comparator);
    // The items over a text written by writeText (`text`, same order).
    void itemsOver(const std::vector<char>& text, std::vector<RsItem>& out) const;
    void sendFormats() const;

    // Every item is a record: the length of the prefix its text shares with
    // the text before it, the length of the rest, the dictionary number, the
    // flag, then the rest of the text. Lists come out of the searches in
    // order, so neighbours share most of their text (the solutions of a
    // multi-word anagram share their first words).
    TextBlocks store;
    // The text of the last record: `previous`, or the record itself when it
    // holds its whole text.
    std::string previous;
    std::string_view previousText;
    mutable std::vector<RsItem> items;  // made by list() over itemText
    mutable std::vector<char> itemText;
    mutable bool itemsMade = false;
    const dico* source = nullptr;
    bool cellShowsWord = true;  // the display text of a cell is its word
    const std::int32_t* letterValues = nullptr;
    int capacity;
    std::int64_t storeCap;  // capacity x 99, at most kMaxStore
    std::vector<char> outText;
    // The last key, or, when `lastIsPrevious`, the text of the last record
    // (its first 99 characters), copied only when asked for.
    mutable char lastWord[100] = {};
    mutable bool lastIsPrevious = false;
    char scratch[204] = {};
    std::int64_t used = 0;
    std::size_t textBytes = 0;  // texts and their ends, as GetResult sends them
    int count = 0;
    bool full = false;
    bool flagged = false;  // some item has a flag
};

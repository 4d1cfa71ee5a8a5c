// The bounded result list of a search, with the joker state that mask filters
// share, and its delivery to the host in one of eight orders.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct cell;

struct RsItem {
    const char* word;  // into the store
    int len;
    int dicNum;  // 1-based, 0 for texts that are not dictionary cells
    std::uint8_t flag;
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

class ResultSet {
public:
    static constexpr int kSlots = 27;
    static constexpr int kWordMax = 99;

    explicit ResultSet(int capacity);

    // Empties the list, the joker bytes and captures; alphabets become the main
    // dictionary's alphabet.
    void Init();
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

    const std::vector<RsItem>& list() const { return items; }
    int size() const { return count; }
    bool isFull() const { return full; }
    const char* getLastWord() const { return lastWord; }
    int getCapacity() const { return capacity; }

    std::array<std::uint8_t, kSlots> jokers{};
    std::array<std::array<char, 256>, kSlots> alphabets{};
    std::array<std::string, kSlots> Slot2;
    std::array<std::string, kSlots> Slot3;

private:
    static bool inSlots(int n) { return n >= 0 && n < kSlots; }
    int add(std::string_view text, std::string_view key, int dicNum, std::uint8_t flag);
    void setLastWord(std::string_view key);
    void sendFormats() const;

    std::vector<RsItem> items;
    std::vector<char> store;
    std::vector<char> outText;
    std::size_t cursor = 0;
    char lastWord[100] = {};
    char scratch[204] = {};
    int used = 0;
    int count = 0;
    int capacity;
    int storeCap;
    bool full = false;
};

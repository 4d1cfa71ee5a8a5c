// The sixteen word predicates of the search tabs and the expert filter, the
// fragment table of `lexique` and the small text helpers that go with them.
// The mask matcher behind `masque` lives in mask.cpp.
#include <algorithm>
#include <bitset>
#include <cstring>

#include "dico/dico.h"
#include "dico/mask.h"
#include "dico/result_set.h"

namespace {

constexpr int kWorkCopy = 1024;  // letters inclus and contient look at
constexpr int kMaxItems = ItemTable::kMaxItems;
constexpr int kItemWindow = 2000;          // no item starts beyond this many characters
constexpr int kBuiltMax = 99;              // words rebuilt by mot / saufmot
constexpr std::size_t kLexiqueMemo = 128;  // positions remembered by call_lexique

bool isItemSeparator(char c) {
    return c == ',' || c == ';' || c == '.' || c == '-' || c == '\r' || c == ' ' || c == '\n';
}

bool isMaskSymbol(char c) { return c == '?' || c == '*' || c == '+'; }

// The word a pattern names with the captures of the last mask matches: "?n"
// gives joker byte n (nothing while unbound), "*n" and "+n" the star and plus
// captures; other characters stand for themselves. A piece that would pass 99
// characters is left out.
class Rebuilt {
public:
    Rebuilt(const char* pattern, const ResultSet& rs);
    std::string_view text() const { return {buffer, size}; }

private:
    void append(std::string_view piece) {
        if (size + piece.size() > std::size_t(kBuiltMax)) return;
        std::memcpy(buffer + size, piece.data(), piece.size());
        size += piece.size();
    }
    char buffer[kBuiltMax];
    std::size_t size = 0;
};

Rebuilt::Rebuilt(const char* pattern, const ResultSet& rs) {
    while (*pattern != 0) {
        char symbol = *pattern;
        if (!isMaskSymbol(symbol)) {
            append(std::string_view(pattern++, 1));
            continue;
        }
        int n = 0;
        pattern = dico::set_slot(pattern + 1, n);
        if (symbol == '?') {
            char c = char(rs.jokers[std::size_t(n)]);
            if (c != 0) append(std::string_view(&c, 1));
        } else {
            append(symbol == '*' ? *rs.GetSlot2(n) : *rs.GetSlot3(n));
        }
    }
}

// Depth-first over the fragments; `failed` remembers the positions from which
// no decomposition exists, so a word costs at most positions x fragments tests.
bool lexiqueFrom(const char* const* items, const char* text, std::size_t at, std::size_t n,
                 std::bitset<kLexiqueMemo>& failed) {
    bool memo = at < failed.size();
    if (memo && failed[at]) return false;
    auto first = static_cast<unsigned char>(text[at]);
    // Items are sorted: those starting with the text's letter stand together.
    for (const char* const* item = items; *item != nullptr; ++item) {
        auto lead = static_cast<unsigned char>(**item);
        if (lead < first) continue;
        if (lead > first) break;
        std::size_t k = std::strlen(*item);
        if (k > n - at || std::memcmp(text + at, *item, k) != 0) continue;
        if (at + k == n || lexiqueFrom(items, text, at + k, n, failed)) return true;
    }
    if (memo) failed[at] = true;
    return false;
}

}  // namespace

const std::array<Filter, 16> dico::filters = {
    &dico::aucun,   &dico::inclus, &dico::contient, &dico::contientpas, &dico::masque, &dico::saufmasque,
    &dico::lexique, &dico::valmin, &dico::valmax,   &dico::lgmin,       &dico::lgmax,  &dico::mot,
    &dico::saufmot, &dico::joker,  &dico::avant,    &dico::apres,
};

bool dico::aucun(SearchContext&, const char*, const char*, int, int) const { return true; }

// Each letter of the word takes one unused letter of the value, or a "?";
// ordered, the search goes on from the previous find. Used letters are flagged
// apart from the text, so that no letter of a word can match a used place.
bool dico::inclus(SearchContext&, const char* word, const char* value, int, int flag) const {
    std::size_t n = strnlen(value, kWorkCopy);  // the letters beyond are not used
    bool used[kWorkCopy];
    std::fill_n(used, n, false);
    std::size_t from = 0;
    for (; *word != 0; ++word) {
        std::size_t start = flag > 0 ? from : 0;
        std::size_t at = n, joker = n;
        for (std::size_t i = start; i < n && at == n; ++i) {
            if (used[i]) continue;
            if (value[i] == *word)
                at = i;
            else if (value[i] == '?' && joker == n)
                joker = i;
        }
        if (at == n) at = joker;
        if (at == n) return false;
        used[at] = true;
        from = at;
    }
    return true;
}

// Each letter of the value takes one unused letter of the word; ordered, only
// after the previous find.
bool dico::contient(SearchContext&, const char* word, const char* value, int argument, int flag) const {
    std::size_t n = strnlen(word, kWorkCopy);
    bool used[kWorkCopy];
    std::fill_n(used, n, false);
    std::size_t from = 0;
    int count = 0;
    for (; *value != 0; ++value) {
        for (std::size_t i = from; i < n; ++i) {
            if (used[i] || word[i] != *value) continue;
            used[i] = true;
            ++count;
            if (flag > 0) from = i + 1;
            break;
        }
    }
    return count >= argument;
}

bool dico::contientpas(SearchContext&, const char* word, const char* value, int argument, int) const {
    int count = 0;
    for (; *word != 0; ++word)
        if (std::strchr(value, *word) != nullptr) ++count;
    return count <= argument;
}

bool dico::masque(SearchContext& s, const char* word, const char* value, int, int flag) const {
    std::uint8_t copy[ResultSet::kSlots];
    std::memcpy(copy, s.rs.jokers.data(), sizeof copy);
    if (!call_masque(s.rs, word, value, copy, flag)) return false;
    std::memcpy(s.rs.jokers.data(), copy, sizeof copy);
    return true;
}

bool dico::saufmasque(SearchContext& s, const char* word, const char* value, int argument, int flag) const {
    return !masque(s, word, value, argument, flag);
}

// Without a table from the search, the value is split for this word alone.
bool dico::lexique(SearchContext& s, const char* word, const char* value, int, int) const {
    if (s.items != nullptr) return call_lexique(word, *s.items);
    ItemTable items;
    SetItemLex(value != nullptr ? value : "", items);
    return call_lexique(word, items);
}

bool dico::valmin(SearchContext& s, const char* word, const char*, int argument, int) const {
    return valmot(word, s.letterValues) >= argument;
}
bool dico::valmax(SearchContext& s, const char* word, const char*, int argument, int) const {
    return valmot(word, s.letterValues) <= argument;
}
bool dico::lgmin(SearchContext&, const char* word, const char*, int argument, int) const {
    return int(std::strlen(word)) >= argument;
}
bool dico::lgmax(SearchContext&, const char* word, const char*, int argument, int) const {
    return int(std::strlen(word)) <= argument;
}

bool dico::mot(SearchContext& s, const char*, const char* value, int, int) const {
    return ismot(Rebuilt(value, s.rs).text()) != 0;
}

bool dico::saufmot(SearchContext& s, const char*, const char* value, int, int) const {
    return ismot(Rebuilt(value, s.rs).text()) == 0;
}

bool dico::joker(SearchContext& s, const char*, const char* value, int argument, int) const {
    if (argument >= 0 && argument < ResultSet::kSlots) {
        auto& alphabet = s.rs.alphabets[std::size_t(argument)];
        std::size_t n = strnlen(value, alphabet.size() - 1);
        std::memcpy(alphabet.data(), value, n);
        alphabet[n] = 0;
    }
    return true;
}

bool dico::avant(SearchContext&, const char* word, const char* value, int, int) const {
    return std::strcmp(word, value) < 0;
}
bool dico::apres(SearchContext&, const char* word, const char* value, int, int) const {
    return std::strcmp(word, value) >= 0;
}

bool dico::call_masque(ResultSet& rs, const char* word, const char* mask, std::uint8_t* jokers, int mode) const {
    return matchMask(rs, word, mask, jokers, mode, true);
}

int dico::SetItemLex(const char* text, ItemTable& table) {
    std::size_t n = std::strlen(text);
    table.text.assign(text, text + n + 1);
    char* t = table.text.data();
    std::replace_if(t, t + n, isItemSeparator, '\0');
    int count = 0;
    std::size_t window = std::min(n, std::size_t(kItemWindow));
    auto& items = table.items;
    for (std::size_t i = 0; i < window && count < kMaxItems; ++i)
        if (t[i] != 0 && (i == 0 || t[i - 1] == 0)) items[std::size_t(count++)] = t + i;
    items[std::size_t(count)] = nullptr;
    std::sort(items.begin(), items.begin() + count, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    return count;
}

bool dico::call_lexique(const char* text, const ItemTable& items) {
    std::size_t n = std::strlen(text);
    if (n == 0) return false;
    std::bitset<kLexiqueMemo> failed;
    return lexiqueFrom(items.data(), text, 0, n, failed);
}

// The "?" run sits at the start for plain capitals; after sorting it may
// follow accented letters or punctuation, so the whole run is counted.
int dico::NormeSet(char* letters) {
    std::size_t n = std::strlen(letters);
    std::sort(letters, letters + n,
              [](char a, char b) { return static_cast<signed char>(a) < static_cast<signed char>(b); });
    char* first = std::find(letters, letters + n, '?');
    char* last = std::find_if(first, letters + n, [](char c) { return c != '?'; });
    int jokers = int(last - first);
    std::memmove(first, last, std::size_t(letters + n - last) + 1);
    return jokers;
}

int dico::difference(const char* a, const char* b) {
    int count = 0;
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (*a != *b) ++count;
    return count + int(std::strlen(a) + std::strlen(b));
}

int dico::valmot(const char* word, const std::int32_t* letterValues) {
    if (letterValues == nullptr) return 0;
    int value = 0;
    for (; *word != 0; ++word)
        if (*word >= 'A' && *word <= 'Z') value += letterValues[*word - 'A'];
    return value;
}

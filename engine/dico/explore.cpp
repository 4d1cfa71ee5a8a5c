// The single-filter walk: every word after the continuation word, inside the
// length window, that the filter accepts goes to the result set until it is
// full. Cheap tests on the cell's data reject words whose answer is already
// known, so that the general predicate runs on few words.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dico/dico.h"
#include "dico/mask.h"
#include "dico/result_set.h"
#include "platform/engine_flags.h"

namespace {

constexpr std::size_t kInclusLetters = 1024;  // letters of the value inclus looks at
constexpr std::size_t kPrefetchAhead = 512;   // bytes, some five cells
constexpr int kMaxVecWords = 16;              // 255 letters at most
constexpr unsigned kStopPoll = 4096;          // words between two looks at the stop request

bool isMaskSymbol(char c) { return c == '?' || c == '*' || c == '+'; }

// What every word matching a mask must show: its length bounds and the
// literal letters at fixed places from the start (before the first star or
// plus) and from the end (after the last one).
struct MaskShape {
    struct Letter {
        int pos;
        char c;
    };
    int minLen = 0;
    bool open = false;  // holds a star or a plus: no upper length bound
    std::vector<Letter> head, tail;
    std::string literals;  // every literal letter, in mask order
    // Letter counts the literals need, as a thermometer-coded vector; a
    // literal outside the alphabet is in no word.
    std::array<std::uint64_t, kMaxVecWords> need{};
    bool impossible = false;

    MaskShape(const dico& d, const char* mask);
    bool fits(const dico& d, const cell* c) const;
    // The length and the letter counts alone.
    bool countsFit(const dico& d, const cell* c) const;

private:
    void countLiterals(const dico& d);
};

MaskShape::MaskShape(const dico& d, const char* mask) {
    struct Item {
        char symbol;  // 0 for a literal
        char c;
    };
    std::vector<Item> items;
    while (*mask != 0) {
        char c = *mask;
        if (!isMaskSymbol(c)) {
            items.push_back({0, c});
            ++mask;
            continue;
        }
        int n = 0;
        mask = dico::set_slot(mask + 1, n);
        items.push_back({c, 0});
    }
    std::size_t first = items.size(), last = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].symbol == 0) literals += items[i].c;
        if (items[i].symbol != '*') ++minLen;
        if (items[i].symbol == '*' || items[i].symbol == '+') {
            first = std::min(first, i);
            last = i;
            open = true;
        }
    }
    for (std::size_t i = 0; i < first; ++i)
        if (items[i].symbol == 0) head.push_back({int(i), items[i].c});
    countLiterals(d);
    if (!open) return;
    for (std::size_t i = last + 1; i < items.size(); ++i)
        if (items[i].symbol == 0) tail.push_back({int(items.size() - i), items[i].c});
}

void MaskShape::countLiterals(const dico& d) {
    static constexpr std::uint64_t kCode[] = {0x0, 0x8, 0xC, 0xE, 0xF};
    std::array<int, 256> count{};
    for (char l : literals) ++count[static_cast<unsigned char>(l)];
    for (int c = 1; c < 256; ++c) {
        if (count[std::size_t(c)] == 0) continue;
        int a = d.letterPos(static_cast<unsigned char>(c));
        if (a < 0 || d.vecWords > kMaxVecWords) {
            impossible = impossible || a < 0;
            continue;
        }
        need[std::size_t(a / 16)] |= kCode[std::min(count[std::size_t(c)], 4)] << ((15 - a % 16) * 4);
    }
}

bool MaskShape::countsFit(const dico& d, const cell* c) const {
    if (impossible || c->len < minLen || (!open && c->len != minLen)) return false;
    for (int i = 0; i < d.vecWords && i < kMaxVecWords; ++i)
        if ((need[std::size_t(i)] & ~c->bits[i]) != 0) return false;
    return true;
}

bool MaskShape::fits(const dico& d, const cell* c) const {
    if (impossible || c->len < minLen || (!open && c->len != minLen)) return false;
    const char* w = c->word();
    for (const Letter& l : head)
        if (w[l.pos] != l.c) return false;
    for (const Letter& l : tail)
        if (w[c->len - l.pos] != l.c) return false;
    if (!open) return true;
    for (int i = 0; i < d.vecWords && i < kMaxVecWords; ++i)
        if ((need[std::size_t(i)] & ~c->bits[i]) != 0) return false;
    // Literal items take distinct letters of the word from left to right.
    std::size_t at = 0;
    for (char l : literals) {
        while (w[at] != l)
            if (w[at++] == 0) return false;
        ++at;
    }
    return true;
}

// A mask whose symbols carry no joker number, matched where every letter of
// the dictionary is allowed to every symbol: "?" is any letter, "*" any run and
// "+" a run of one or more ("?*"). Such a mask is what comes before its first
// run at the word's start, what comes after its last run at its end, and the
// pieces between runs in order in what is left, each at its first place (a
// later place only leaves less room to the next pieces). The matcher would
// answer the same; what it leaves besides the answer (captures, the "?"
// binding) is made by running it again on the one word whose match the walk
// leaves behind.
class PlainMask {
public:
    // Null when the mask numbers a symbol or a letter is not allowed to all.
    static std::optional<PlainMask> of(const dico& d, const char* mask, const JokerAlphabets& alphabets) {
        for (const char* a = d.JeuDeLettres; *a != 0; ++a)
            if (!alphabets.allows(0, *a)) return std::nullopt;
        PlainMask plain;
        std::vector<std::string> pieces(1);  // "?" stands for any letter: no letter of a mask is a "?"
        for (const char* m = mask; *m != 0; ++m) {
            if (isMaskSymbol(*m) && m[1] >= '0' && m[1] <= '9') return std::nullopt;
            if (*m == '?' || *m == '+' || !isMaskSymbol(*m)) pieces.back() += *m == '+' ? '?' : *m;
            if (*m == '*' || *m == '+') pieces.emplace_back();
        }
        for (const std::string& piece : pieces) plain.minLen += int(piece.size());
        plain.open = pieces.size() > 1;
        plain.head = pieces.front();
        if (plain.open) {
            plain.tail = pieces.back();
            plain.middle.assign(pieces.begin() + 1, pieces.end() - 1);
        }
        return plain;
    }

    // The mask is runs with one same letter between them, as "*E*E*": a word
    // matches when it holds that letter as many times, which its letter-count
    // vector tells exactly up to 4.
    bool decidedByCounts() const {
        if (!open || !head.empty() || !tail.empty() || middle.empty() || middle.size() > 4) return false;
        return std::all_of(middle.begin(), middle.end(),
                           [&](const std::string& p) { return p.size() == 1 && p[0] != '?' && p == middle[0]; });
    }

    bool matches(const cell* c) const {
        const char* w = c->word();
        int len = c->len;
        if (len < minLen || (!open && len != minLen) || !at(w, head)) return false;
        if (!open) return true;
        const char* end = w + len - tail.size();
        if (!at(end, tail)) return false;
        const char* from = w + head.size();
        for (const std::string& piece : middle) {
            from = find(from, end, piece);
            if (from == nullptr) return false;
            from += piece.size();
        }
        return true;
    }

private:
    static bool at(const char* w, std::string_view piece) {
        for (std::size_t i = 0; i < piece.size(); ++i)
            if (piece[i] != '?' && piece[i] != w[i]) return false;
        return true;
    }
    // First place of the piece in [from, end), or null.
    static const char* find(const char* from, const char* end, std::string_view piece) {
        if (piece.empty()) return from;
        if (piece[0] != '?') {
            for (; end - from >= std::ptrdiff_t(piece.size()); ++from) {
                from = static_cast<const char*>(std::memchr(from, piece[0], std::size_t(end - from)));
                if (from == nullptr || end - from < std::ptrdiff_t(piece.size())) return nullptr;
                if (at(from, piece)) return from;
            }
            return nullptr;
        }
        for (; end - from >= std::ptrdiff_t(piece.size()); ++from)
            if (at(from, piece)) return from;
        return nullptr;
    }

    int minLen = 0;
    bool open = false;
    std::string head, tail;
    std::vector<std::string> middle;
};

// Thermometer codes of the letter counts: the AND of two codes is the code of
// the smaller count, and a nibble's low bit is set only for 4 or more.
constexpr std::uint64_t kLowBits = 0x1111111111111111ULL;

void setNibble(std::uint64_t* vector, int a) { vector[a / 16] |= std::uint64_t(0xF) << ((15 - a % 16) * 4); }

// One walk's filter with what it can decide from the cell alone.
class WalkFilter {
public:
    WalkFilter(const dico& d, SearchContext& s, Filter filter, const char* value, int argument, int flag);
    bool accepts(const cell* c);
    // Whether the walk can go by the vector block, reading a cell only when
    // its word may be added or its letter counts do not decide.
    bool walksBlock() const;
    // That walk from cell c on; answers the last cell looked at, or null when
    // the walk looked at none.
    const cell* walkBlock(const cell* c, int minLen, int maxLen);
    // Once the walk is over (`last` the last word it cleared the joker bytes
    // for): what the matcher leaves in the result set, when a plain mask was
    // decided without it.
    void finish(const cell* last);

private:
    enum class Kind { General, Constant, Inclus, Contient, ContientPas, Masque, SaufMasque, Lexique, Length };

    void prepareInclus();
    void prepareContient();
    void prepareContientPas();
    void prepareMasque();
    void prepareLexique();
    bool general(const cell* c) { return (d.*filter)(s, c->word(), value, argument, flag); }
    bool inclusFast(const cell* c);
    int commonLetters(const cell* c) const;
    int lettersInValue(const cell* c) const;
    int countThrough(const cell* c, bool& exact) const;
    bool maskMatches(const cell* c);

    const dico& d;
    SearchContext& s;
    Filter filter;
    const char* value;
    int argument, flag;
    Kind kind = Kind::General;
    std::optional<bool> constant;
    std::array<std::uint64_t, kMaxVecWords> inverse{};  // value letters, inverted vector
    std::array<std::uint64_t, kMaxVecWords> through{};  // what contient(pas) keeps of a word's vector
    int valueJokers = 0;
    std::size_t valueLen = 0;
    std::array<int, 256> valueCount{};  // occurrences of each byte in the value
    std::optional<MaskShape> shape;
    std::optional<JokerAlphabets> alphabets;
    std::optional<PlainMask> plain;
    const cell* lastMatch = nullptr;    // by the plain mask
    bool byCounts = false;              // the plain mask is decided by the letter counts
    std::array<bool, 256> itemStart{};  // first letters of the lexique items
};

WalkFilter::WalkFilter(const dico& d_, SearchContext& s_, Filter filter_, const char* value_, int argument_, int flag_)
    : d(d_), s(s_), filter(filter_), value(value_), argument(argument_), flag(flag_) {
    for (const char* v = value; *v != 0; ++v) ++valueCount[static_cast<unsigned char>(*v)];
    if (filter == &dico::aucun || filter == &dico::mot || filter == &dico::saufmot || filter == &dico::joker)
        kind = Kind::Constant;  // the candidate word is not looked at
    else if (filter == &dico::inclus && d.letterPos('?') < 0 && d.vecWords <= kMaxVecWords)
        prepareInclus();
    else if (filter == &dico::contient)
        prepareContient();
    else if (filter == &dico::contientpas)
        prepareContientPas();
    else if (filter == &dico::masque || filter == &dico::saufmasque)
        prepareMasque();
    else if (filter == &dico::lexique)
        prepareLexique();
    else if (filter == &dico::lgmin || filter == &dico::lgmax)
        kind = Kind::Length;
}

void WalkFilter::prepareInclus() {
    kind = Kind::Inclus;
    valueLen = strnlen(value, kInclusLetters);
    char sorted[kInclusLetters + 1];
    std::uint8_t codes[kInclusLetters + 1], counts[kInclusLetters + 1];
    d.setWordBits64(std::string_view(value, valueLen), inverse.data(), sorted, codes, counts, valueJokers, true);
}

void WalkFilter::prepareContient() {
    kind = Kind::Contient;
    std::string_view text(value);
    std::vector<char> sorted(text.size() + 1);
    std::vector<std::uint8_t> codes(text.size() + 1), counts(text.size() + 1);
    int jokers = 0;
    d.setWordBits64(text, through.data(), sorted.data(), codes.data(), counts.data(), jokers, false);
}

void WalkFilter::prepareContientPas() {
    kind = Kind::ContientPas;
    for (int c = 1; c < 256; ++c) {
        int a = d.letterPos(static_cast<unsigned char>(c));
        if (valueCount[std::size_t(c)] != 0 && a >= 0) setNibble(through.data(), a);
    }
}

void WalkFilter::prepareMasque() {
    kind = filter == &dico::masque ? Kind::Masque : Kind::SaufMasque;
    shape.emplace(d, value);
    alphabets.emplace(s.rs);
    plain = PlainMask::of(d, value, *alphabets);
    byCounts = plain && plain->decidedByCounts();
}

void WalkFilter::prepareLexique() {
    kind = Kind::Lexique;
    for (const char* const* item = s.items->data(); *item != nullptr; ++item)
        itemStart[static_cast<unsigned char>(**item)] = true;
}

// Letters of the word and of the value in common, each used once: what the
// unordered `contient` counts.
int WalkFilter::commonLetters(const cell* c) const {
    int count = 0;
    for (int i = 0; c->letterCodes()[i] != 0; ++i) {
        auto letter = static_cast<unsigned char>(d.JeuDeLettres[c->letterCodes()[i] - 1]);
        count += std::min<int>(c->letterCounts()[i], valueCount[letter]);
    }
    return count;
}

// Letters of the word (every occurrence) that the value holds.
int WalkFilter::lettersInValue(const cell* c) const {
    int count = 0;
    for (int i = 0; c->letterCodes()[i] != 0; ++i) {
        auto letter = static_cast<unsigned char>(d.JeuDeLettres[c->letterCodes()[i] - 1]);
        if (valueCount[letter] != 0) count += c->letterCounts()[i];
    }
    return count;
}

// Sum over letters of the smaller count of word and `through`, read from the
// vectors; not exact when both counts reach 4.
int WalkFilter::countThrough(const cell* c, bool& exact) const {
    int count = 0;
    std::uint64_t saturated = 0;
    for (int i = 0; i < d.vecWords; ++i) {
        std::uint64_t x = c->bits[i] & through[std::size_t(i)];
        count += std::popcount(x);
        saturated |= x & kLowBits;
    }
    exact = saturated == 0;
    return count;
}

// `masque` on the walk's alphabet table: joker bytes written back on a match.
bool WalkFilter::maskMatches(const cell* c) {
    if (plain) {
        if (!plain->matches(c)) return false;
        lastMatch = c;
        return true;
    }
    std::uint8_t copy[ResultSet::kSlots];
    std::memcpy(copy, s.rs.jokers.data(), sizeof copy);
    if (!matchMask(s.rs, c->word(), value, copy, flag, true, &*alphabets)) return false;
    std::memcpy(s.rs.jokers.data(), copy, sizeof copy);
    return true;
}

// A letter count the value lacks shows as bits of (word AND NOT value); their
// number is at most the true shortage, which the jokers must cover.
bool WalkFilter::inclusFast(const cell* c) {
    if (std::size_t(c->len) > valueLen) return false;
    int missing = 0;
    for (int i = 0; i < d.vecWords; ++i) missing += std::popcount(c->bits[i] & inverse[std::size_t(i)]);
    return missing <= valueJokers && general(c);
}

bool WalkFilter::walksBlock() const {
    return plain && (kind == Kind::Masque || kind == Kind::SaufMasque) && d.cellSteps() != nullptr &&
           d.vectorBlock() != nullptr && d.vecWords >= 1 && d.vecWords <= kMaxVecWords;
}

// Which of n cells hold the letter counts the mask needs (bit k for cell k),
// their vectors `stride` words apart from v on; the stride fixed for the usual
// alphabets, so that the test is a few instructions per cell.
template <std::size_t Stride>
std::uint64_t countsOf(const std::uint64_t* need, const std::uint64_t* v, std::size_t stride, std::size_t n) {
    const std::size_t s = Stride != 0 ? Stride : stride;
    std::uint64_t mask = 0;
    for (std::size_t k = 0; k < n; ++k, v += s) {
        std::uint64_t missing = 0;
        for (std::size_t j = 0; j < s; ++j) missing |= need[j] & ~v[j];
        mask |= std::uint64_t(missing == 0) << k;
    }
    return mask;
}

#if defined(__SSE2__)
// The usual alphabets (17 to 32 letters) two cells at a time: each cell's
// missing counts folded into one 64-bit lane, a lane that is zero gives its bit.
template <>
std::uint64_t countsOf<2>(const std::uint64_t* need, const std::uint64_t* v, std::size_t, std::size_t n) {
    const __m128i wanted = _mm_loadu_si128(reinterpret_cast<const __m128i*>(need));
    std::uint64_t mask = 0;
    std::size_t k = 0;
    for (; k + 2 <= n; k += 2, v += 4) {
        __m128i a = _mm_andnot_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), wanted);
        __m128i b = _mm_andnot_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 2)), wanted);
        __m128i missing = _mm_or_si128(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
        __m128i zero = _mm_cmpeq_epi32(missing, _mm_setzero_si128());
        zero = _mm_and_si128(zero, _mm_shuffle_epi32(zero, _MM_SHUFFLE(2, 3, 0, 1)));
        mask |= std::uint64_t(_mm_movemask_pd(_mm_castsi128_pd(zero))) << k;
    }
    if (k < n && ((need[0] & ~v[0]) | (need[1] & ~v[1])) == 0) mask |= std::uint64_t(1) << k;
    return mask;
}
#endif

using CountsOf = std::uint64_t (*)(const std::uint64_t*, const std::uint64_t*, std::size_t, std::size_t);

CountsOf countsFor(std::size_t stride) {
    switch (stride) {
        case 1:
            return countsOf<1>;
        case 2:
            return countsOf<2>;
        case 3:
            return countsOf<3>;
        case 4:
            return countsOf<4>;
        default:
            return countsOf<0>;
    }
}

// Cells of a block walk a batch ahead of the words it decides: the cells it
// will read are fetched while it works on the batch before, since one add
// takes longer than the processor looks ahead for a cell that is not cached.
struct BlockBatch {
    static constexpr std::size_t kSize = 64;
    std::array<const cell*, kSize> cells;
    std::uint64_t counts = 0;  // bit k: cell k holds the letter counts the mask needs
    std::uint64_t read = 0;    // bit k: cell k is read
    std::size_t size = 0;

    // The last of the cells below `k` that match without being read, or null.
    const cell* lastUnreadMatch(std::size_t k) const {
        std::uint64_t below = k >= kSize ? ~std::uint64_t(0) : (std::uint64_t(1) << k) - 1;
        std::uint64_t unread = counts & ~read & below;
        return unread != 0 ? cells[std::size_t(63 - std::countl_zero(unread))] : nullptr;
    }
};

const cell* WalkFilter::walkBlock(const cell* c, int minLen, int maxLen) {
    const std::size_t stride = std::size_t(d.vecWords), end = std::size_t(d.nWords);
    std::size_t i = d.cellNumber(c);
    const std::uint64_t* v = d.vectorBlock() + i * stride;
    const std::uint8_t* step = d.cellSteps();
    const auto* at = reinterpret_cast<const std::uint8_t*>(c);
    const CountsOf counts = countsFor(stride);
    // A word whose counts pass is at least one letter long.
    const bool anyLength = minLen <= 1 && maxLen >= dico::kMaxWordLen;
    const bool wantMatches = kind == Kind::Masque;
    // Cells read when their counts pass, and when they do not. The others
    // are skipped, except that a cell that passes and is not read is a match
    // (a `saufmasque` decided by the counts, any length).
    const bool readPassing = wantMatches || !byCounts || !anyLength, readFailing = !wantMatches;
    auto fill = [&](BlockBatch& b) {
        b.size = std::min(BlockBatch::kSize, end - i);
        b.counts = shape->impossible ? 0 : counts(shape->need.data(), v, stride, b.size);
        for (std::size_t k = 0; k < b.size; ++k) {
            b.cells[k] = reinterpret_cast<const cell*>(at);
            at += std::size_t(step[i + k]) * 8;
        }
        i += b.size;
        v += b.size * stride;
        std::uint64_t all = b.size == BlockBatch::kSize ? ~std::uint64_t(0) : (std::uint64_t(1) << b.size) - 1;
        b.read = ((readPassing ? b.counts : 0) | (readFailing ? ~b.counts : 0)) & all;
        for (std::uint64_t bits = b.read; bits != 0; bits &= bits - 1)
            __builtin_prefetch(b.cells[std::size_t(std::countr_zero(bits))]);
    };
    BlockBatch batches[2];
    BlockBatch *current = &batches[0], *ahead = &batches[1];
    fill(*current);
    const cell* last = nullptr;
    for (unsigned round = 1; current->size != 0; ++round) {
        fill(*ahead);
        if (round % (kStopPoll / BlockBatch::kSize) == 0 && user_want_stop.load(std::memory_order_relaxed)) break;
        const BlockBatch& b = *current;
        for (std::uint64_t bits = b.read; bits != 0; bits &= bits - 1) {
            auto k = std::size_t(std::countr_zero(bits));
            const cell* w = b.cells[k];
            bool passes = (b.counts >> k & 1) != 0;
            if (!anyLength || !passes)
                if (w->len < minLen || w->len > maxLen) continue;
            if (passes) {
                bool match = byCounts || plain->matches(w);
                if (match) lastMatch = w;
                if (match != wantMatches) continue;
            }
            if (s.rs.AddWord(w) != 0) {
                if (const cell* m = b.lastUnreadMatch(k)) lastMatch = m;
                return w;
            }
        }
        if (const cell* m = b.lastUnreadMatch(b.size)) lastMatch = m;
        last = b.cells[b.size - 1];
        std::swap(current, ahead);
    }
    return last;
}

// The captures are those of the last word matched; the joker bytes stay only
// when that word was the last one the walk looked at.
void WalkFilter::finish(const cell* last) {
    if (!plain || lastMatch == nullptr) return;
    std::uint8_t copy[ResultSet::kSlots] = {};
    matchMask(s.rs, lastMatch->word(), value, copy, flag, true, &*alphabets);
    if (lastMatch == last) std::memcpy(s.rs.jokers.data(), copy, sizeof copy);
}

bool WalkFilter::accepts(const cell* c) {
    switch (kind) {
        case Kind::Constant:
            if (!constant) constant = general(c);
            return *constant;
        case Kind::Inclus:
            return inclusFast(c);
        case Kind::Contient: {
            bool exact = false;
            int common = countThrough(c, exact);
            if (!exact) common = commonLetters(c);
            return common >= argument && (flag <= 0 || general(c));
        }
        case Kind::ContientPas: {
            bool exact = false;
            int count = countThrough(c, exact);
            return (exact ? count : lettersInValue(c)) <= argument;
        }
        case Kind::Masque:
            return (plain ? shape->countsFit(d, c) : shape->fits(d, c)) && maskMatches(c);
        case Kind::SaufMasque:
            return !(plain ? shape->countsFit(d, c) : shape->fits(d, c)) || !maskMatches(c);
        case Kind::Lexique:
            return itemStart[static_cast<unsigned char>(c->word()[0])] && general(c);
        case Kind::Length:
            return filter == &dico::lgmin ? c->len >= argument : c->len <= argument;
        case Kind::General:
            break;
    }
    return general(c);
}

}  // namespace

void dico::explore(SearchContext& s, char* value, int minLen, int maxLen, int argument, int flag, const char* startWord,
                   Filter filter) const {
    if (!isOK || cells == nullptr || filter == nullptr) return;
    char empty[1] = "";
    if (value == nullptr) value = empty;
    if (startWord == nullptr) startWord = "";
    ItemTable items;
    SearchContext search = s;
    if (filter == &dico::lexique) {
        SetItemLex(value, items);
        search.items = &items;
    }
    if (filter == &dico::inclus && flag == 2) std::reverse(value, value + std::strlen(value));
    cell* c = startWord[0] != 0 ? get_index(startWord) : cells;
    while (c != nullptr && std::strcmp(c->word(), startWord) == 0) c = c->next;
    if (c == nullptr) return;
    ResultSet& rs = s.rs;
    // Words skipped below would only have cleared the joker bytes.
    rs.RazJoker1();
    // The list is sorted: `apres` holds from the value's place on, `avant` up to it.
    if (filter == &dico::apres) {
        cell* from = get_index(value);
        if (from == nullptr) return;
        if (std::strcmp(from->word(), c->word()) > 0) c = from;
    }
    bool stopsAtValue = filter == &dico::avant;
    WalkFilter test(*this, search, filter, value, argument, flag);
    if (test.walksBlock()) {
        const cell* last = test.walkBlock(c, minLen, maxLen);
        rs.RazJoker1();
        test.finish(last);
        return;
    }
    const cell* last = nullptr;
    for (unsigned n = 1; c != nullptr; c = c->next, ++n) {
        // Cells lie in order in one block: fetch a few ahead of the walk.
        __builtin_prefetch(reinterpret_cast<const char*>(c) + kPrefetchAhead);
        if (stopsAtValue && std::strcmp(c->word(), value) >= 0) break;
        if (n % kStopPoll == 0 && user_want_stop.load(std::memory_order_relaxed)) break;
        rs.RazJoker1();
        last = c;
        if (c->len < minLen || c->len > maxLen || !test.accepts(c)) continue;
        if (rs.AddWord(c) != 0) break;
    }
    test.finish(last);
}

// Mask matching, item by item from the left; star and plus runs try the rest
// of the mask after runs of increasing length on fresh copies of the joker
// bytes, the first success winning.
#include "dico/mask.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "dico/dico.h"
#include "dico/result_set.h"

namespace {

constexpr int kSlots = ResultSet::kSlots;

bool isMaskSymbol(char c) { return c == '?' || c == '*' || c == '+'; }

bool hasNumberedJoker(const char* mask) {
    for (; *mask != 0; ++mask)
        if (*mask == '?' && mask[1] >= '0' && mask[1] <= '9') return true;
    return false;
}

// Places (mask offset, word offset) from which the rest of the mask is known
// not to match. Valid only while a failure cannot depend on the joker bytes:
// in mode 0, or without numbered "?" (the alphabets do not change during a
// match). Stamps spare clearing the table for every match.
class FailureMemo {
public:
    static constexpr std::size_t kMask = 256, kWord = 128;

    // Answers the memo for the match under way, or null when it cannot serve.
    static FailureMemo* start(const char* mask, const char* word, int mode);

    bool failed(const char* m, const char* w) const { return stamps[at(m, w)] == stamp; }
    void fail(const char* m, const char* w) { stamps[at(m, w)] = stamp; }

private:
    void restart(const char* mask, const char* word) {
        if (++stamp == 0) {
            stamps.fill(0);
            stamp = 1;
        }
        maskStart = mask;
        wordStart = word;
    }
    std::size_t at(const char* m, const char* w) const {
        return std::size_t(m - maskStart) * kWord + std::size_t(w - wordStart);
    }

    std::array<std::uint32_t, kMask * kWord> stamps{};
    std::uint32_t stamp = 0;
    const char* maskStart = nullptr;
    const char* wordStart = nullptr;
};

FailureMemo* FailureMemo::start(const char* mask, const char* word, int mode) {
    if (std::strlen(mask) >= kMask || std::strlen(word) >= kWord) return nullptr;
    if (mode != 0 && hasNumberedJoker(mask)) return nullptr;
    // One per thread that needs it, allocated on first use.
    thread_local std::unique_ptr<FailureMemo> memo;
    if (!memo) memo = std::make_unique<FailureMemo>();
    memo->restart(mask, word);
    return memo.get();
}

// One match of a mask against a word: the state the mask items share.
struct MaskMatch {
    MaskMatch(ResultSet& rs_, int mode_, bool capture_, const JokerAlphabets* table_, const char* word_,
              const char* mask_)
        : rs(rs_), mode(mode_), capture(capture_), table(table_), word(word_), mask(mask_) {}

    ResultSet& rs;
    int mode;
    bool capture;  // store star and plus captures in the result set
    const JokerAlphabets* table;
    const char* word;
    const char* mask;
    // Most matches make a handful of tries; past kTriesAlone the failures are
    // remembered, which bounds masks with many runs on long words.
    static constexpr int kTriesAlone = 64;
    int tries = 0;
    FailureMemo* memo = nullptr;  // null: every try is made

    bool allowed(int n, char c);
    bool match(const char* w, const char* m, std::uint8_t* jokers);
    bool joker(char c, int n, std::uint8_t* jokers);
    bool attempt(const char* w, const char* m, std::uint8_t* jokers);
    bool run(const char* w, const char* m, std::uint8_t* jokers, int n, int minRun, bool star);
    bool wordEnded(const char* end, const char* m, std::uint8_t* jokers);
    void store(bool star, int n, const char* from, std::size_t len);
    void applyCaptures();

    // Captures wait here until the whole match succeeds: a store only happens
    // on the way back from a successful rest of the mask, inner runs first, so
    // the last store of each slot is the one the result set keeps.
    struct Capture {
        const char* from;
        std::size_t len;
    };
    // Entries are valid where the bit of their slot is set.
    std::array<Capture, kSlots> stars, pluses;
    std::uint32_t starSlots = 0, plusSlots = 0;
};

bool MaskMatch::allowed(int n, char c) {
    if (c == 0) return false;
    if (table != nullptr) return table->allows(n, c);
    const char* a = rs.alphabets[std::size_t(n)].data();
    return std::memchr(a, c, std::strlen(a)) != nullptr;
}

bool MaskMatch::joker(char c, int n, std::uint8_t* jokers) {
    if (!allowed(n, c)) return false;
    auto b = static_cast<std::uint8_t>(c);
    if (n == 0) {
        if (jokers[0] == 0) jokers[0] = b;
        return true;
    }
    if (jokers[n] != 0 && mode != 0 && jokers[n] != b) return false;
    if (mode == 2)
        for (int k = 0; k < kSlots; ++k)
            if (k != n && jokers[k] == b) return false;
    if (jokers[n] == 0) jokers[n] = b;
    return true;
}

void MaskMatch::store(bool star, int n, const char* from, std::size_t len) {
    if (!capture) return;
    (star ? stars : pluses)[std::size_t(n)] = {from, len};
    (star ? starSlots : plusSlots) |= std::uint32_t(1) << n;
}

void MaskMatch::applyCaptures() {
    for (std::uint32_t bits = starSlots; bits != 0; bits &= bits - 1) {
        int n = std::countr_zero(bits);
        rs.SetSlot2(n, std::string_view(stars[std::size_t(n)].from, stars[std::size_t(n)].len));
    }
    for (std::uint32_t bits = plusSlots; bits != 0; bits &= bits - 1) {
        int n = std::countr_zero(bits);
        rs.SetSlot3(n, std::string_view(pluses[std::size_t(n)].from, pluses[std::size_t(n)].len));
    }
}

// The rest of the mask after a run, on a fresh copy of the joker bytes kept
// only on success.
bool MaskMatch::attempt(const char* w, const char* m, std::uint8_t* jokers) {
    if (memo == nullptr && ++tries == kTriesAlone) memo = FailureMemo::start(mask, word, mode);
    if (memo != nullptr && memo->failed(m, w)) return false;
    std::uint8_t copy[kSlots];
    std::memcpy(copy, jokers, sizeof copy);
    if (match(w, m, copy)) {
        std::memcpy(jokers, copy, sizeof copy);
        return true;
    }
    if (memo != nullptr) memo->fail(m, w);
    return false;
}

// A star or plus run: the rest of the mask is tried after runs of length
// 0 (1 for plus), 1, 2 ..., each letter of the run allowed for joker n.
bool MaskMatch::run(const char* w, const char* m, std::uint8_t* jokers, int n, int minRun, bool star) {
    if (*m == 0) {
        std::size_t len = std::strlen(w);
        if (int(len) < minRun) return false;
        for (std::size_t i = 0; i < len; ++i)
            if (!allowed(n, w[i])) return false;
        store(star, n, w, len);
        return true;
    }
    // A literal next item can only match where the word shows that letter.
    char next = isMaskSymbol(*m) ? 0 : *m;
    for (int len = 0;; ++len) {
        if (len >= minRun && (next == 0 || w[len] == next) && attempt(w + len, m, jokers)) {
            store(star, n, w, std::size_t(len));
            return true;
        }
        if (w[len] == 0 || !allowed(n, w[len])) return false;
    }
}

// The word is used up (`end` is its terminating zero): only stars may remain.
bool MaskMatch::wordEnded(const char* end, const char* m, std::uint8_t* jokers) {
    if (*m != '*') return false;
    int n = 0;
    const char* rest = dico::set_slot(m + 1, n);
    if (*rest == 0) {
        store(true, n, "", 0);
        return true;
    }
    return match(end, rest, jokers);
}

bool MaskMatch::match(const char* w, const char* m, std::uint8_t* jokers) {
    for (; *m != 0; ++w) {
        if (*w == 0) return wordEnded(w, m, jokers);
        char symbol = *m;
        if (!isMaskSymbol(symbol)) {
            if (*w != symbol) return false;
            ++m;
            continue;
        }
        int n = 0;
        m = dico::set_slot(m + 1, n);
        if (symbol == '?') {
            if (!joker(*w, n, jokers)) return false;
            continue;
        }
        return run(w, m, jokers, n, symbol == '+' ? 1 : 0, symbol == '*');
    }
    return *w == 0;
}

}  // namespace

// Here rather than with the predicates so that the matcher can inline it.
const char* dico::set_slot(const char* text, int& n) {
    long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= ResultSet::kSlots) value = value * 10 + (*text - '0');
    n = value < ResultSet::kSlots ? int(value) : 0;
    return text;
}

JokerAlphabets::JokerAlphabets(const ResultSet& rs) {
    for (std::size_t n = 0; n < letters.size(); ++n)
        for (const char* a = rs.alphabets[n].data(); *a != 0; ++a) letters[n].set(static_cast<unsigned char>(*a));
}

bool matchMask(ResultSet& rs, const char* word, const char* mask, std::uint8_t* jokers, int mode, bool capture,
               const JokerAlphabets* table) {
    MaskMatch matcher{rs, mode, capture, table, word, mask};
    if (!matcher.match(word, mask, jokers)) return false;
    if (capture) matcher.applyCaptures();
    return true;
}

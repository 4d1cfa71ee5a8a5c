// Mask matching, item by item from the left; star and plus runs try the rest
// of the mask after runs of increasing length on fresh copies of the joker
// bytes, the first success winning.
#include "dico/mask.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "platform/engine_flags.h"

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

// Failures remembered with the joker bindings they may depend on, for the
// matches the stamp table cannot serve (joker rules 1 and 2, long texts).
// What the rest of a mask can see of the bindings: the letters bound to the
// jokers it names and, under rule 2, which letters the other jokers hold.
// Two arrivals at one place that agree on these fail alike. Each place keeps
// its first failure in a table reused from match to match; further failures
// at a place with other bindings go to a set.
class BindingMemo {
public:
    // Answers the memo of the calling thread, set up for this match.
    static BindingMemo& start(const char* mask, const char* word, int mode);

    bool failed(const char* m, const char* w, const std::uint8_t* jokers) const;
    void fail(const char* m, const char* w, const std::uint8_t* jokers);

private:
    static constexpr std::size_t kMask = 256, kWord = 128;
    static constexpr std::size_t kMaxOthers = std::size_t(1) << 16;
    struct Seen {
        std::array<std::uint8_t, kSlots> bound;
        std::bitset<256> held;
        bool operator==(const Seen&) const = default;
    };
    struct Entry {
        std::uint32_t stamp = 0;
        Seen seen{};
    };
    struct Other {
        std::uint64_t place;
        Seen seen;
        bool operator==(const Other&) const = default;
    };
    struct OtherHash {
        std::size_t operator()(const Other& o) const {
            std::uint64_t h = o.place * 0x9E3779B97F4A7C15ull;
            for (std::uint8_t b : o.seen.bound) h = (h ^ b) * 0x100000001B3ull;
            return std::size_t(h ^ std::hash<std::bitset<256>>()(o.seen.held));
        }
    };

    void restart(const char* mask, const char* word, int mode);
    Seen bindings(std::size_t maskAt, const std::uint8_t* jokers) const;
    std::uint64_t place(const char* m, const char* w) const {
        return (std::uint64_t(m - mask) << 32) | std::uint64_t(w - word);
    }
    // The table entry of a place, or null beyond the table.
    Entry* entry(const char* m, const char* w) const;

    const char* mask = nullptr;
    const char* word = nullptr;
    int mode = 0;
    std::uint32_t stamp = 0;
    std::vector<std::uint32_t> later;  // jokers named at or after each mask offset, one bit each
    std::unique_ptr<Entry[]> table = std::make_unique<Entry[]>(kMask * kWord);
    std::unordered_set<Other, OtherHash> others;
};

BindingMemo& BindingMemo::start(const char* mask, const char* word, int mode) {
    // One per thread that needs it, allocated on first use.
    thread_local std::unique_ptr<BindingMemo> memo;
    if (!memo) memo = std::make_unique<BindingMemo>();
    memo->restart(mask, word, mode);
    return *memo;
}

void BindingMemo::restart(const char* mask_, const char* word_, int mode_) {
    mask = mask_;
    word = word_;
    mode = mode_;
    if (++stamp == 0) {
        std::fill_n(table.get(), kMask * kWord, Entry{});
        stamp = 1;
    }
    others.clear();
    later.assign(std::strlen(mask) + 1, 0);
    for (const char* m = mask; *m != 0;) {
        char symbol = *m;
        std::size_t at = std::size_t(m - mask);
        if (!isMaskSymbol(symbol)) {
            ++m;
            continue;
        }
        int n = 0;
        m = dico::set_slot(m + 1, n);
        if (symbol == '?') later[at] |= std::uint32_t(1) << n;
    }
    for (std::size_t i = later.size() - 1; i-- > 0;) later[i] |= later[i + 1];
    if (mode == 1)
        for (std::uint32_t& l : later) l &= ~std::uint32_t(1);  // a plain "?" compares nothing under rule 1
}

BindingMemo::Seen BindingMemo::bindings(std::size_t maskAt, const std::uint8_t* jokers) const {
    Seen seen{};
    if (mode == 0) return seen;  // rule 0 compares no bound letter
    std::uint32_t named = later[maskAt];
    if (mode == 1) {
        for (std::uint32_t bits = named; bits != 0; bits &= bits - 1) {
            int n = std::countr_zero(bits);
            seen.bound[std::size_t(n)] = jokers[n];
        }
        return seen;
    }
    for (int n = 0; n < kSlots; ++n) {
        if (named & (std::uint32_t(1) << n))
            seen.bound[std::size_t(n)] = jokers[n];
        else if (jokers[n] != 0)
            seen.held.set(jokers[n]);
    }
    return seen;
}

BindingMemo::Entry* BindingMemo::entry(const char* m, const char* w) const {
    auto mi = std::size_t(m - mask), wi = std::size_t(w - word);
    return mi < kMask && wi < kWord ? &table[mi * kWord + wi] : nullptr;
}

bool BindingMemo::failed(const char* m, const char* w, const std::uint8_t* jokers) const {
    Seen seen = bindings(std::size_t(m - mask), jokers);
    const Entry* e = entry(m, w);
    if (e != nullptr && e->stamp == stamp && e->seen == seen) return true;
    return !others.empty() && others.contains(Other{place(m, w), seen});
}

void BindingMemo::fail(const char* m, const char* w, const std::uint8_t* jokers) {
    Seen seen = bindings(std::size_t(m - mask), jokers);
    Entry* e = entry(m, w);
    if (e != nullptr && e->stamp != stamp) {
        *e = Entry{stamp, seen};
        return;
    }
    if (others.size() >= kMaxOthers) others.clear();  // memory stays bounded; only speed is lost
    others.insert(Other{place(m, w), seen});
}

// One match of a mask against a word: the state the mask items share.
struct MaskMatch {
    MaskMatch(ResultSet* rs_, int mode_, bool capture_, const JokerAlphabets* table_, const char* word_,
              const char* mask_)
        : rs(rs_), mode(mode_), capture(capture_), table(table_), word(word_), mask(mask_) {}

    ResultSet* rs;  // alphabets without a table, and the captures
    int mode;
    bool capture;  // store star and plus captures in the result set
    const JokerAlphabets* table;
    const char* word;
    const char* mask;
    // Most matches make a handful of tries; past kTriesAlone the failures are
    // remembered, which bounds masks with many runs on long words.
    static constexpr int kTriesAlone = 64;
    // Tries between two looks at the stop request.
    static constexpr std::uint32_t kStopPoll = 4096;
    std::uint32_t tries = 0;
    bool remembering = false;
    bool stopped = false;
    FailureMemo* memo = nullptr;      // failures at places, when they cannot depend on the bindings
    BindingMemo* bindings = nullptr;  // otherwise, failures with the bindings they see

    bool allowed(int n, char c);
    bool match(const char* w, const char* m, std::uint8_t* jokers);
    bool joker(char c, int n, std::uint8_t* jokers);
    bool attempt(const char* w, const char* m, std::uint8_t* jokers);
    bool knownToFail(const char* w, const char* m, const std::uint8_t* jokers);
    void remember(const char* w, const char* m, const std::uint8_t* jokers);
    bool run(const char* w, const char* m, std::uint8_t* jokers, int n, int minRun, bool star, bool merged);
    bool wordEnded(const char* end, const char* m, std::uint8_t* jokers);
    static bool skipSameStars(const char*& m, int n);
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
    const char* a = rs->alphabets[std::size_t(n)].data();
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
        rs->SetSlot2(n, std::string_view(stars[std::size_t(n)].from, stars[std::size_t(n)].len));
    }
    for (std::uint32_t bits = plusSlots; bits != 0; bits &= bits - 1) {
        int n = std::countr_zero(bits);
        rs->SetSlot3(n, std::string_view(pluses[std::size_t(n)].from, pluses[std::size_t(n)].len));
    }
}

bool MaskMatch::knownToFail(const char* w, const char* m, const std::uint8_t* jokers) {
    if (memo != nullptr) return memo->failed(m, w);
    return bindings != nullptr && bindings->failed(m, w, jokers);
}

void MaskMatch::remember(const char* w, const char* m, const std::uint8_t* jokers) {
    if (memo != nullptr)
        memo->fail(m, w);
    else if (bindings != nullptr)
        bindings->fail(m, w, jokers);
}

// The rest of the mask after a run, on a fresh copy of the joker bytes kept
// only on success.
bool MaskMatch::attempt(const char* w, const char* m, std::uint8_t* jokers) {
    if (stopped) return false;
    ++tries;
    if (!remembering && tries == kTriesAlone) {
        remembering = true;
        memo = FailureMemo::start(mask, word, mode);
        if (memo == nullptr) bindings = &BindingMemo::start(mask, word, mode);
    }
    if (tries % kStopPoll == 0 && user_want_stop.load(std::memory_order_relaxed)) {
        stopped = true;
        return false;
    }
    if (knownToFail(w, m, jokers)) return false;
    std::uint8_t copy[kSlots];
    std::memcpy(copy, jokers, sizeof copy);
    if (match(w, m, copy)) {
        std::memcpy(jokers, copy, sizeof copy);
        return true;
    }
    // A stopped match has not really failed here.
    if (!stopped) remember(w, m, jokers);
    return false;
}

// A star or plus run: the rest of the mask is tried after runs of length
// 0 (1 for plus), 1, 2 ..., each letter of the run allowed for joker n.
// `merged`: the run stands for several stars in a row, whose first one,
// stored last, keeps an empty capture.
bool MaskMatch::run(const char* w, const char* m, std::uint8_t* jokers, int n, int minRun, bool star, bool merged) {
    if (*m == 0) {
        std::size_t len = std::strlen(w);
        if (int(len) < minRun) return false;
        for (std::size_t i = 0; i < len; ++i)
            if (!allowed(n, w[i])) return false;
        store(star, n, w, merged ? 0 : len);
        return true;
    }
    // A literal next item can only match where the word shows that letter.
    char next = isMaskSymbol(*m) ? 0 : *m;
    for (int len = 0;; ++len) {
        if (len >= minRun && (next == 0 || w[len] == next) && attempt(w + len, m, jokers)) {
            store(star, n, w, merged ? 0 : std::size_t(len));
            return true;
        }
        if (stopped || w[len] == 0 || !allowed(n, w[len])) return false;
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
        bool merged = symbol == '*' && skipSameStars(m, n);
        return run(w, m, jokers, n, symbol == '+' ? 1 : 0, symbol == '*', merged);
    }
    return *w == 0;
}

// Stars in a row with one joker number match as one star: shortest runs first,
// the earlier stars stay empty while the last one grows, so the first
// success is the single star's with the same bindings. Moves `m` past them;
// answers whether there were any.
bool MaskMatch::skipSameStars(const char*& m, int n) {
    bool skipped = false;
    while (*m == '*') {
        int k = 0;
        const char* after = dico::set_slot(m + 1, k);
        if (k != n) break;
        m = after;
        skipped = true;
    }
    return skipped;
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

JokerAlphabets::JokerAlphabets(std::string_view alphabet) {
    for (char c : alphabet) letters[0].set(static_cast<unsigned char>(c));
    for (std::size_t n = 1; n < letters.size(); ++n) letters[n] = letters[0];
}

bool matchMask(ResultSet& rs, const char* word, const char* mask, std::uint8_t* jokers, int mode, bool capture,
               const JokerAlphabets* table) {
    MaskMatch matcher{&rs, mode, capture, table, word, mask};
    if (!matcher.match(word, mask, jokers) || matcher.stopped) return false;
    if (capture) matcher.applyCaptures();
    return true;
}

bool matchMask(const JokerAlphabets& table, const char* word, const char* mask, std::uint8_t* jokers, int mode,
               std::uint64_t* tries) {
    MaskMatch matcher{nullptr, mode, false, &table, word, mask};
    bool matched = matcher.match(word, mask, jokers) && !matcher.stopped;
    if (tries != nullptr) *tries = matcher.tries;
    return matched;
}

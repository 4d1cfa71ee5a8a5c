// The scanner of multi-word anagrams: at each depth it filters the list it
// receives (from the current word on, so words never go backwards and may
// repeat) against the letters left, then tries each word that passed. Letter
// counts live in vector lanes, one per distinct letter of the set, so that a
// fit test or a subtraction costs one vector operation per 16 letters.
#include "dico/anag_scanner.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "dico/cell.h"
#include "platform/engine_flags.h"
#include "platform/log.h"

namespace {

// Letter counts in lanes of 8 bits, 16 to a vector, or of 16 bits, 8 to a
// vector, when a count of the set passes what 8 bits hold.
using Narrow = std::int8_t __attribute__((vector_size(16)));
using Wide = std::int16_t __attribute__((vector_size(16)));
using WordVec = std::uint64_t __attribute__((vector_size(16)));

template <class V>
constexpr int kLanes = int(sizeof(V) / sizeof(V{}[0]));

template <class V>
bool isZero(V v) {
    WordVec w = reinterpret_cast<WordVec>(v);
    return (w[0] | w[1]) == 0;
}

template <class V>
int laneSum(V v) {
    int s = 0;
    for (int i = 0; i < kLanes<V>; ++i) s += v[i];
    return s;
}

template <class V, int K>
struct Entry {
    V v[K];
    std::uint32_t idx;  // position in the top candidates
    std::uint8_t len;
    std::uint8_t foreign;
};

bool isWordChar(char c) { return static_cast<unsigned char>(c) > ' '; }

template <class V, int K, bool Jokers>
class Plan;

// Letters left at one depth.
template <class V, int K>
struct Remaining {
    V v[K];
    int jokers;
    int a;  // letters (jokers included) still to place
};

template <class V>
std::uint64_t hashLanes(const V* v, int k) {
    std::uint64_t h = 0;
    for (int i = 0; i < k; ++i) {
        WordVec w = reinterpret_cast<WordVec>(v[i]);
        h = (h ^ w[0]) * 0x9E3779B97F4A7C15ull;
        h = (h ^ w[1] ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
    }
    return h ^ (h >> 31);
}

// Candidates grouped by their exact letter counts, each group in dictionary
// order. Without jokers the last word of a solution is the one group whose
// counts equal the letters left, found by hashing instead of by a scan.
template <class V, int K>
class LetterClasses {
public:
    explicit LetterClasses(const std::vector<Entry<V, K>>& entries) {
        std::size_t size = 16;
        while (size < 2 * entries.size()) size *= 2;
        slots.assign(size, Slot{});
        std::vector<std::size_t> slotOf(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            slotOf[i] = find(entries, entries[i].v);
            Slot& s = slots[slotOf[i]];
            if (s.count++ == 0) s.first = std::uint32_t(i);
        }
        std::uint32_t at = 0;
        for (Slot& s : slots) {
            s.start = at;
            at += s.count;
        }
        members.resize(entries.size());
        std::vector<std::uint32_t> filled(slots.size(), 0);
        for (std::size_t i = 0; i < entries.size(); ++i)
            members[slots[slotOf[i]].start + filled[slotOf[i]]++] = std::uint32_t(i);
    }

    // Positions in the candidates of the words with exactly these counts.
    std::span<const std::uint32_t> lookup(const std::vector<Entry<V, K>>& entries, const V* v) const {
        const Slot& s = slots[find(entries, v)];
        return {members.data() + s.start, s.count};
    }

private:
    struct Slot {
        std::uint32_t first = 0;  // a member, to compare counts
        std::uint32_t start = 0;
        std::uint32_t count = 0;
    };

    static bool same(const V* a, const V* b) {
        V d = a[0] != b[0];
        for (int k = 1; k < K; ++k) d |= a[k] != b[k];
        return isZero(d);
    }

    // The slot holding these counts, or the empty slot where they would go.
    std::size_t find(const std::vector<Entry<V, K>>& entries, const V* v) const {
        std::size_t mask = slots.size() - 1;
        for (std::size_t i = hashLanes(v, K) & mask;; i = (i + 1) & mask)
            if (slots[i].count == 0 || same(entries[slots[i].first].v, v)) return i;
    }

    std::vector<Slot> slots;
    std::vector<std::uint32_t> members;
};

template <class V, int K, bool Jokers>
class Scanner final : public AnagScan {
public:
    Scanner(const Plan<V, K, Jokers>& plan, AnagStops& stops);
    bool run(std::size_t from, std::size_t to, AnagSink& sink) override;
    long found() const override { return nSol; }

private:
    using E = Entry<V, K>;
    struct Depth {
        int depth;
        int w;  // words still allowed
        int v;  // words still required
        bool tied;
    };

    bool fits(const E& x, const Remaining<V, K>& r) const;
    Remaining<V, K> take(const E& x, const Remaining<V, K>& r) const;
    void combine(const Depth& d, const E* list, std::size_t begin, std::size_t end, std::size_t size,
                 const Remaining<V, K>& r);
    void descend(const Depth& d, const E* list, std::size_t n, const Remaining<V, K>& r);
    void lastWord(const Depth& d, std::uint32_t from, const Remaining<V, K>& r);
    std::size_t dropRepeatedKeys(E* list, std::size_t n) const;
    std::size_t skipBelow(const E* list, std::size_t begin, std::size_t end, const std::string& bound) const;
    void put(int depth, const E& x);
    void emit(int depth);
    bool polled();
    std::string_view word(const E& x) const;

    const Plan<V, K, Jokers>& plan;
    AnagStops& stops;
    AnagSink* sink = nullptr;
    std::vector<std::vector<E>> levels;  // filtered list of each depth
    std::string text;                    // the solution being built
    std::vector<int> textEnd;            // its length after each depth
    long nSol = 0;
    bool halted = false;
};

template <class V, int K, bool Jokers>
class Plan final : public AnagPlan {
public:
    Plan(AnagCandidates candidates, const AnagLetters& letters, const AnagData& data);
    std::unique_ptr<AnagScan> scanner(AnagStops& stops) const override {
        return std::make_unique<Scanner<V, K, Jokers>>(*this, stops);
    }
    std::size_t firstUseful() const override;

    std::vector<Entry<V, K>> entries;
    Remaining<V, K> start{};
    AnagData data;
    AnagBounds bounds;
    std::unique_ptr<LetterClasses<V, K>> classes;  // without jokers only
};

template <class V, int K, bool Jokers>
Plan<V, K, Jokers>::Plan(AnagCandidates candidates, const AnagLetters& letters, const AnagData& data_)
    : AnagPlan(std::move(candidates)), data(data_), bounds(data_.after) {
    entries.resize(top.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
        Entry<V, K>& e = entries[i];
        for (int lane = 0; lane < letters.lanes(); ++lane)
            e.v[lane / kLanes<V>][lane % kLanes<V>] = top.counts[i * std::size_t(top.stride) + std::size_t(lane)];
        e.idx = std::uint32_t(i);
        e.len = top.len[i];
        e.foreign = top.foreign[i];
    }
    for (int lane = 0; lane < letters.lanes(); ++lane)
        start.v[lane / kLanes<V>][lane % kLanes<V>] = letters.count(lane);
    start.jokers = letters.jokers();
    start.a = letters.total();
    if (!Jokers) classes = std::make_unique<LetterClasses<V, K>>(entries);
}

template <class V, int K, bool Jokers>
std::size_t Plan<V, K, Jokers>::firstUseful() const {
    if (bounds.words.empty()) return 0;
    std::string_view first = bounds.words[0];
    std::size_t i = 0;
    while (i < top.size() && std::string_view(top.cells[i]->word(), top.len[i]) < first) ++i;
    return i;
}

template <class V, int K, bool Jokers>
Scanner<V, K, Jokers>::Scanner(const Plan<V, K, Jokers>& plan_, AnagStops& stops_) : plan(plan_), stops(stops_) {
    std::size_t depths = std::size_t(plan.data.maxWords) + 2;
    levels.resize(depths);
    textEnd.assign(depths, 0);
    try {
        text.assign(std::size_t(plan.start.a) + depths + 1, ' ');
    } catch (const std::bad_alloc&) {
        fin("dico::anagramme_scanner : échec allocation currentsolution");
    }
}

template <class V, int K, bool Jokers>
bool Scanner<V, K, Jokers>::run(std::size_t from, std::size_t to, AnagSink& out) {
    const AnagCandidates& top = plan.candidates();
    const AnagData& data = plan.data;
    int a = plan.start.a;
    to = std::min(to, top.size());
    halted = false;
    if (from >= to) return true;
    // Combination condition of the top depth: enough letters for the required
    // words, and words long enough to use them all.
    if (a < std::max(data.minWords, 1) * top.shortest || top.longest * data.maxWords < a) return true;
    sink = &out;
    Depth d{0, data.maxWords, data.minWords, !plan.bounds.words.empty()};
    combine(d, plan.entries.data(), from, to, plan.entries.size(), plan.start);
    return !halted;
}

template <class V, int K, bool Jokers>
bool Scanner<V, K, Jokers>::polled() {
    if (halted) return true;
    if (user_want_stop.load(std::memory_order_relaxed)) stops.all.store(true, std::memory_order_relaxed);
    if (stops.all.load(std::memory_order_relaxed)) halted = true;
    return halted;
}

template <class V, int K, bool Jokers>
std::string_view Scanner<V, K, Jokers>::word(const E& x) const {
    return std::string_view(plan.candidates().cells[x.idx]->word(), x.len);
}

template <class V, int K, bool Jokers>
bool Scanner<V, K, Jokers>::fits(const E& x, const Remaining<V, K>& r) const {
    if constexpr (Jokers) {
        int deficit = x.foreign;
        for (int k = 0; k < K; ++k) {
            V over = x.v[k] - r.v[k];
            deficit += laneSum(over & (over > 0));
        }
        return deficit <= r.jokers;
    } else {
        V over = x.v[0] > r.v[0];
        for (int k = 1; k < K; ++k) over |= x.v[k] > r.v[k];
        return isZero(over);
    }
}

// Letters left once x is placed; x is known to fit.
template <class V, int K, bool Jokers>
Remaining<V, K> Scanner<V, K, Jokers>::take(const E& x, const Remaining<V, K>& r) const {
    Remaining<V, K> next;
    next.a = r.a - x.len;
    next.jokers = r.jokers;
    for (int k = 0; k < K; ++k) next.v[k] = r.v[k] - x.v[k];
    if constexpr (Jokers) {
        int deficit = x.foreign;
        for (int k = 0; k < K; ++k) {
            V under = next.v[k];
            deficit -= laneSum(under & (under < 0));
            next.v[k] = under & (under > 0);
        }
        next.jokers -= deficit;
    }
    return next;
}

template <class V, int K, bool Jokers>
std::size_t Scanner<V, K, Jokers>::skipBelow(const E* list, std::size_t begin, std::size_t end,
                                             const std::string& bound) const {
    while (begin < end && word(list[begin]) < bound) ++begin;
    return begin;
}

// Tries list[begin..end) as the word at this depth; the words after each one
// (to `size`) are the candidates of the next depth.
template <class V, int K, bool Jokers>
void Scanner<V, K, Jokers>::combine(const Depth& d, const E* list, std::size_t begin, std::size_t end, std::size_t size,
                                    const Remaining<V, K>& r) {
    std::size_t tieAt = end;
    if (d.tied) {
        const std::string& bound = plan.bounds.words[std::size_t(d.depth)];
        begin = skipBelow(list, begin, end, bound);
        if (begin < end && word(list[begin]) == bound) tieAt = begin;
    }
    bool tieGoesOn = d.tied && plan.bounds.continues[std::size_t(d.depth)];
    for (std::size_t i = begin; i < end && !halted; ++i) {
        const E& x = list[i];
        put(d.depth, x);
        if (x.len == r.a) {
            if (d.v <= 1) emit(d.depth);
        } else if (d.w >= 2) {
            Depth next{d.depth + 1, d.w - 1, d.v - 1, tieGoesOn && i == tieAt};
            if (!Jokers && next.w == 1)
                lastWord(next, x.idx, take(x, r));
            else
                descend(next, list + i, size - i, take(x, r));
        }
    }
}

// The last word allowed: the candidates from `from` on whose letters are
// exactly those left. Any of them passed the filters of every depth above,
// which only reject words that cannot end a solution there.
template <class V, int K, bool Jokers>
void Scanner<V, K, Jokers>::lastWord(const Depth& d, std::uint32_t from, const Remaining<V, K>& r) {
    if (polled()) return;
    AnagLengths window = anagLengths(plan.data, r.a, 1, d.v);
    if (r.a < window.lo || r.a > window.hi) return;
    std::span<const std::uint32_t> words = plan.classes->lookup(plan.entries, r.v);
    auto at = std::lower_bound(words.begin(), words.end(), from);
    std::string_view previous;  // key of the last word taken, for phonetic lists
    for (; at != words.end() && !halted; ++at) {
        const E& x = plan.entries[*at];
        if (plan.data.phonetic) {
            if (word(x) == previous) continue;
            previous = word(x);
        }
        if (d.tied && word(x) < plan.bounds.words[std::size_t(d.depth)]) continue;
        put(d.depth, x);
        emit(d.depth);
    }
}

template <class V, int K, bool Jokers>
void Scanner<V, K, Jokers>::descend(const Depth& d, const E* list, std::size_t n, const Remaining<V, K>& r) {
    if (polled()) return;
    AnagLengths window = anagLengths(plan.data, r.a, d.w, d.v);
    if (window.lo > window.hi) return;
    std::vector<E>& out = levels[std::size_t(d.depth)];
    if (out.size() < n) out.resize(n);
    // Whether a word passes is hard to predict: every word is copied and the
    // count moves on only for those that pass.
    unsigned span = unsigned(window.hi - window.lo);
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const E& x = list[i];
        bool pass = (unsigned(x.len - window.lo) <= span) & fits(x, r);
        out[m] = x;
        m += pass;
    }
    if (plan.data.phonetic) m = dropRepeatedKeys(out.data(), m);
    if (m == 0) return;
    int shortest = out[0].len, longest = out[0].len;
    for (std::size_t i = 1; i < m; ++i) {
        shortest = std::min<int>(shortest, out[i].len);
        longest = std::max<int>(longest, out[i].len);
    }
    if (r.a < std::max(d.v, 1) * shortest || longest * d.w < r.a) return;
    combine(d, out.data(), 0, m, m, r);
}

// In a phonetic list the filter of every depth drops a word whose key equals
// the one accepted just before it: keys that were not neighbours in the whole
// list may become neighbours once the words between them are filtered out.
template <class V, int K, bool Jokers>
std::size_t Scanner<V, K, Jokers>::dropRepeatedKeys(E* list, std::size_t n) const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (kept == 0 || word(list[i]) != word(list[kept - 1])) list[kept++] = list[i];
    return kept;
}

template <class V, int K, bool Jokers>
void Scanner<V, K, Jokers>::put(int depth, const E& x) {
    std::size_t at = std::size_t(textEnd[std::size_t(depth)]);
    std::memcpy(&text[at], plan.candidates().cells[x.idx]->word(), x.len);
    text[at + x.len] = ' ';
    textEnd[std::size_t(depth) + 1] = int(at) + x.len + 1;
}

template <class V, int K, bool Jokers>
void Scanner<V, K, Jokers>::emit(int depth) {
    ++nSol;
    std::string_view solution(text.data(), std::size_t(textEnd[std::size_t(depth) + 1]));
    if (!plan.data.after.empty() && solution <= plan.data.after) return;
    if (!sink->emit(solution)) halted = true;
}

template <class V, int K>
std::unique_ptr<AnagPlan> planFor(AnagCandidates candidates, const AnagLetters& letters, const AnagData& data) {
    if (letters.jokers() > 0) return std::make_unique<Plan<V, K, true>>(std::move(candidates), letters, data);
    return std::make_unique<Plan<V, K, false>>(std::move(candidates), letters, data);
}

// The number of vectors is rounded up to one of the compiled widths.
template <class V>
std::unique_ptr<AnagPlan> planFor(AnagCandidates candidates, const AnagLetters& letters, const AnagData& data) {
    int vectors = (letters.lanes() + kLanes<V> - 1) / kLanes<V>;
    if (vectors <= 1) return planFor<V, 1>(std::move(candidates), letters, data);
    if (vectors <= 2) return planFor<V, 2>(std::move(candidates), letters, data);
    if (vectors <= 4) return planFor<V, 4>(std::move(candidates), letters, data);
    return planFor<V, 256 / kLanes<V>>(std::move(candidates), letters, data);
}

}  // namespace

AnagBounds::AnagBounds(std::string_view after) {
    std::size_t i = 0;
    for (;;) {
        std::size_t start = i;
        while (i < after.size() && isWordChar(after[i])) ++i;
        if (i == start) break;
        words.emplace_back(after.substr(start, i - start));
        bool more = i + 1 < after.size() && after[i] == ' ' && isWordChar(after[i + 1]);
        continues.push_back(more);
        if (!more) break;
        ++i;
    }
}

std::unique_ptr<AnagPlan> makeAnagPlan(AnagCandidates candidates, const AnagLetters& letters, const AnagData& data) {
    int most = 0;
    for (int lane = 0; lane < letters.lanes(); ++lane) most = std::max(most, letters.count(lane));
    // A word holds at most 99 of a letter, so differences stay within 8 bits too.
    if (most <= 127) return planFor<Narrow>(std::move(candidates), letters, data);
    return planFor<Wide>(std::move(candidates), letters, data);
}

// The scanner of multi-word anagrams: at each depth it takes the candidates
// that fit the letters left (from the current word on, so words never go
// backwards and may repeat), then tries each of them. Letter counts live in
// vector lanes, one per distinct letter of the set, so that a fit test or a
// subtraction costs one vector operation per 16 letters. The same letters
// are left after many different first words, so each scanner keeps the list
// of every set of letters left it has filtered, and a depth finds where its
// part of that list starts instead of filtering again.
#include "dico/anag_scanner.h"

#include <algorithm>
#include <cstring>
#include <memory>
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

// What a depth's search depends on: the letters left, the length window,
// the words still allowed (more than the letters left allow nothing more)
// and the words still required (one or none alike).
template <class V, int K>
struct ListKey {
    V v[K];
    int jokers, lo, hi, words, required;

    std::uint64_t hash() const {
        std::uint64_t h = hashLanes(v, K) ^ std::uint64_t(std::uint32_t(jokers));
        h = (h ^ (std::uint64_t(std::uint32_t(lo)) << 32 | std::uint32_t(hi))) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (std::uint64_t(std::uint32_t(words)) << 32 | std::uint32_t(required))) * 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 29);
    }
    bool operator==(const ListKey& o) const {
        V d = v[0] != o.v[0];
        for (int k = 1; k < K; ++k) d |= v[k] != o.v[k];
        return isZero(d) && jokers == o.jokers && lo == o.lo && hi == o.hi && words == o.words &&
               required == o.required;
    }
};

// Every candidate that fits one key, as positions in the plan's entries
// (ascending), with the shortest and longest length from each position on,
// and whether the search below each word is known to find nothing: it
// depends only on the key and the word, so it is made once.
template <class V, int K>
struct Filtered {
    ListKey<V, K> key;
    std::uint64_t hash;
    std::vector<std::uint32_t> ids;
    std::vector<std::uint8_t> shortest, longest;
    std::vector<std::uint8_t> barren;
};

// The filtered lists of one scanner, up to a number of positions in all.
// Lists never move once made: the depths above hold them while they run.
template <class V, int K>
class ListCache {
public:
    using List = Filtered<V, K>;
    explicit ListCache(std::size_t budget_) : budget(budget_) {}

    List* find(const ListKey<V, K>& key, std::uint64_t h) {
        if (slots.empty()) return nullptr;
        std::size_t mask = slots.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            if (slots[i] == 0) return nullptr;
            List& l = *lists[slots[i] - 1];
            if (l.hash == h && l.key == key) return &l;
        }
    }

    // Keeps `ids` as the list of `key`; null once the budget is spent.
    template <class Entries>
    List* add(const ListKey<V, K>& key, std::uint64_t h, std::span<const std::uint32_t> ids, const Entries& entries) {
        if (held + ids.size() > budget) return nullptr;
        held += ids.size();
        auto l = std::make_unique<List>(List{key, h, {ids.begin(), ids.end()}, {}, {}, {}});
        l->shortest.resize(ids.size());
        l->longest.resize(ids.size());
        l->barren.assign(ids.size(), 0);
        std::uint8_t lo = 255, hi = 0;
        for (std::size_t i = ids.size(); i-- > 0;) {
            std::uint8_t len = entries[ids[i]].len;
            l->shortest[i] = lo = std::min(lo, len);
            l->longest[i] = hi = std::max(hi, len);
        }
        if (2 * (lists.size() + 1) > slots.size()) grow();
        lists.push_back(std::move(l));
        place(h, std::uint32_t(lists.size()));
        return lists.back().get();
    }

private:
    void grow() {
        slots.assign(std::max<std::size_t>(64, 2 * slots.size()), 0);
        for (std::size_t i = 0; i < lists.size(); ++i) place(lists[i]->hash, std::uint32_t(i + 1));
    }
    void place(std::uint64_t h, std::uint32_t number) {
        std::size_t mask = slots.size() - 1, i = h & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = number;
    }

    std::vector<std::uint32_t> slots;  // list number + 1, 0 when empty
    std::vector<std::unique_ptr<List>> lists;
    std::size_t budget, held = 0;
};

// A list of candidates at one depth, as positions in the plan's entries.
// `whole`: every candidate that fits the depth's key, not only those from
// the current word on, so deeper keys can be filtered from it; `cached`: the
// kept list these ids are, if any.
template <class V, int K>
struct IdList {
    const std::uint32_t* ids;
    std::size_t size;
    bool whole;
    Filtered<V, K>* cached;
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
    void combine(const Depth& d, const IdList<V, K>& list, std::size_t begin, std::size_t end,
                 const Remaining<V, K>& r);
    void descend(const Depth& d, const IdList<V, K>& parent, std::size_t at, const Remaining<V, K>& r);
    void follow(const Depth& d, const IdList<V, K>& list, std::size_t from, const Remaining<V, K>& r);
    std::size_t filter(const std::uint32_t* ids, std::size_t n, AnagLengths window, const Remaining<V, K>& r,
                       std::vector<std::uint32_t>& out) const;
    void lastWord(const Depth& d, std::uint32_t from, const Remaining<V, K>& r);
    std::size_t dropRepeatedKeys(std::uint32_t* list, std::size_t n) const;
    std::size_t skipBelow(const IdList<V, K>& list, std::size_t begin, std::size_t end, const std::string& bound) const;
    void put(int depth, const E& x);
    void emit(int depth);
    bool polled();
    std::string_view word(const E& x) const;

    const Plan<V, K, Jokers>& plan;
    AnagStops& stops;
    AnagSink* sink = nullptr;
    ListCache<V, K> cache;
    std::vector<std::vector<std::uint32_t>> levels;  // scratch list of each depth
    std::string text;                                // the solution being built
    std::vector<int> textEnd;                        // its length after each depth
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
    std::vector<std::uint32_t> everyId;  // 0, 1, 2 ...: the top depth's list
    Remaining<V, K> start{};
    AnagData data;
    AnagBounds bounds;
    std::unique_ptr<LetterClasses<V, K>> classes;  // without jokers only
};

template <class V, int K, bool Jokers>
Plan<V, K, Jokers>::Plan(AnagCandidates candidates, const AnagLetters& letters, const AnagData& data_)
    : AnagPlan(std::move(candidates)), data(data_), bounds(data_.after) {
    entries.resize(top.size());
    everyId.resize(top.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
        everyId[i] = std::uint32_t(i);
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
Scanner<V, K, Jokers>::Scanner(const Plan<V, K, Jokers>& plan_, AnagStops& stops_)
    : plan(plan_), stops(stops_), cache(plan_.data.cachedIds) {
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
    combine(d, IdList<V, K>{plan.everyId.data(), plan.everyId.size(), true, nullptr}, from, to, plan.start);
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
std::size_t Scanner<V, K, Jokers>::skipBelow(const IdList<V, K>& list, std::size_t begin, std::size_t end,
                                             const std::string& bound) const {
    while (begin < end && word(plan.entries[list.ids[begin]]) < bound) ++begin;
    return begin;
}

// Tries list[begin..end) as the word at this depth; the words after each one
// (to the end of the list) are the candidates of the next depth.
template <class V, int K, bool Jokers>
void Scanner<V, K, Jokers>::combine(const Depth& d, const IdList<V, K>& list, std::size_t begin, std::size_t end,
                                    const Remaining<V, K>& r) {
    std::size_t tieAt = end;
    if (d.tied) {
        const std::string& bound = plan.bounds.words[std::size_t(d.depth)];
        begin = skipBelow(list, begin, end, bound);
        if (begin < end && word(plan.entries[list.ids[begin]]) == bound) tieAt = begin;
    }
    bool tieGoesOn = d.tied && plan.bounds.continues[std::size_t(d.depth)];
    std::uint8_t* barren = list.cached != nullptr ? list.cached->barren.data() : nullptr;
    for (std::size_t i = begin; i < end && !halted; ++i) {
        if (barren != nullptr && barren[i] != 0) continue;
        const E& x = plan.entries[list.ids[i]];
        put(d.depth, x);
        if (x.len == r.a) {
            if (d.v <= 1) emit(d.depth);
        } else if (d.w >= 2) {
            Depth next{d.depth + 1, d.w - 1, d.v - 1, tieGoesOn && i == tieAt};
            long before = nSol;
            if (!Jokers && next.w == 1)
                lastWord(next, x.idx, take(x, r));
            else
                descend(next, list, i, take(x, r));
            // A search cut short by a stop or bounded by the continuation
            // text proves nothing.
            if (barren != nullptr && nSol == before && !halted && !next.tied) barren[i] = 1;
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

// The candidates of this depth are those of the parent's list, from its word
// `at` on, that fit the letters left. A whole parent list holds every word of
// the depth's own list (fewer letters, a narrower length window), so that
// list is filtered once from it, kept, and entered at the parent's word.
template <class V, int K, bool Jokers>
void Scanner<V, K, Jokers>::descend(const Depth& d, const IdList<V, K>& parent, std::size_t at,
                                    const Remaining<V, K>& r) {
    if (polled()) return;
    AnagLengths window = anagLengths(plan.data, r.a, d.w, d.v);
    if (window.lo > window.hi) return;
    std::vector<std::uint32_t>& out = levels[std::size_t(d.depth)];
    std::uint32_t from = parent.ids[at];
    if (parent.whole && !plan.data.phonetic) {
        ListKey<V, K> key;
        std::copy(r.v, r.v + K, key.v);
        key.jokers = r.jokers;
        key.lo = window.lo;
        key.hi = window.hi;
        key.words = std::min(d.w, r.a);
        key.required = std::max(d.v, 1);
        std::uint64_t h = key.hash();
        Filtered<V, K>* cached = cache.find(key, h);
        std::size_t m = 0;
        if (cached == nullptr) {
            m = filter(parent.ids, parent.size, window, r, out);
            cached = cache.add(key, h, std::span<const std::uint32_t>(out.data(), m), plan.entries);
        }
        IdList<V, K> list = cached != nullptr ? IdList<V, K>{cached->ids.data(), cached->ids.size(), true, cached}
                                              : IdList<V, K>{out.data(), m, true, nullptr};
        follow(d, list, std::size_t(std::lower_bound(list.ids, list.ids + list.size, from) - list.ids), r);
        return;
    }
    std::size_t m = filter(parent.ids + at, parent.size - at, window, r, out);
    if (plan.data.phonetic) m = dropRepeatedKeys(out.data(), m);
    follow(d, IdList<V, K>{out.data(), m, false, nullptr}, 0, r);
}

// Enters the list at `from` when its words can still make a solution: enough
// letters for the required words, and words long enough to use them all.
template <class V, int K, bool Jokers>
void Scanner<V, K, Jokers>::follow(const Depth& d, const IdList<V, K>& list, std::size_t from,
                                   const Remaining<V, K>& r) {
    if (from >= list.size) return;
    int shortest = 255, longest = 0;
    if (list.cached != nullptr) {
        shortest = list.cached->shortest[from];
        longest = list.cached->longest[from];
    } else {
        for (std::size_t i = from; i < list.size; ++i) {
            shortest = std::min<int>(shortest, plan.entries[list.ids[i]].len);
            longest = std::max<int>(longest, plan.entries[list.ids[i]].len);
        }
    }
    if (r.a < std::max(d.v, 1) * shortest || longest * d.w < r.a) return;
    combine(d, list, from, list.size, r);
}

// The ids whose words fit the letters left and the window, into `out`;
// answers their number.
template <class V, int K, bool Jokers>
std::size_t Scanner<V, K, Jokers>::filter(const std::uint32_t* ids, std::size_t n, AnagLengths window,
                                          const Remaining<V, K>& r, std::vector<std::uint32_t>& out) const {
    if (out.size() < n) out.resize(n);
    // Whether a word passes is hard to predict: every id is written and the
    // count moves on only for those that pass.
    unsigned span = unsigned(window.hi - window.lo);
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const E& x = plan.entries[ids[i]];
        bool pass = (unsigned(x.len - window.lo) <= span) & fits(x, r);
        out[m] = ids[i];
        m += pass;
    }
    return m;
}

// In a phonetic list the filter of every depth drops a word whose key equals
// the one accepted just before it: keys that were not neighbours in the whole
// list may become neighbours once the words between them are filtered out.
template <class V, int K, bool Jokers>
std::size_t Scanner<V, K, Jokers>::dropRepeatedKeys(std::uint32_t* list, std::size_t n) const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (kept == 0 || word(plan.entries[list[i]]) != word(plan.entries[list[kept - 1]])) list[kept++] = list[i];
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

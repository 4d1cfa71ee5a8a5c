// Breadth-first word ladders: hash buckets of patterns (doublets) or of sorted
// letters (escalettres), the level-by-level expansion shared by both, and the
// delivery of a ladder or of one level into the result set.
#include "dico/ladders.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "dico/dico.h"
#include "dico/result_set.h"

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// Letter code of the hashes: characters taken as signed bytes, unsigned
// 32-bit arithmetic, so letters below "A" wrap around.
std::uint32_t code(char c) { return std::uint32_t(int(static_cast<signed char>(c)) - 65); }

bool signedLess(char a, char b) { return static_cast<signed char>(a) < static_cast<signed char>(b); }

// FNV-1a of a text, with the character at `joker` (if any) read as "[".
std::uint32_t fingerprint(std::string_view text, std::size_t joker = std::string_view::npos) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < text.size(); ++i)
        h = (h ^ static_cast<unsigned char>(i == joker ? '[' : text[i])) * 16777619u;
    return h;
}

std::uint32_t patternHash(std::string_view word, std::size_t joker, std::uint32_t N) {
    std::uint32_t h = 0;
    for (std::size_t i = 0; i < word.size(); ++i) h = (h * 27 + code(i == joker ? '[' : word[i])) % N;
    return h;
}

std::uint32_t descendingHash(std::string_view ascending, std::uint32_t N) {
    std::uint32_t h = 0;
    for (auto c = ascending.rbegin(); c != ascending.rend(); ++c) h = (h * 26 + code(*c)) % N;
    return h;
}

std::string_view wordOf(const cell* c) { return {c->word(), c->len}; }

// Adds the node and its parents up to the start; stops when the set is full.
void deliverPath(ResultSet& rs, const Souche* node) {
    for (; node != nullptr; node = node->parent)
        if (rs.AddWord(node->c) != 0) return;
}

// Expands the last level of the tree, level after level, until `stop` levels
// exist, a level comes out empty, or `expand` reports a hit.
template <class Expand>
Souche* runLevels(LadderLevels& tree, std::size_t stop, Expand&& expand) {
    while (tree.levels() < stop) {
        for (Souche* node : tree.level(tree.levels() - 1))
            if (Souche* hit = expand(node)) return hit;
        if (!tree.closeLevel()) break;
    }
    return nullptr;
}

// Number of levels to expand for a distance search: d + 1 levels, or until
// one is empty for d = 0.
std::size_t distanceStop(int d) { return d == 0 ? kNoLimit : std::size_t(d) + 1; }

// Delivers the level at distance d (the last non-empty one for d = 0). With a
// continuation word, delivery resumes after the node holding that word, the
// last one a full result set kept; nothing when no node holds it. The start
// itself is never delivered.
void deliverLevel(ResultSet& rs, LadderLevels& tree, int d, std::string_view continuation) {
    std::size_t k;
    if (d == 0) {
        if (tree.levels() < 2) return;
        k = tree.levels() - 2;  // the last level is the empty one
    } else {
        if (tree.levels() != std::size_t(d) + 1) return;
        k = std::size_t(d);
    }
    if (k == 0) return;
    bool started = continuation.empty();
    for (Souche* node : tree.level(k)) {
        if (started && rs.AddWord(node->c) != 0) return;
        started = started || wordOf(node->c) == continuation;
    }
}

// Every character of `text` occurs in `in`.
bool lettersOccur(std::string_view text, std::string_view in) {
    return std::all_of(text.begin(), text.end(), [in](char c) { return in.find(c) != std::string_view::npos; });
}

}  // namespace

// ---- LadderLevels ------------------------------------------------------------------

Souche* LadderLevels::push(cell* c, Souche* parent) {
    nodes.push_back(Souche{c, parent, false});
    return &nodes.back();
}

bool LadderLevels::closeLevel() {
    bool filled = nodes.size() > open;
    starts.push_back(open);
    open = nodes.size();
    return filled;
}

std::vector<Souche*> LadderLevels::level(std::size_t k) {
    std::size_t end = k + 1 < starts.size() ? starts[k + 1] : open;
    std::vector<Souche*> out;
    out.reserve(end - starts[k]);
    for (std::size_t i = end; i > starts[k]; --i) out.push_back(&nodes[i - 1]);
    return out;
}

// ---- SoucheBuckets -----------------------------------------------------------------

SoucheBuckets::SoucheBuckets(std::uint32_t N, std::vector<Souche> in, const std::vector<std::uint32_t>& bucket)
    : entries(in.size()), starts(std::size_t(N) + 1, 0) {
    for (std::uint32_t b : bucket) ++starts[b + 1];
    for (std::uint32_t h = 0; h < N; ++h) starts[h + 1] += starts[h];
    std::vector<std::uint32_t> at(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < in.size(); ++i) entries[at[bucket[i]]++] = in[i];
}

// ---- SouchesDoublets ---------------------------------------------------------------

SoucheBuckets SouchesDoublets::file(std::uint32_t N, int n, const dico& d, std::vector<const cell*>& words) {
    std::vector<Souche> entries;
    std::vector<std::uint32_t> bucket;
    for (cell* c = d.first(); c != nullptr; c = c->next) {
        if (c->len != n) continue;
        auto number = std::uint32_t(words.size());
        words.push_back(c);
        for (std::size_t i = 0; i < c->len; ++i) {
            entries.push_back(Souche{c, nullptr, true, c->len, fingerprint(wordOf(c), i), number});
            bucket.push_back(patternHash(wordOf(c), i, N));
        }
    }
    return SoucheBuckets(N, std::move(entries), bucket);
}

SouchesDoublets::SouchesDoublets(int N_, int n_, const dico& d_)
    : N(std::uint32_t(std::max(N_, 1))), n(n_), d(d_), buckets(file(N, n, d, words)), visited(words.size(), 0) {}

std::uint32_t SouchesDoublets::hash(std::string_view word, std::size_t joker) const {
    return patternHash(word, joker, N);
}

cell* SouchesDoublets::Init(std::string_view word) {
    std::fill(visited.begin(), visited.end(), 0);
    cell* c = d.get_index(word);
    if (c == nullptr || wordOf(c) != word || c->len != n) return nullptr;
    // Cells lie in dictionary order in one block, so the filed words are sorted by address too.
    auto at = std::lower_bound(words.begin(), words.end(), c, std::less<const cell*>());
    if (at == words.end() || *at != c) return nullptr;
    visited[std::size_t(at - words.begin())] = 1;
    return c;
}

Souche* SouchesDoublets::expand(Souche* node, LadderLevels& tree, std::string_view target) {
    std::string_view w = wordOf(node->c);
    for (std::size_t i = 0; i < w.size(); ++i) {
        std::uint32_t print = fingerprint(w, i);
        for (Souche& entry : buckets.chain(hash(w, i))) {
            Souche* e = &entry;
            if (e->print != print || visited[e->word] != 0 || dico::difference(e->c->word(), node->c->word()) > 1)
                continue;
            visited[e->word] = 1;
            Souche* pushed = tree.push(e->c, node);
            if (!target.empty() && wordOf(e->c) == target) return pushed;
        }
    }
    return nullptr;
}

Souche* SouchesDoublets::search(cell* start, LadderLevels& tree, std::size_t stop, std::string_view target) {
    tree.push(start, nullptr);
    tree.closeLevel();
    return runLevels(tree, stop, [&](Souche* node) { return expand(node, tree, target); });
}

int SouchesDoublets::Cible(ResultSet& rs, std::string_view start, std::string_view target) {
    if (start.size() != target.size()) return -1;
    cell* first = Init(start);
    if (first == nullptr) return -1;
    LadderLevels tree;
    if (Souche* hit = search(first, tree, kNoLimit, target)) deliverPath(rs, hit);
    return 0;
}

int SouchesDoublets::Distance(ResultSet& rs, std::string_view word, int dist, std::string_view continuation) {
    cell* first = Init(word);
    if (first == nullptr) return -1;
    if (dist < 0) return 0;
    LadderLevels tree;
    search(first, tree, distanceStop(dist), {});
    deliverLevel(rs, tree, dist, continuation);
    return 0;
}

// ---- SouchesEscalettres ------------------------------------------------------------

SoucheBuckets SouchesEscalettres::file(std::uint32_t N, const dico& d) {
    std::vector<Souche> entries;
    std::vector<std::uint32_t> bucket;
    entries.reserve(std::size_t(std::max(d.nWords, 0)));
    bucket.reserve(entries.capacity());
    for (cell* c = d.first(); c != nullptr; c = c->next) {
        std::string_view letters(c->sorted(), c->len);
        entries.push_back(Souche{c, nullptr, true, c->len, fingerprint(letters), 0});
        bucket.push_back(descendingHash(letters, N));
    }
    return SoucheBuckets(N, std::move(entries), bucket);
}

SouchesEscalettres::SouchesEscalettres(int N_, const dico& d_)
    : N(std::uint32_t(std::max(N_, 1))), d(d_), buckets(file(N, d)) {}

std::uint32_t SouchesEscalettres::hash(std::string_view ascending) const { return descendingHash(ascending, N); }

cell* SouchesEscalettres::Init(std::string_view word) const {
    cell* c = d.get_index(word);
    return (c != nullptr && wordOf(c) == word) ? c : nullptr;
}

void SouchesEscalettres::Reset() {
    for (Souche& e : buckets.all()) e.available = true;
}

// A step adds one letter to the node's word and rearranges: the new word is an
// anagram of the old letters plus x. Words that merely extend the node's word
// are no step; they stay available for the other nodes of the level.
Souche* SouchesEscalettres::expand(Souche* node, LadderLevels& tree, std::string_view letters,
                                   std::string_view targetSorted) {
    std::string_view w = wordOf(node->c), ascending(node->c->sorted(), node->c->len);
    char buffer[dico::kMaxWordLen + 2];
    std::string_view key(buffer, ascending.size() + 1);
    for (char x : letters) {
        std::size_t at =
            std::size_t(std::upper_bound(ascending.begin(), ascending.end(), x, signedLess) - ascending.begin());
        std::memcpy(buffer, ascending.data(), at);
        buffer[at] = x;
        std::memcpy(buffer + at + 1, ascending.data() + at, ascending.size() - at);
        std::uint32_t print = fingerprint(key);
        for (Souche& entry : buckets.chain(hash(key))) {
            Souche* e = &entry;
            if (!e->available || e->len != key.size() || e->print != print) continue;
            if (std::memcmp(e->c->sorted(), key.data(), key.size()) != 0) continue;
            if (wordOf(e->c).substr(0, w.size()) == w) continue;
            if (key == targetSorted) return e;
            e->available = false;
            tree.push(e->c, node);
        }
    }
    return nullptr;
}

int SouchesEscalettres::Cible(ResultSet& rs, std::string_view start, std::string_view target) {
    if (!lettersOccur(start, target)) return -1;
    cell* first = Init(start);
    if (first == nullptr) return -1;
    Reset();
    std::string letters;
    for (const char* x = d.JeuDeLettres; *x != 0; ++x)
        if (target.find(*x) != std::string_view::npos) letters += *x;
    std::string targetSorted(target);
    std::sort(targetSorted.begin(), targetSorted.end(), signedLess);
    LadderLevels tree;
    tree.push(first, nullptr);
    tree.closeLevel();
    // Words grow by one letter per level: past the target's length nothing can match.
    std::size_t stop = target.size() > start.size() ? target.size() - start.size() + 1 : 1;
    Souche* current = nullptr;
    bool hit = runLevels(tree, stop, [&](Souche* node) {
                   current = node;
                   return expand(node, tree, letters, targetSorted);
               }) != nullptr;
    if (hit && rs.AddWord(target) == 0) deliverPath(rs, current);
    return 0;
}

int SouchesEscalettres::Distance(ResultSet& rs, std::string_view word, int dist, std::string_view continuation) {
    cell* first = Init(word);
    if (first == nullptr) return -1;
    if (dist < 0) return 0;
    Reset();
    LadderLevels tree;
    tree.push(first, nullptr);
    tree.closeLevel();
    runLevels(tree, distanceStop(dist), [&](Souche* node) { return expand(node, tree, d.JeuDeLettres, {}); });
    deliverLevel(rs, tree, dist, continuation);
    return 0;
}

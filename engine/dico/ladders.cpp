// Breadth-first word ladders: hash buckets of patterns (doublets) or of sorted
// letters (escalettres), the level-by-level expansion shared by both, and the
// delivery of a ladder or of one level into the result set.
#include "dico/ladders.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "globals.h"

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// Letter code of the hashes: characters taken as signed bytes, unsigned
// 32-bit arithmetic, so letters below "A" wrap around.
std::uint32_t code(char c) { return std::uint32_t(int(static_cast<signed char>(c)) - 65); }

bool signedGreater(char a, char b) { return static_cast<signed char>(a) > static_cast<signed char>(b); }

std::string_view wordOf(const cell* c) { return {c->word(), c->len}; }

// Adds the node and its parents up to the start; stops when the set is full.
void deliverPath(const Souche* node) {
    for (; node != nullptr; node = node->parent)
        if (Rset->AddWord(node->c) != 0) return;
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
void deliverLevel(LadderLevels& tree, int d, std::string_view continuation) {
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
        if (started && Rset->AddWord(node->c) != 0) return;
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
    nodes.push_back(Souche{c, nullptr, parent, false});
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

// ---- SouchesDoublets ---------------------------------------------------------------

SouchesDoublets::SouchesDoublets(int N_, int n_, dico& d_)
    : N(std::uint32_t(std::max(N_, 1))), n(n_), d(d_), buckets(N, nullptr) {
    std::size_t count = 0;
    for (cell* c = d.first(); c != nullptr; c = c->next) count += c->len == n;
    entries.reserve(count * std::size_t(std::max(n, 0)));
    for (cell* c = d.first(); c != nullptr; c = c->next) {
        if (c->len != n) continue;
        for (int i = 0; i < n; ++i) {
            std::uint32_t h = hash(wordOf(c), std::size_t(i));
            entries.push_back(Souche{c, buckets[h], nullptr, true});
            buckets[h] = &entries.back();
        }
    }
}

SouchesDoublets::~SouchesDoublets() {
    for (cell* c = d.first(); c != nullptr; c = c->next) c->mark = 0;
}

std::uint32_t SouchesDoublets::hash(std::string_view word, std::size_t joker) const {
    std::uint32_t h = 0;
    for (std::size_t i = 0; i < word.size(); ++i) h = (h * 27 + code(i == joker ? '[' : word[i])) % N;
    return h;
}

cell* SouchesDoublets::Init(std::string_view word) {
    cell* c = d.get_index(word);
    if (c == nullptr || wordOf(c) != word) return nullptr;
    c->mark = 1;
    return c;
}

Souche* SouchesDoublets::expand(Souche* node, LadderLevels& tree, std::string_view target) {
    std::string_view w = wordOf(node->c);
    for (std::size_t i = 0; i < w.size(); ++i) {
        for (Souche* e = buckets[hash(w, i)]; e != nullptr; e = e->next) {
            if (e->c->mark != 0 || dico::difference(e->c->word(), node->c->word()) > 1) continue;
            e->c->mark = 1;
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

int SouchesDoublets::Cible(std::string_view start, std::string_view target) {
    if (start.size() != target.size()) return -1;
    cell* first = Init(start);
    if (first == nullptr) return -1;
    LadderLevels tree;
    if (Souche* hit = search(first, tree, kNoLimit, target)) deliverPath(hit);
    return 0;
}

int SouchesDoublets::Distance(std::string_view word, int dist, std::string_view continuation) {
    cell* first = Init(word);
    if (first == nullptr) return -1;
    if (dist < 0) return 0;
    LadderLevels tree;
    search(first, tree, distanceStop(dist), {});
    deliverLevel(tree, dist, continuation);
    return 0;
}

// ---- SouchesEscalettres ------------------------------------------------------------

SouchesEscalettres::SouchesEscalettres(int N_, dico& d_) : N(std::uint32_t(std::max(N_, 1))), d(d_), buckets(N, nullptr) {
    entries.reserve(std::size_t(std::max(d.nWords, 0)));
    std::string key;
    for (cell* c = d.first(); c != nullptr; c = c->next) {
        key.assign(c->sorted, c->len);
        std::reverse(key.begin(), key.end());
        std::uint32_t h = hash(key);
        entries.push_back(Souche{c, buckets[h], nullptr, true});
        buckets[h] = &entries.back();
    }
}

std::uint32_t SouchesEscalettres::hash(std::string_view descending) const {
    std::uint32_t h = 0;
    for (char c : descending) h = (h * 26 + code(c)) % N;
    return h;
}

cell* SouchesEscalettres::Init(std::string_view word) const {
    cell* c = d.get_index(word);
    return (c != nullptr && wordOf(c) == word) ? c : nullptr;
}

void SouchesEscalettres::Reset() {
    for (Souche& e : entries) e.available = true;
}

// A step adds one letter to the node's word and rearranges: the new word is an
// anagram of the old letters plus x. Words that merely extend the node's word
// are no step; they stay available for the other nodes of the level.
Souche* SouchesEscalettres::expand(Souche* node, LadderLevels& tree, std::string_view letters,
                                   std::string_view targetSorted) {
    std::string_view w = wordOf(node->c);
    std::string descending(node->c->sorted, w.size());
    std::reverse(descending.begin(), descending.end());
    std::string key, ascending;
    for (char x : letters) {
        key = descending;
        key.insert(std::size_t(std::find_if(key.begin(), key.end(), [x](char c) { return signedGreater(x, c); }) -
                               key.begin()),
                   1, x);
        ascending.assign(key.rbegin(), key.rend());
        for (Souche* e = buckets[hash(key)]; e != nullptr; e = e->next) {
            if (!e->available || std::size_t(e->c->len) != key.size()) continue;
            if (std::memcmp(e->c->sorted, ascending.data(), key.size()) != 0) continue;
            if (wordOf(e->c).substr(0, w.size()) == w) continue;
            if (ascending == targetSorted) return e;
            e->available = false;
            tree.push(e->c, node);
        }
    }
    return nullptr;
}

int SouchesEscalettres::Cible(std::string_view start, std::string_view target) {
    if (!lettersOccur(start, target)) return -1;
    cell* first = Init(start);
    if (first == nullptr) return -1;
    Reset();
    std::string letters;
    for (const char* x = d.JeuDeLettres; *x != 0; ++x)
        if (target.find(*x) != std::string_view::npos) letters += *x;
    std::string targetSorted(target);
    std::sort(targetSorted.begin(), targetSorted.end(), [](char a, char b) { return signedGreater(b, a); });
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
    if (hit && Rset->AddWord(target) == 0) deliverPath(current);
    return 0;
}

int SouchesEscalettres::Distance(std::string_view word, int dist, std::string_view continuation) {
    cell* first = Init(word);
    if (first == nullptr) return -1;
    if (dist < 0) return 0;
    Reset();
    LadderLevels tree;
    tree.push(first, nullptr);
    tree.closeLevel();
    runLevels(tree, distanceStop(dist), [&](Souche* node) { return expand(node, tree, d.JeuDeLettres, {}); });
    deliverLevel(tree, dist, continuation);
    return 0;
}

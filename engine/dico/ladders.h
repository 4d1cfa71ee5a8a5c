// Word ladders searched breadth-first over the dictionary: `SouchesDoublets`
// changes one letter per step (Lewis Carroll's doublets), `SouchesEscalettres`
// adds one letter and rearranges. Both file the words in hash buckets so that
// the neighbours of a word are found in a few short chains.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct cell;
class dico;
class ResultSet;

// A bucket entry or a search node: the word's cell, the parent in the search
// (null for the start) and whether it may still be used. Entries also hold
// the word's length and a fingerprint of its key, so that a bucket walk
// rejects most entries without reading their cells, and the number of their
// word among the filed ones, which indexes visited marks. A chain is a run of
// entries in one array rather than linked records: 32 bytes an entry, two to
// a cache line.
struct Souche {
    cell* c = nullptr;
    Souche* parent = nullptr;
    bool available = true;
    std::uint8_t len = 0;
    std::uint32_t print = 0;
    std::uint32_t word = 0;
};
static_assert(sizeof(Souche) <= 32);

// Hash buckets whose chains lie one after the other in one array.
class SoucheBuckets {
public:
    // Files entry i under bucket[i] (below N), keeping the entries' order.
    SoucheBuckets(std::uint32_t N, std::vector<Souche> entries, const std::vector<std::uint32_t>& bucket);
    std::span<Souche> chain(std::uint32_t h) { return {entries.data() + starts[h], entries.data() + starts[h + 1]}; }
    std::vector<Souche>& all() { return entries; }

private:
    std::vector<Souche> entries;
    std::vector<std::uint32_t> starts;  // first entry of each chain, and the end
};

// Nodes of a breadth-first search, level by level. A level's nodes are taken
// newest first, which is the order both of expansion and of delivery.
class LadderLevels {
public:
    Souche* push(cell* c, Souche* parent);
    // Closes the current level; answers whether it holds any node.
    bool closeLevel();
    std::size_t levels() const { return starts.size(); }
    // Nodes of level k (0 is the start), newest first.
    std::vector<Souche*> level(std::size_t k);

private:
    std::deque<Souche> nodes;         // stable addresses for the parent links
    std::vector<std::size_t> starts;  // first node of each closed level
    std::size_t open = 0;             // first node of the level being filled
};

// The visited marks of both kinds live in the ladder object, one per filed
// word, so that searches on other threads share nothing but the dictionary.
class SouchesDoublets {
public:
    // Files every word of length n under the n patterns with one position
    // replaced by "[".
    SouchesDoublets(int N, int n, const dico& d);
    SouchesDoublets(const SouchesDoublets&) = delete;
    SouchesDoublets& operator=(const SouchesDoublets&) = delete;

    // Shortest ladder into `rs`, delivered from the target back to the start.
    // -1 when the lengths differ or the start is not a word.
    int Cible(ResultSet& rs, std::string_view start, std::string_view target);
    // Words at distance d (the farthest ones for d = 0) into `rs`, newest
    // first; with a continuation word, delivery resumes after that word.
    int Distance(ResultSet& rs, std::string_view word, int d, std::string_view continuation);
    // Clears the visited marks; answers the word's cell, marked visited, or
    // null when it is not in the dictionary.
    cell* Init(std::string_view word);

    std::uint32_t hash(std::string_view word, std::size_t joker) const;

private:
    // Pushes every unvisited neighbour of the node; answers the one equal to
    // `target` as soon as it is met, else null.
    Souche* expand(Souche* node, LadderLevels& tree, std::string_view target);
    // Expands levels until `stop` levels exist or one comes out empty.
    Souche* search(cell* start, LadderLevels& tree, std::size_t stop, std::string_view target);

    static SoucheBuckets file(std::uint32_t N, int n, const dico& d, std::vector<const cell*>& words);

    std::uint32_t N;
    int n;
    const dico& d;
    std::vector<const cell*> words;  // the filed words, in dictionary (and address) order
    SoucheBuckets buckets;
    std::vector<std::uint8_t> visited;  // by word number
};

class SouchesEscalettres {
public:
    // Files every word under the hash of its letters in descending order.
    SouchesEscalettres(int N, const dico& d);
    SouchesEscalettres(const SouchesEscalettres&) = delete;
    SouchesEscalettres& operator=(const SouchesEscalettres&) = delete;

    // Ladder to a word made of the target's letters, delivered as the target
    // text then the nodes back to the start. -1 when a letter of the start is
    // missing from the target or the start is not a word.
    int Cible(ResultSet& rs, std::string_view start, std::string_view target);
    // Words at distance d (the farthest ones for d = 0), newest first; with a
    // continuation word, delivery resumes after that word.
    int Distance(ResultSet& rs, std::string_view word, int d, std::string_view continuation);
    cell* Init(std::string_view word) const;
    void Reset();

    // Hash of the letters taken in descending order, from their ascending form.
    std::uint32_t hash(std::string_view ascending) const;

private:
    static SoucheBuckets file(std::uint32_t N, const dico& d);
    // Pushes the words made of the node's letters plus one letter of
    // `letters` that do not start with the node's word. With a target, answers
    // the first such word that is an anagram of it (not pushed).
    Souche* expand(Souche* node, LadderLevels& tree, std::string_view letters, std::string_view targetSorted);

    std::uint32_t N;
    const dico& d;
    SoucheBuckets buckets;
};

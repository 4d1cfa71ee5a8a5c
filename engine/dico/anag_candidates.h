// The letters of a multi-word anagram search and the dictionary words its top
// depth accepts. Every candidate carries its letter counts packed in 16-bit
// lanes, one lane per distinct letter of the set, so that deeper depths test
// and subtract a word with a few vector operations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct cell;
class dico;
struct JokerAlphabets;

// Parameters shared by all depths and jobs of one search.
struct AnagData {
    std::string after;  // continuation text: solutions not above it are skipped
    int maxWords = 0;
    int minWords = 0;
    int minLen = 1;  // at least 1: every word has a letter
    int maxLen = 99;
    // A phonetic list: words whose keys are equal count once at every depth
    // (the later of two equal keys accepted in a row is dropped).
    bool phonetic = false;
    // Candidate positions each scanner may keep in its lists filtered per
    // letters left (past that, depths filter into scratch lists as they go).
    std::size_t cachedIds = kCachedIds;
    static constexpr std::size_t kCachedIds = std::size_t(1) << 21;

    // Brings the limits into the ranges where they change the result, so that
    // the arithmetic of the length rules cannot overflow.
    void normalize(int total);
};

// Word lengths a depth accepts with a letters left, at most w more words and
// at least v more required: the length window, room for the other required
// words, room to use every letter, and the last word using all that is left.
// The normalized limits keep every product within a few hundred thousand.
struct AnagLengths {
    int lo, hi;
};
inline AnagLengths anagLengths(const AnagData& data, int a, int w, int v) {
    int hi = std::min(data.maxLen, a - data.minLen * std::max(v - 1, 0));
    int lo = std::max(data.minLen, a - data.maxLen * (w - 1));
    if (w < 2) lo = std::max(lo, a);
    return {lo, hi};
}

// The letter set: counts by lane, "?" jokers and the total length a solution
// must have. Spaces are ignored; a letter the dictionary never uses makes the
// set impossible to spell.
class AnagLetters {
public:
    static constexpr int kLanesPerChunk = 8;

    AnagLetters(const dico& d, std::string_view letters);

    int lanes() const { return int(counts.size()); }
    // Chunks of 8 lanes needed for the counts.
    int chunks() const { return (lanes() + kLanesPerChunk - 1) / kLanesPerChunk; }
    int laneOf(int alphaPos) const { return laneByPos[std::size_t(alphaPos)]; }
    int count(int lane) const { return counts[std::size_t(lane)]; }
    int jokers() const { return jokerCount; }
    int total() const { return totalCount; }
    bool impossible() const { return unknown; }
    // Letter-count vector of the set, inverted (in the dictionary's
    // thermometer code), for the quick rejection of dictionary words.
    const std::vector<std::uint64_t>& inverted() const { return invertedBits; }

private:
    std::vector<int> laneByPos;  // alphabet position -> lane, -1 when absent
    std::vector<int> counts;     // by lane, lanes in alphabet order
    std::vector<std::uint64_t> invertedBits;
    int jokerCount = 0;
    int totalCount = 0;
    bool unknown = false;
};

// Words accepted at the top depth, in dictionary order.
struct AnagCandidates {
    std::vector<const cell*> cells;
    std::vector<std::uint8_t> len;
    std::vector<std::uint8_t> foreign;  // letters absent from the set (paid by jokers)
    std::vector<std::int16_t> counts;   // `stride` lanes per word
    int stride = 0;
    int shortest = 0;
    int longest = 0;

    std::size_t size() const { return cells.size(); }
};

// The top depth's filtering pass over the whole dictionary: length window,
// room for the other words, letters, exclusion masks (matched under rule 0 on
// the given joker alphabets) and, for phonetic lists, repeated keys.
AnagCandidates filterCandidates(const dico& d, const AnagLetters& letters, const AnagData& data,
                                const std::vector<const char*>& masks, const JokerAlphabets& alphabets);

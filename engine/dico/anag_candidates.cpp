// Reading the letter set of a multi-word anagram search and the top depth's
// filtering pass over the dictionary, which every job then shares.
#include "dico/anag_candidates.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dico/cell.h"
#include "dico/dico.h"
#include "dico/mask.h"
#include "dico/result_set.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Lower bound of the jokers a word needs: with thermometer codes the bits a
// word has beyond the set count min(word count, 4) - min(set count, 4).
int quickDeficit(const std::uint64_t* bits, const std::vector<std::uint64_t>& inverted) {
    int missing = 0;
    for (std::size_t i = 0; i < inverted.size(); ++i) missing += std::popcount(bits[i] & inverted[i]);
    return missing;
}

bool excluded(const JokerAlphabets& alphabets, const cell* c, const std::vector<const char*>& masks) {
    for (const char* mask : masks) {
        // Mode 0 never compares a bound joker, so fresh capture bytes give the
        // same answer as the result set's.
        std::uint8_t jokers[ResultSet::kSlots] = {};
        if (matchMask(alphabets, c->word(), mask, jokers, 0)) return true;
    }
    return false;
}

// Exact letter test of a word that passed the quick one; fills its lanes.
bool exactFit(const cell* c, const AnagLetters& set, std::int16_t* lanes, int& foreign) {
    int deficit = 0;
    foreign = 0;
    for (int i = 0; c->letterCodes()[i] != 0; ++i) {
        int n = c->letterCounts()[i];
        int lane = set.laneOf(c->letterCodes()[i] - 1);
        if (lane < 0) {
            foreign += n;
            continue;
        }
        lanes[lane] = std::int16_t(n);
        deficit += std::max(0, n - set.count(lane));
    }
    return deficit + foreign <= set.jokers();
}

void append(AnagCandidates& out, const cell* c, const std::int16_t* lanes, int foreign) {
    out.cells.push_back(c);
    out.len.push_back(c->len);
    out.foreign.push_back(std::uint8_t(foreign));
    out.counts.insert(out.counts.end(), lanes, lanes + out.stride);
    out.shortest = out.size() == 1 ? c->len : std::min<int>(out.shortest, c->len);
    out.longest = std::max<int>(out.longest, c->len);
}

// The tests of one word after its letters passed the quick test.
class TopFilter {
public:
    TopFilter(const dico& d_, const AnagLetters& set_, const AnagData& data, const std::vector<const char*>& masks_,
              const JokerAlphabets& alphabets_, AnagCandidates& out_)
        : d(d_),
          set(set_),
          masks(masks_),
          alphabets(alphabets_),
          out(out_),
          window(anagLengths(data, set_.total(), data.maxWords, data.minWords)),
          lanes(std::size_t(out_.stride), 0) {}

    void consider(const cell* c) {
        if (c->len < window.lo || c->len > window.hi) return;
        int foreign = 0;
        std::fill(lanes.begin(), lanes.end(), 0);
        if (!exactFit(c, set, lanes.data(), foreign) || excluded(alphabets, c, masks)) return;
        if (d.phonetic && previous != nullptr && std::strcmp(previous->word(), c->word()) == 0) return;
        previous = c;
        append(out, c, lanes.data(), foreign);
    }

private:
    const dico& d;
    const AnagLetters& set;
    const std::vector<const char*>& masks;
    const JokerAlphabets& alphabets;
    AnagCandidates& out;
    AnagLengths window;
    std::vector<std::int16_t> lanes;
    const cell* previous = nullptr;
};

// Cell number i, from the sparse index.
const cell* cellAt(const dico& d, std::size_t i) {
    const cell* c = d.index[i / 8];
    for (std::size_t k = i % 8; k > 0; --k) c = c->next;
    return c;
}

// The vectors lie in one block in cell order; reading it alone keeps the
// pass over the whole dictionary to a few megabytes.
bool blockInCellOrder(const dico& d, std::size_t stride) {
    const std::uint64_t* block = d.vectorBlock();
    const cell* c = d.first();
    return block != nullptr && c != nullptr && c->bits == block &&
           (c->next == nullptr || c->next->bits == block + stride);
}

// The quick letter test over the whole vector block; W > 0 fixes the number
// of 64-bit words per vector (1 or 2 for alphabets of up to 32 letters).
template <int W>
void scanBlock(const dico& d, const std::vector<std::uint64_t>& inverted, int jokers, TopFilter& filter) {
    std::size_t words = W > 0 ? std::size_t(W) : inverted.size();
    std::size_t stride = std::size_t(std::max(d.vecWords, 1));
    std::uint64_t first = inverted[0], second = words > 1 ? inverted[1] : 0;
    const std::uint64_t* v = d.vectorBlock();
    for (std::size_t i = 0; i < std::size_t(d.nWords); ++i, v += stride) {
        std::uint64_t extra = v[0] & first;
        if (W == 2) extra |= v[1] & second;
        if (W <= 0)
            for (std::size_t k = 1; k < words; ++k) extra |= v[k] & inverted[k];
        if (extra == 0 || (jokers > 0 && quickDeficit(v, inverted) <= jokers)) filter.consider(cellAt(d, i));
    }
}

}  // namespace

void AnagData::normalize(int total) {
    minLen = std::clamp(minLen, 1, 100);
    maxLen = std::clamp(maxLen, 0, 99);
    maxWords = std::clamp(maxWords, 0, total);
    minWords = std::clamp(minWords, 0, total + 1);
}

AnagLetters::AnagLetters(const dico& d, std::string_view letters) : laneByPos(256, -1) {
    std::vector<int> byPos(256, 0);
    for (char ch : letters) {
        if (isBlank(ch)) continue;
        ++totalCount;
        if (ch == '?') {
            ++jokerCount;
            continue;
        }
        int a = d.letterPos(static_cast<unsigned char>(ch));
        if (a < 0)
            unknown = true;
        else
            ++byPos[std::size_t(a)];
    }
    std::vector<std::uint8_t> codes, runs;
    for (int a = 0; a < 256; ++a) {
        if (byPos[std::size_t(a)] == 0) continue;
        laneByPos[std::size_t(a)] = lanes();
        counts.push_back(byPos[std::size_t(a)]);
        codes.push_back(std::uint8_t(a + 1));
        runs.push_back(std::uint8_t(std::min(byPos[std::size_t(a)], 255)));
    }
    codes.push_back(0);
    runs.push_back(0);
    invertedBits.assign(std::size_t(std::max(d.vecWords, 0)), 0);
    std::string expanded(std::size_t(totalCount) + 1, '\0');
    if (d.vecWords > 0) d.setBits64(codes.data(), runs.data(), invertedBits.data(), expanded.data());
}

AnagCandidates filterCandidates(const dico& d, const AnagLetters& set, const AnagData& data,
                                const std::vector<const char*>& masks, const JokerAlphabets& alphabets) {
    AnagCandidates out;
    out.stride = set.chunks() * AnagLetters::kLanesPerChunk;
    if (set.impossible() || set.total() == 0 || d.first() == nullptr || set.inverted().empty()) return out;
    TopFilter filter(d, set, data, masks, alphabets, out);
    const std::vector<std::uint64_t>& inverted = set.inverted();
    int jokers = set.jokers();
    if (!blockInCellOrder(d, std::size_t(std::max(d.vecWords, 1)))) {
        for (const cell* c = d.first(); c != nullptr; c = c->next)
            if (quickDeficit(c->bits, inverted) <= jokers) filter.consider(c);
    } else if (inverted.size() == 1) {
        scanBlock<1>(d, inverted, jokers, filter);
    } else if (inverted.size() == 2) {
        scanBlock<2>(d, inverted, jokers, filter);
    } else {
        scanBlock<0>(d, inverted, jokers, filter);
    }
    return out;
}

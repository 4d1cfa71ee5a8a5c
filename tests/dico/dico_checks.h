// Checks shared by the dictionary tests: generated word lists, and every cell
// of a load set against its own word.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dico/dico.h"

namespace test {

// `count` pseudo-random words (then sorted, without duplicates) of 2 to 13
// of the letters, with now and then a long run of one letter.
inline std::vector<std::string> generatedWords(std::string_view letters, int count, unsigned seed) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::string w;
        for (std::size_t n = 2 + (seed >> 16) % 12; w.size() < n;) {
            seed = seed * 1103515245u + 12345u;
            w += letters[(seed >> 16) % letters.size()];
        }
        if (i % 997 == 0) w += std::string(9 + i % 7, w[0]);  // long runs of one letter
        words.push_back(w);
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// Every cell agrees with its word: order, links, index, file number, sorted
// letters, run lists and vector.
inline void expectCellsAgree(const dico& d, const std::vector<std::string>& words, const std::vector<int>& numbers) {
    ASSERT_EQ(d.nWords, int(words.size()));
    int i = 0;
    for (const cell* c = d.first(); c != nullptr; c = c->next, ++i) {
        ASSERT_LT(i, d.nWords);
        SCOPED_TRACE(i);
        ASSERT_EQ(c->word(), words[std::size_t(i)]);
        EXPECT_EQ(c->dicNum, numbers[std::size_t(i)]);
        if (i % 8 == 0) {
            EXPECT_EQ(d.index[std::size_t(i / 8)], c);
        }
        std::string sorted = c->word();
        std::sort(sorted.begin(), sorted.end(), [](char a, char b) { return (signed char)a < (signed char)b; });
        ASSERT_EQ(c->sorted(), sorted);
        std::string expanded;
        for (int r = 0; c->letterCodes()[r] != 0; ++r)
            expanded.append(c->letterCounts()[r], d.JeuDeLettres[c->letterCodes()[r] - 1]);
        EXPECT_EQ(expanded, sorted);
        std::vector<std::uint64_t> v(std::size_t(d.vecWords));
        std::vector<std::uint8_t> codes(sorted.size() + 1), counts(sorted.size() + 1);
        int jokers = 0;
        d.setWordBits64(c->word(), v.data(), sorted.data(), codes.data(), counts.data(), jokers, false);
        EXPECT_TRUE(std::equal(v.begin(), v.end(), c->bits));
    }
    EXPECT_EQ(i, d.nWords);
}

}  // namespace test

// Puzzles through the facade: every order of the pieces cut into words in
// non-decreasing order, equal pieces never swapped, the word count and length
// limits, and the end of the search on a full result set.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Words = std::vector<std::string>;

class Puzzle : public ::testing::Test {
protected:
    Puzzle() : engine({"AB", "ABAB", "ABABC", "ABC", "C", "CAB"}) {}
    Words solve(std::string pieces, int minLen, int maxLen, int minWords, int maxWords) {
        code = engine->Puzzle(pieces.data(), minLen, maxLen, minWords, maxWords);
        return engine.results();
    }
    test::Engine engine;
    int code = 0;
};

TEST_F(Puzzle, EveryOrderOnceAndWordsInOrder) {
    // AB AB C, AB C AB and C AB AB are the only orders: the two AB are never
    // swapped, so no solution comes twice; "AB C AB" is refused (AB < C).
    const Words all = {"AB AB C ", "AB ABC ", "ABAB C ", "ABABC ", "AB CAB "};
    EXPECT_EQ(solve("ab,ab;c", 1, 99, 1, 99), all);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(solve("C AB\nAB", 1, 99, 1, 99), all);  // the pieces' order does not matter
    struct Case {
        int minLen, maxLen, minWords, maxWords;
        Words expected;
    } cases[] = {
        {1, 99, 1, 1, {"ABABC "}},
        {1, 99, 3, 99, {"AB AB C "}},
        {1, 99, 2, 2, {"AB ABC ", "ABAB C ", "AB CAB "}},
        {3, 99, 1, 99, {"ABABC "}},
        {1, 4, 1, 99, {"AB AB C ", "AB ABC ", "ABAB C ", "AB CAB "}},
        {1, 2, 1, 99, {"AB AB C "}},
        {1, 99, 4, 99, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(solve("AB AB C", c.minLen, c.maxLen, c.minWords, c.maxWords), c.expected)
            << c.minLen << ".." << c.maxLen << " letters, " << c.minWords << ".." << c.maxWords << " words";
    EXPECT_TRUE(solve("AB X", 1, 99, 1, 99).empty());
    EXPECT_TRUE(solve("", 1, 99, 1, 99).empty());
}

TEST(PuzzleLimits, FullSetEndsTheSearchAndTheNextOneRunsAgain) {
    test::Engine engine({"AB", "ABAB", "ABABC", "ABC", "C", "CAB"}, 2);
    char pieces[] = "AB AB C";
    ASSERT_EQ(engine->Puzzle(pieces, 1, 99, 1, 99), 0);
    EXPECT_EQ(engine.results(), (Words{"AB AB C ", "AB ABC "}));
    // Neither the full set nor a stop request of an earlier search ends the next one.
    engine->WantStop(true);
    char again[] = "AB AB C";
    ASSERT_EQ(engine->Puzzle(again, 1, 99, 1, 99), 0);
    EXPECT_EQ(engine.results().size(), 2u);
}

TEST(PuzzleLimits, PrefixesAreJudgedOnTheWordsShortEnough) {
    // The first word starting with CH is too long, CHAT is not.
    test::Engine engine({"CHABICHOUS", "CHAT"});
    char pieces[] = "AT CH";
    ASSERT_EQ(engine->Puzzle(pieces, 1, 4, 1, 99), 0);
    EXPECT_EQ(engine.results(), Words{"CHAT "});
}

TEST(PuzzleLimits, NoDictionary) {
    test::Engine engine({});
    char pieces[] = "AB";
    EXPECT_EQ(engine->Puzzle(pieces, 1, 99, 1, 99), -2);
}

}  // namespace

// Palindrome help through the facade: left to right (the reversed capture must
// end a word) and right to left (it must begin one), the emphasis flag of
// captures that are palindromes, and the continuation word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Words = std::vector<std::string>;

class Palindrome : public ::testing::Test {
protected:
    Palindrome() : engine({"ALA", "ELLE", "ET", "GALA", "RES", "RESALA", "RESTE", "RESTER", "TE"}, 3) {}
    Words search(std::string start, std::string end, int direction, std::string after = "") {
        char cont[100] = {};
        after.copy(cont, 99);
        engine.recorder.formats.clear();
        code = engine->Palindrome(start.data(), end.data(), cont, direction);
        continuation = cont;
        return engine.results();
    }
    // Words sent with a nonzero flag.
    Words flagged() {
        Words out;
        for (const auto& f : engine.recorder.formats)
            if (f[3] != 0) out.push_back(engine.recorder.resultText.substr(std::size_t(f[0]), std::size_t(f[1])));
        return out;
    }
    test::Engine engine;
    int code = 0;
    std::string continuation;
};

TEST_F(Palindrome, LeftToRight) {
    // RES* captures "", "ALA", "TE", "TER": read backwards they must end a word
    // (ET does, GALA ends with ALA, nothing ends with RET).
    EXPECT_EQ(search("res*", "*", 1), (Words{"RES", "RESALA", "RESTE"}));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(flagged(), Words{"RESALA"});
    EXPECT_EQ(continuation, "");
    EXPECT_EQ(search("RES*", "*", 1, "RES"), (Words{"RESALA", "RESTE"}));
}

TEST_F(Palindrome, RightToLeft) {
    // Every word is captured whole; RES followed by it backwards must begin a
    // word. The search starts at the first word of the dictionary.
    EXPECT_EQ(search("RES*", "*", 0), (Words{"ALA", "ET"}));
    EXPECT_EQ(flagged(), Words{"ALA"});
    EXPECT_EQ(search("RES*", "*", 0, "ALA"), Words{"ET"});
}

TEST_F(Palindrome, FullSetHandsBackTheLastWord) {
    // Words whose reversal ends a word: ALA, ELLE, ET (RESTE), TE (ET); the set holds three.
    EXPECT_EQ(search("*", "*", 1), (Words{"ALA", "ELLE", "ET"}));
    EXPECT_EQ(continuation, "ET");
    EXPECT_EQ(search("*", "*", 1, continuation), Words{"TE"});
}

TEST(PalindromeEmpty, NoDictionary) {
    test::Engine engine({});
    char a[] = "*", b[] = "*", cont[100] = {};
    EXPECT_EQ(engine->Palindrome(a, b, cont, 1), -2);
}

}  // namespace

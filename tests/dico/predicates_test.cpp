// The word predicates and the mask language on a small dictionary: the
// documented edge cases, joker modes, captures and the fragment table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "globals.h"
#include "support/test_support.h"

namespace {

class Predicates : public ::testing::Test {
protected:
    Predicates() : engine({"A", "ABC", "ANA", "ANE", "CHAT", "CHATEAU", "CHATO", "EAU", "ET", "ETE", "MAISON", "RTE", "TE"}) { Rset->Init(); }

    dico& d() { return *Dico; }
    // Runs a mask on the result set's joker state with fresh joker bytes.
    bool mask(const char* word, const char* m, int mode) {
        Rset->RazJoker1();
        return d().masque(word, m, 0, mode);
    }

    test::Engine engine;
};

TEST_F(Predicates, Inclus) {
    struct Case {
        const char* word;
        const char* letters;
        int flag;
        bool expected;
    } cases[] = {
        {"ETE", "TEE", 0, true},   {"TE", "TE?", 0, true},     {"ETE", "TE?", 0, true},
        {"ETE", "TE", 0, false},   {"TE", "ATEX", 1, true},    {"ET", "ATEX", 1, false},
        {"ET", "ATEX", 0, true},   {"TE", "T?", 1, true},      {"TEE", "ET?", 1, false},
        {"", "", 0, true},         {"A", "", 0, false},        {"AA", "A", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d().inclus(c.word, c.letters, 0, c.flag), c.expected)
            << c.word << " / " << c.letters << " flag " << c.flag;
}

TEST_F(Predicates, ContientAndContientPas) {
    EXPECT_TRUE(d().contient("MAISON", "OZN", 2, 0));
    EXPECT_FALSE(d().contient("MAISON", "OZN", 3, 0));
    EXPECT_TRUE(d().contient("MAISON", "MSN", 3, 1));
    EXPECT_FALSE(d().contient("MAISON", "NSM", 2, 1));
    EXPECT_TRUE(d().contient("MAISON", "NSM", 1, 1));
    EXPECT_FALSE(d().contient("MAISON", "AA", 2, 0));  // each letter of the word once
    EXPECT_FALSE(d().contientpas("ANANAS", "N", 1, 0));
    EXPECT_TRUE(d().contientpas("ANANAS", "N", 2, 0));
    EXPECT_TRUE(d().contientpas("MAISON", "XYZ", 0, 0));
}

TEST_F(Predicates, JokerModes) {
    EXPECT_TRUE(mask("ANA", "?1N?1", 1));
    EXPECT_FALSE(mask("ANE", "?1N?1", 1));
    EXPECT_TRUE(mask("ANA", "?1N?1", 0));
    EXPECT_TRUE(mask("ANE", "?1N?1", 0));
    EXPECT_FALSE(mask("AA", "?1?2", 2));
    EXPECT_TRUE(mask("AA", "?1?2", 1));
    EXPECT_TRUE(mask("AB", "?1?2", 2));
}

TEST_F(Predicates, StarAndPlusCaptures) {
    EXPECT_TRUE(mask("A", "A*", 0));
    EXPECT_EQ(*Rset->GetSlot2(0), "");
    EXPECT_TRUE(mask("ABC", "A*", 0));
    EXPECT_EQ(*Rset->GetSlot2(0), "BC");
    EXPECT_FALSE(mask("A", "A+", 0));
    EXPECT_TRUE(mask("ABC", "A+2C", 0));
    EXPECT_EQ(*Rset->GetSlot3(2), "B");
    std::strcpy(Rset->alphabets[1].data(), "RT");
    EXPECT_TRUE(mask("RTE", "*1E", 0));
    EXPECT_EQ(*Rset->GetSlot2(1), "RT");
    EXPECT_FALSE(mask("ROE", "*1E", 0));
}

TEST_F(Predicates, Lexique) {
    EXPECT_EQ(d().SetItemLex("T,EAU CHA"), 3);
    EXPECT_STREQ(d().items[0], "CHA");
    EXPECT_EQ(d().items[3], nullptr);
    EXPECT_TRUE(d().call_lexique("CHATEAU"));
    EXPECT_TRUE(d().call_lexique("CHAT"));
    EXPECT_FALSE(d().call_lexique("CHATO"));
    EXPECT_FALSE(d().call_lexique(""));
}

}  // namespace

// The word predicates and the mask language on a small dictionary: the
// documented edge cases, joker modes, captures and the fragment table.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <regex>
#include <string>

#include "dico/dico.h"
#include "dico/mask.h"
#include "dico/result_set.h"
#include "globals.h"
#include "support/test_support.h"

namespace {

class Predicates : public ::testing::Test {
protected:
    Predicates()
        : engine({"A", "ABC", "ANA", "ANE", "CHAT", "CHATEAU", "CHATO", "EAU", "ET", "ETE", "MAISON", "RTE", "TE"}) {
        Rset->Init(Dico);
    }

    dico& d() { return *Dico; }
    // Runs a mask on the result set's joker state with fresh joker bytes.
    bool mask(const char* word, const char* m, int mode) {
        Rset->RazJoker1();
        return d().masque(search, word, m, 0, mode);
    }

    test::Engine engine;
    SearchContext search{*Rset, engine.options.letterValues};
};

TEST_F(Predicates, Inclus) {
    struct Case {
        const char* word;
        const char* letters;
        int flag;
        bool expected;
    } cases[] = {
        {"ETE", "TEE", 0, true},  {"TE", "TE?", 0, true},   {"ETE", "TE?", 0, true}, {"ETE", "TE", 0, false},
        {"TE", "ATEX", 1, true},  {"ET", "ATEX", 1, false}, {"ET", "ATEX", 0, true}, {"TE", "T?", 1, true},
        {"TEE", "ET?", 1, false}, {"", "", 0, true},        {"A", "", 0, false},     {"AA", "A", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d().inclus(search, c.word, c.letters, 0, c.flag), c.expected)
            << c.word << " / " << c.letters << " flag " << c.flag;
}

TEST_F(Predicates, ContientAndContientPas) {
    EXPECT_TRUE(d().contient(search, "MAISON", "OZN", 2, 0));
    EXPECT_FALSE(d().contient(search, "MAISON", "OZN", 3, 0));
    EXPECT_TRUE(d().contient(search, "MAISON", "MSN", 3, 1));
    EXPECT_FALSE(d().contient(search, "MAISON", "NSM", 2, 1));
    EXPECT_TRUE(d().contient(search, "MAISON", "NSM", 1, 1));
    EXPECT_FALSE(d().contient(search, "MAISON", "AA", 2, 0));  // each letter of the word once
    EXPECT_FALSE(d().contientpas(search, "ANANAS", "N", 1, 0));
    EXPECT_TRUE(d().contientpas(search, "ANANAS", "N", 2, 0));
    EXPECT_TRUE(d().contientpas(search, "MAISON", "XYZ", 0, 0));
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
    ItemTable items;
    EXPECT_EQ(dico::SetItemLex("T,EAU CHA", items), 3);
    EXPECT_STREQ(items[0], "CHA");
    EXPECT_EQ(items[3], nullptr);
    EXPECT_TRUE(dico::call_lexique("CHATEAU", items));
    EXPECT_TRUE(dico::call_lexique("CHAT", items));
    EXPECT_FALSE(dico::call_lexique("CHATO", items));
    EXPECT_FALSE(dico::call_lexique("", items));
    // The predicate splits its own value when the search brings no table.
    EXPECT_TRUE(d().lexique(search, "CHATEAU", "T,EAU CHA", 0, 0));
    EXPECT_FALSE(d().lexique(search, "CHATO", "T,EAU CHA", 0, 0));
    search.items = &items;
    EXPECT_TRUE(d().lexique(search, "CHAT", "", 0, 0));
}

TEST_F(Predicates, MaskEndsAndRuns) {
    struct Case {
        const char* word;
        const char* mask;
        bool expected;
    } cases[] = {
        {"A", "A**", true},
        {"A", "A*B", false},
        {"A", "A*?", false},
        {"AB", "A*B", true},
        {"AB", "A?", true},
        {"ABC", "A?", false},
        {"A", "A?", false},
        {"ABCB", "*B", true},
        {"ABC", "+", true},
        {"", "*", true},
        {"", "+", false},
        {"ETEHE", "*E*E*E*", true},
        {"EE", "*E*E*E*", false},
        {"BAAB", "+A+A+", false},
        {"AAAAA", "+A+A+", true},
        {"AB", "?27B", true},
        {"SAMBOC", "*A*B*C*", true},
        {"CBA", "*A*B*C*", false},
        {"AXA", "A*A", false},  // runs take letters of the
                                // joker's alphabet only: no X
                                // here
        {"AXA", "A?A", false},
        {"AXA", "AXA", true},
    };
    for (const Case& c : cases) EXPECT_EQ(mask(c.word, c.mask, 0), c.expected) << c.word << " / " << c.mask;
}

TEST_F(Predicates, JokerBindingsAndSlotZero) {
    EXPECT_TRUE(mask("BA", "??1", 2));
    EXPECT_FALSE(mask("AA", "??1", 2));  // slot 0 holds A
    EXPECT_TRUE(mask("AA", "?1?", 2));   // a plain "?" checks nothing
    Rset->RazJoker1();
    EXPECT_TRUE(d().saufmasque(search, "XYZ", "?1N?1", 0, 1));
    EXPECT_EQ(Rset->jokers[1], 0);
    EXPECT_FALSE(d().saufmasque(search, "ANA", "?1N?1", 0, 1));
    EXPECT_EQ(Rset->jokers[1], 'A');  // a match keeps its bindings
}

// Plain masks are regular expressions: "?" is ".", "*" is ".*", "+" is ".+".
// Long enough to reach the matcher's memory of failed places.
TEST_F(Predicates, PlainMasksAgreeWithRegularExpressions) {
    std::mt19937 random(11);
    const std::string symbols = "AB?*+";
    for (int round = 0; round < 3000; ++round) {
        std::string m, re, w;
        for (std::size_t i = 0, n = 1 + random() % 10; i < n; ++i) {
            char s = symbols[random() % symbols.size()];
            m += s;
            re += s == '?' ? "." : s == '*' ? ".*" : s == '+' ? ".+" : std::string(1, s);
        }
        for (std::size_t i = 0, n = random() % 16; i < n; ++i) w += "AB"[random() % 2];
        std::uint8_t jokers[27] = {};
        EXPECT_EQ(matchMask(*Rset, w.c_str(), m.c_str(), jokers, 0, false), std::regex_match(w, std::regex(re)))
            << w << " / " << m;
    }
}

// Without the memo of failed places this would try about 10^13 runs.
TEST_F(Predicates, ManyStarsStayFast) {
    std::string word(90, 'E');
    EXPECT_FALSE(mask(word.c_str(), "*E*E*E*E*E*E*E*E*E*E*E*X", 0));
    EXPECT_FALSE(mask(word.c_str(), "*E*E*E*E*E*E*E*E*E*E*E*X", 1));
    word += 'X';
    EXPECT_TRUE(mask(word.c_str(), "*E*E*E*E*E*E*E*E*E*E*E*X", 0));
}

// The mask rules read plainly: every run length from the shortest, nothing
// remembered, stars one by one. The reference for the matcher's shortcuts.
class ReferenceMatch {
public:
    explicit ReferenceMatch(int mode_) : mode(mode_) {}

    bool match(const char* w, const char* m, std::uint8_t* jokers) {
        for (; *m != 0; ++w) {
            if (*w == 0) return wordEnded(w, m, jokers);
            char symbol = *m;
            if (symbol != '?' && symbol != '*' && symbol != '+') {
                if (*w != symbol) return false;
                ++m;
                continue;
            }
            int n = 0;
            m = dico::set_slot(m + 1, n);
            if (symbol == '?') {
                if (!joker(*w, n, jokers)) return false;
                continue;
            }
            for (std::size_t len = symbol == '+' ? 1 : 0; len <= std::strlen(w); ++len) {
                std::uint8_t copy[ResultSet::kSlots];
                std::memcpy(copy, jokers, sizeof copy);
                if (match(w + len, m, copy)) {
                    std::memcpy(jokers, copy, sizeof copy);
                    (symbol == '*' ? stars : pluses)[std::size_t(n)] = std::string(w, len);
                    return true;
                }
            }
            return false;
        }
        return *w == 0;
    }

    std::array<std::string, ResultSet::kSlots> stars, pluses;  // last capture of each slot

private:
    bool wordEnded(const char* end, const char* m, std::uint8_t* jokers) {
        if (*m != '*') return false;
        int n = 0;
        const char* rest = dico::set_slot(m + 1, n);
        if (*rest != 0) return match(end, rest, jokers);
        stars[std::size_t(n)].clear();
        return true;
    }

    bool joker(char c, int n, std::uint8_t* jokers) const {
        auto b = static_cast<std::uint8_t>(c);
        if (n == 0) {
            if (jokers[0] == 0) jokers[0] = b;
            return true;
        }
        if (jokers[n] != 0 && mode != 0 && jokers[n] != b) return false;
        for (int k = 0; mode == 2 && k < ResultSet::kSlots; ++k)
            if (k != n && jokers[k] == b) return false;
        if (jokers[n] == 0) jokers[n] = b;
        return true;
    }

    int mode;
};

// Random masks with numbered jokers, repeated stars and many runs, on words
// long enough for the matcher to start remembering failures (and, past 128
// letters, to remember them with their places in a set): the answer, the
// joker bytes and the captures are those of the plain reading.
TEST_F(Predicates, MatcherAgreesWithThePlainReading) {
    std::mt19937 random(5);
    const char* items[] = {"A", "B", "?", "?1", "?2", "?1", "*", "*", "*1", "+", "+2", "**"};
    struct Sizes {
        int rounds;
        std::size_t maxItems, minWord, maxWord;
    } sizes[] = {{4000, 9, 0, 14}, {150, 4, 120, 140}};
    for (const Sizes& size : sizes)
        for (int round = 0; round < size.rounds; ++round) {
            std::string m, w;
            for (std::size_t i = 0, n = 1 + random() % size.maxItems; i < n; ++i)
                m += items[random() % std::size(items)];
            std::size_t length = size.minWord + random() % (size.maxWord - size.minWord + 1);
            for (std::size_t i = 0; i < length; ++i) w += "ABC"[random() % 3];
            int mode = int(random() % 3);
            Rset->Init(Dico);
            std::uint8_t got[ResultSet::kSlots] = {}, expected[ResultSet::kSlots] = {};
            ReferenceMatch reference(mode);
            bool matched = matchMask(*Rset, w.c_str(), m.c_str(), got, mode, true);
            ASSERT_EQ(matched, reference.match(w.c_str(), m.c_str(), expected)) << w << " / " << m << " rule " << mode;
            if (!matched) continue;
            EXPECT_EQ(std::memcmp(got, expected, sizeof got), 0) << w << " / " << m << " rule " << mode;
            for (int n = 0; n < 3; ++n) {
                EXPECT_EQ(*Rset->GetSlot2(n), reference.stars[std::size_t(n)]) << w << " / " << m << " star " << n;
                EXPECT_EQ(*Rset->GetSlot3(n), reference.pluses[std::size_t(n)]) << w << " / " << m << " plus " << n;
            }
        }
}

// Masks whose plain reading tries every way of cutting the word among many
// runs (C(30, 10), some 3.10^7, for the first): under every joker rule the
// matcher's tries stay within a few per (mask place, word place, run length).
TEST(MaskWork, JokerRulesStayPolynomial) {
    const std::string word = "ABCDEFGHIJKLMNOPQRST";  // no letter twice: "?1?1" matches under rule 0 only
    const JokerAlphabets all(std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    struct Case {
        const char* mask;
        int mode;
        bool matches;
    } cases[] = {
        {"**********?1?1", 1, false},
        {"**********?1?1", 2, false},
        {"*?*?*?*?*?*?1?1", 0, true},
        {"*?*?*?*?*?*?1?1", 1, false},
        {"*?*?*?*?*?*?1?1", 2, false},
        {"*1*2*1*2*1*2*1*2?1?1", 1, false},
        {"*1*2*1*2*1*2*1*2?1?1", 2, false},
        {"*E*E*E*E*E*?1?1", 2, false},
        {"+22*************??3?4?5+?6?7?0Z", 2, false},
        {"+?1+?2+?3+?4+?5+?6+?1", 2, false},
        {"*?1*?2*?3*?4*?5*?6*?1?1", 1, false},
    };
    // Places of the mask times places of the word times run lengths, times
    // the letters a plain "?" may have bound under rule 2.
    for (const Case& c : cases) {
        std::uint8_t jokers[ResultSet::kSlots] = {};
        std::uint64_t tries = 0;
        EXPECT_EQ(matchMask(all, word.c_str(), c.mask, jokers, c.mode, &tries), c.matches)
            << c.mask << " rule " << c.mode;
        std::uint64_t places = std::strlen(c.mask) * (word.size() + 1) * (word.size() + 1);
        EXPECT_LE(tries, places * word.size()) << c.mask << " rule " << c.mode;
    }
}

TEST_F(Predicates, MotRebuildsFromCaptures) {
    ASSERT_TRUE(mask("CHATEAU", "CHA*1", 0));
    EXPECT_EQ(*Rset->GetSlot2(1), "TEAU");
    EXPECT_FALSE(d().mot(search, "X", "*1", 0, 0));
    Rset->SetSlot2(1, "EAU");
    EXPECT_TRUE(d().mot(search, "X", "*1", 0, 0));
    EXPECT_TRUE(d().mot(search, "X", "CHAT*1", 0, 0));
    EXPECT_FALSE(d().saufmot(search, "X", "CHAT*1", 0, 0));
    Rset->jokers[2] = 'N';
    EXPECT_TRUE(d().mot(search, "X", "A?2E", 0, 0));
    Rset->jokers[2] = 0;
    EXPECT_TRUE(d().mot(search, "X", "A?2", 0, 0));  // unbound: nothing added
    std::string longPattern(120, 'A');
    EXPECT_FALSE(d().mot(search, "X", longPattern.c_str(), 0, 0));
}

TEST_F(Predicates, ValuesLengthsOrderAndJoker) {
    EXPECT_EQ(dico::valmot("MAISON", engine.options.letterValues), 2 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(dico::valmot("A-B", engine.options.letterValues), 1 + 3);
    EXPECT_EQ(dico::valmot("MAISON", nullptr), 0);
    EXPECT_TRUE(d().valmin(search, "MAISON", "", 7, 0));
    EXPECT_FALSE(d().valmin(search, "MAISON", "", 8, 0));
    EXPECT_TRUE(d().valmax(search, "MAISON", "", 7, 0));
    EXPECT_TRUE(d().lgmin(search, "MAISON", "", 6, 0));
    EXPECT_FALSE(d().lgmax(search, "MAISON", "", 5, 0));
    EXPECT_TRUE(d().avant(search, "MAIS", "MAISON", 0, 0));
    EXPECT_FALSE(d().avant(search, "MAISON", "MAISON", 0, 0));
    EXPECT_TRUE(d().apres(search, "MAISON", "MAISON", 0, 0));
    EXPECT_TRUE(d().apres(search, "\xC9T\xC9", "Z", 0, 0));  // byte order: accented letters last
    EXPECT_TRUE(d().joker(search, "X", "RT", 5, 0));
    EXPECT_STREQ(Rset->alphabets[5].data(), "RT");
    EXPECT_TRUE(d().joker(search, "X", "RT", 27, 0));  // out of range: nothing changes
}

TEST_F(Predicates, TextHelpers) {
    int n = -1;
    EXPECT_STREQ(dico::set_slot("12X", n), "X");
    EXPECT_EQ(n, 12);
    EXPECT_STREQ(dico::set_slot("27", n), "");
    EXPECT_EQ(n, 0);
    EXPECT_STREQ(dico::set_slot("99999999999999999999A", n), "A");
    EXPECT_EQ(n, 0);
    dico::set_slot("", n);
    EXPECT_EQ(n, 0);

    char letters[] = "S?A?E";
    EXPECT_EQ(dico::NormeSet(letters), 2);
    EXPECT_STREQ(letters, "AES");
    char accented[] = "E\xC9??";  // E, E acute (a negative byte sorts first), two jokers
    EXPECT_EQ(dico::NormeSet(accented), 2);
    EXPECT_STREQ(accented,
                 "\xC9"
                 "E");

    EXPECT_EQ(dico::difference("ABC", "ABC"), 0);
    EXPECT_EQ(dico::difference("ABC", "AXCDE"), 1 + 2);
    EXPECT_EQ(dico::difference("", "AB"), 2);
}

TEST_F(Predicates, ItemTableLimits) {
    ItemTable items;
    EXPECT_EQ(dico::SetItemLex("B;A.C-D\r\nE  F", items), 6);
    EXPECT_STREQ(items[0], "A");
    EXPECT_STREQ(items[5], "F");
    std::string many;
    for (int i = 0; i < 300; ++i) {
        many += 'X';
        many += std::to_string(i);
        many += ',';
    }
    EXPECT_EQ(dico::SetItemLex(many.c_str(), items), 255);
    EXPECT_EQ(items[255], nullptr);
    std::string far(1996, ',');
    far += "ABC DEF";  // ABC starts inside the first 2000 characters, DEF beyond
    EXPECT_EQ(dico::SetItemLex(far.c_str(), items), 1);
    EXPECT_STREQ(items[0], "ABC");
    EXPECT_EQ(dico::SetItemLex("", items), 0);
    EXPECT_FALSE(dico::call_lexique("A", items));
}

}  // namespace

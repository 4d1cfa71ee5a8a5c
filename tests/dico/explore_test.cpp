// The single-filter walk through the facade's Explore: continuation, length
// window, return codes, upper-casing, and the walk's shortcuts checked against
// the plain predicates word by word on a generated and on the default dictionary.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "globals.h"
#include "support/test_support.h"
#include "zav_host.h"

namespace {

struct Query {
    int filter;
    std::string value;
    int argument = 0;
    int flag = 0;
    int minLen = 0;
    int maxLen = 99;
};

std::string describe(const Query& q) {
    return "filter " + std::to_string(q.filter) + " value \"" + q.value + "\" argument " + std::to_string(q.argument) +
           " flag " + std::to_string(q.flag);
}

// Every result of a query, page after page through the continuation word.
std::vector<std::string> exploreAll(test::Engine& e, const Query& q) {
    std::vector<std::string> all;
    char cont[100] = {};
    do {
        std::string value = q.value;
        EXPECT_EQ(e->Explore(value.data(), q.minLen, q.maxLen, q.filter, cont, q.flag, q.argument), 0);
        auto page = e.results(0);
        all.insert(all.end(), page.begin(), page.end());
    } while (cont[0] != 0);
    return all;
}

// The plain walk without shortcuts: each word, joker bytes cleared, tested
// by the predicate itself.
std::vector<std::string> bruteForce(const Query& q) {
    Rset->Init(Dico);
    std::string value = q.value;
    if (q.filter == 1 && q.flag == 2) std::reverse(value.begin(), value.end());
    Filter f = dico::filters[std::size_t(q.filter)];
    SearchContext search{*Rset, zavhost::defaultLetterValues().data()};
    std::vector<std::string> out;
    for (const cell* c = Dico->first(); c != nullptr; c = c->next) {
        Rset->RazJoker1();
        if (c->len >= q.minLen && c->len <= q.maxLen &&
            (Dico->*f)(search, c->word(), value.c_str(), q.argument, q.flag))
            out.emplace_back(c->word());
    }
    return out;
}

// Queries that reach every shortcut of the walk and the cases around them:
// letter counts of 4 and more, jokers, ordered forms, fixed mask letters.
const Query kQueries[] = {
    {1, "TRESSAIENT"},
    {1, "EEEEESSRT"},
    {1, "AEINRST??"},
    {1, "EINTUROES", 0, 1},
    {1, "EINTUROES", 0, 2},
    {1, "NRT?", 0, 1},
    {2, "OZN", 2},
    {2, "AEIOU", 4},
    {2, "EEE", 3},
    {2, "SNT", 3, 1},
    {2, "AAAAEEEEE", 5},
    {2, "EEEESSSS", 6, 1},
    {3, "AEIOU", 0},
    {3, "AE", 4},
    {3, "EST", 2},
    {4, "?A?S?N"},
    {4, "*TION"},
    {4, "RE*S"},
    {4, "+1ER+1"},
    {4, "?1?2?1", 0, 1},
    {4, "?1?2?2?1", 0, 2},
    {4, "A*E*", 0, 0, 3, 6},
    {4, "S?"},
    {4, "*E*E*E*"},
    {4, "*E*E*E*E*E*E*X"},
    {4, "?1*E*?1", 0, 1},
    {4, "+1E*1S", 0, 2},
    {5, "*E*"},
    {5, "?1?1*", 0, 1},
    {5, "*A*A*"},
    {6, "CHA,T,EAU,RE,S,ON,TRE"},
    {7, "", 20},
    {8, "", 5},
    {9, "", 12},
    {10, "", 3},
    {11, "ARBRE"},
    {12, "ARBRE"},
    {13, "RST", 1},
    {14, "BAN"},
    {15, "TRI"},
    {0, "", 0, 0, 4, 4},
};

void compareAll(test::Engine& e) {
    for (const Query& q : kQueries) {
        auto walked = exploreAll(e, q);
        EXPECT_EQ(walked, bruteForce(q)) << describe(q);
    }
}

// Words over a small alphabet, so that long letter runs and mask hits are common.
std::vector<std::string> generatedWords() {
    std::mt19937 random(7);
    const std::string letters = "AEINORSTUBCH";
    std::set<std::string> words;
    while (words.size() < 6000) {
        std::size_t len = 1 + random() % 11;
        std::string w;
        for (std::size_t i = 0; i < len; ++i) w += letters[random() % (i % 3 == 0 ? 4 : letters.size())];
        words.insert(w);
    }
    for (const char* w : {"ARBRE", "CHATEAU", "EEEEESSRT", "SERTIE", "ENTURE", "NATION", "RESSASSES"}) words.insert(w);
    return {words.begin(), words.end()};
}

TEST(Explore, ShortcutsGiveThePredicatesAnswersOnGeneratedWords) {
    test::Engine e(generatedWords(), 500);
    compareAll(e);
}

TEST(Explore, ShortcutsGiveThePredicatesAnswersOnTheDefaultDictionary) {
    std::string path = test::defaultDico();
    if (path.empty()) GTEST_SKIP() << "dictionnaire par défaut absent";
    test::Engine e({});
    ASSERT_EQ(e->BuildDico(path.c_str(), false), 0);
    compareAll(e);
}

class SmallDico : public ::testing::Test {
protected:
    SmallDico() : e({"AIMONS", "MAIS", "MAISON", "MAISONS", "MAL", "SERTIE", "SON", "TRAINE"}, 3) {}
    int explore(std::string value, int filter, char* cont, int flag = 0, int argument = 0, int minLen = 1,
                int maxLen = 99) {
        return e->Explore(value.data(), minLen, maxLen, filter, cont, flag, argument);
    }
    test::Engine e;
};

TEST_F(SmallDico, ContinuesStrictlyAfterTheContinuationWord) {
    char cont[100] = "MAISON";
    ASSERT_EQ(explore("", 0, cont), 0);
    EXPECT_EQ(e.results(), (std::vector<std::string>{"MAISONS", "MAL", "SERTIE"}));
    EXPECT_STREQ(cont, "SERTIE");
    ASSERT_EQ(explore("", 0, cont), 0);
    EXPECT_EQ(e.results(), (std::vector<std::string>{"SON", "TRAINE"}));
    EXPECT_STREQ(cont, "");
    std::strcpy(cont, "MAISN");  // not a word: starts at the next one
    ASSERT_EQ(explore("", 0, cont), 0);
    EXPECT_EQ(e.results().front(), "MAISON");
}

TEST_F(SmallDico, ReturnCodes) {
    char cont[100] = {};
    ASSERT_EQ(explore("MAISON", 1, cont), 0);
    auto before = e.results();
    EXPECT_EQ(explore("", 16, cont), -1);
    EXPECT_EQ(explore("", -1, cont), -1);
    EXPECT_EQ(e.results(), before);
    EXPECT_EQ(explore("SON", 15, cont), 0);
    EXPECT_EQ(e.results(), (std::vector<std::string>{"SON", "TRAINE"}));
}

TEST(ExploreEmpty, NoDictionary) {
    test::Engine empty({});
    std::string v = "A";
    char cont[100] = {};
    EXPECT_EQ(empty->Explore(v.data(), 1, 99, 1, cont, 0, 0), -2);
}

TEST_F(SmallDico, UpperCasesValueAndContinuationWord) {
    char cont[100] = "ma\xEFs";        // CP1252 "maïs"
    std::string value = "maison\xE9";  // CP1252 "maisoné"
    ASSERT_EQ(e->Explore(value.data(), 1, 99, 1, cont, 0, 0), 0);
    EXPECT_EQ(value, "MAISONE");
    EXPECT_EQ(e.results(), (std::vector<std::string>{"MAISON", "SON"}));
}

TEST_F(SmallDico, OrderedInclusBothWays) {
    char cont[100] = {};
    ASSERT_EQ(explore("EINTUROES", 1, cont, 2), 0);
    EXPECT_EQ(e.results(), (std::vector<std::string>{"SERTIE", "SON"}));
    ASSERT_EQ(explore("AIMONS", 1, cont, 1, 0, 6, 6), 0);
    EXPECT_EQ(e.results(), (std::vector<std::string>{"AIMONS"}));
}

// The letter values the host sets last are those of the value filters and of
// the value orders of the next search; the dictionary keeps none of its own.
TEST_F(SmallDico, LetterValuesComeFromTheOptions) {
    static const std::int32_t ones[26] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    static const std::int32_t onlyM[26] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    struct Case {
        const std::int32_t* values;
        int filter, argument;
        std::vector<std::string> byValue;  // in descending value order
    } cases[] = {
        {ones, 7, 6, {"MAISONS", "MAISON", "AIMONS"}},  // the first three in the list (capacity 3)
        {onlyM, 7, 5, {"MAISON", "MAIS", "AIMONS"}},    // equal values: descending words
        {ones, 8, 3, {"SON", "MAL"}},
    };
    for (const Case& c : cases) {
        ZavParmlist options = e.options;
        options.letterValues = c.values;
        e->SetOptions(&options);
        char cont[100] = {};
        ASSERT_EQ(explore("", c.filter, cont, 0, c.argument), 0);
        EXPECT_EQ(e.results(8), c.byValue) << "filter " << c.filter << " argument " << c.argument;
    }
}

TEST_F(SmallDico, JokerFilterSetsTheAlphabetForTheWalk) {
    char cont[100] = {};
    ASSERT_EQ(explore("RT", 13, cont, 0, 1, 1, 3), 0);
    EXPECT_EQ(e.results(), (std::vector<std::string>{"MAL", "SON"}));
    EXPECT_STREQ(Rset->alphabets[1].data(), "RT");
}

}  // namespace

// The expert search through the facade: the logic text and its 127-character
// buffer, what a logic may hold, empty slots, filter values with a count, and
// results equal to the intersections and unions of single-filter searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Words = std::vector<std::string>;

// The dictionary every test here loads except the last, kept sorted so that the sorted result
// lists compare directly with subsets of it.
const Words kWords = {"CHAT", "CHATS", "CHIEN", "CHIENNE", "CHIENS", "NICHE", "NICHES", "RAT", "RATS", "RIEN", "TRAC"};

// The six slots of one Expert call: slot n in the logic text names values[n-1] and filters[n-1].
struct Request {
    std::array<std::string, 6> values;
    // Every slot starts at -1, the empty value, so a test fills only the slots it needs and the
    // rest count true.
    std::array<int, 6> filters{-1, -1, -1, -1, -1, -1};
    int minLen = 1, maxLen = 99;
};

// Runs Expert; the answer and the words found, sorted.
std::pair<int, Words> runExpert(test::Engine& e, const Request& r, std::string logic) {
    // The values are copied so that Expert gets writable char pointers while the Request stays
    // const; the copies must outlive the call.
    std::array<std::string, 6> values = r.values;
    char* pointers[6];
    for (std::size_t i = 0; i < 6; ++i) pointers[i] = values[i].data();
    // An empty word starts the search at the beginning of the dictionary;
    // ContinuesAfterTheWordGiven shows that a word here makes it start after that word.
    char word[100] = "";
    int answer = e->Expert(r.minLen, r.maxLen, word, pointers, r.filters.data(), logic.data());
    Words found = e.results();
    // Sorted so the result compares with the sorted expected lists and with the outputs of both
    // and either.
    std::sort(found.begin(), found.end());
    return {answer, found};
}

// Runs one search with a single filter to build the expected results of the combinations; argument
// becomes Explore's last parameter.
Words explore(test::Engine& e, std::string value, int filter, int minLen, int maxLen, int argument = 0) {
    char word[100] = "";
    EXPECT_EQ(e->Explore(value.data(), minLen, maxLen, filter, word, 0, argument), 0);
    Words found = e.results();
    std::sort(found.begin(), found.end());
    return found;
}

// std::set_intersection needs both inputs sorted, as explore and runExpert return them.
Words both(const Words& a, const Words& b) {
    Words out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

Words either(const Words& a, const Words& b) {
    Words out;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// 111 blanks plus the six characters of "1 ou 2" make 117, which compiles to slot 1 or slot 2; one
// more blank makes 118, and the answer is -1 with no results.
TEST(Expert, LogicOfUpTo117CharactersIsUsedWhole) {
    test::Engine e(kWords);
    Request r;
    r.values[0] = "CHIENS";
    r.filters[0] = 1;  // inclus
    r.values[1] = "RAT*";
    r.filters[1] = 4;  // masque
    // Blanks first: the end of the text is what the 127-character buffer loses.
    auto [answer, found] = runExpert(e, r, std::string(111, ' ') + "1 ou 2");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(found, (Words{"CHIEN", "CHIENS", "NICHE", "NICHES", "RAT", "RATS"}));
    auto [cut, none] = runExpert(e, r, std::string(112, ' ') + "1 ou 2");
    EXPECT_EQ(cut, -1);
    EXPECT_TRUE(none.empty());
}

// Slots 0 and 7 and the empty slots 2 and 3 all count true, so "1 et 7" keeps slot 1's words,
// while "7" or "1 ou 2" keeps every word.
TEST(Expert, SlotSevenAndEmptySlotsCountTrue) {
    test::Engine e(kWords);
    Request r;
    r.values[0] = "CH*";
    r.filters[0] = 4;
    r.values[1] = "ignored";
    r.filters[1] = 16;  // above 15: empty
    r.filters[2] = -1;  // what the desktop program passes for an empty slot
    const Words chWords = {"CHAT", "CHATS", "CHIEN", "CHIENNE", "CHIENS"};
    struct Case {
        const char* logic;
        Words expected;
    } cases[] = {
        {"1 et 7", chWords}, {"1 et 2", chWords}, {"1 et 3", chWords}, {"7", kWords},
        {"1 ou 2", kWords},  {"1 et 0", chWords}, {"3 ou 1", kWords},
    };
    for (const Case& c : cases) {
        auto [answer, found] = runExpert(e, r, c.logic);
        EXPECT_EQ(answer, 0) << c.logic;
        EXPECT_EQ(found, c.expected) << c.logic;
    }
}

TEST(Expert, LogicThatDoesNotCompileAnswersMinusOneWithResultsCleared) {
    test::Engine e(kWords);
    Request r;
    r.values[0] = "CH*";
    r.filters[0] = 4;
    const char* bad[] = {
        "(1 et 2", "1 et 2)", "1 et", "",       "1 2",   "1 et x", "1 + 2",  "1 et \"a\"",
        "1.5",     "-1",      "!1",   "1 == 1", "1 & 2", "x = 1",  "(1, 2)", "1 ou Max(2, 3)",
    };
    for (const char* logic : bad) {
        // A good logic first fills the results with the five CH words, so empty results after a
        // bad logic show they were cleared, not merely left unfilled.
        ASSERT_EQ(runExpert(e, r, "1").second.size(), 5u);
        auto [answer, found] = runExpert(e, r, logic);
        EXPECT_EQ(answer, -1) << logic;
        EXPECT_TRUE(found.empty()) << logic;
    }
}

// A comma and a number add a count: CHNS,3 keeps words with at least three of C, H, N and S, and
// AEIOU,1 under contientpas keeps words with at most one of those letters.
TEST(Expert, FilterValuesWithACount) {
    test::Engine e(kWords);
    struct Case {
        int filter;
        const char* value;
        Words expected;
    } cases[] = {
        {2, "chn", {"CHIEN", "CHIENNE", "CHIENS", "NICHE", "NICHES"}},              // contient all three
        {2, "CHNS,3", {"CHATS", "CHIEN", "CHIENNE", "CHIENS", "NICHE", "NICHES"}},  // three of the four
        {3, "AEIOU", {}},                                                           // contientpas: none at all
        {3, "AEIOU,1", {"CHAT", "CHATS", "RAT", "RATS", "TRAC"}},                   // at most one
        {9, "6", {"CHIENNE", "CHIENS", "NICHES"}},                                  // lgmin
        {10, "3", {"RAT"}},                                                         // lgmax
    };
    for (const Case& c : cases) {
        Request r;
        r.values[0] = c.value;
        r.filters[0] = c.filter;
        auto [answer, found] = runExpert(e, r, "1");
        EXPECT_EQ(answer, 0) << c.value;
        EXPECT_EQ(found, c.expected) << c.filter << " " << c.value;
    }
}

// A `mot` slot after a mask slot sees the mask's captures on the same word.
TEST(Expert, SlotsAreTestedInOrderOnEachWord) {
    // *1 puts the whole word in capture 1, and *1S then asks for that word plus S: CHAT, CHIEN,
    // NICHE and RAT are kept because CHATS, CHIENS, NICHES and RATS are in kWords.
    test::Engine e(kWords);
    Request r;
    r.values[0] = "*1";
    r.filters[0] = 4;  // masque: the whole word in star capture 1
    r.values[1] = "*1S";
    r.filters[1] = 11;  // mot: the capture followed by S is a word
    auto [answer, found] = runExpert(e, r, "1 et 2");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(found, (Words{"CHAT", "CHIEN", "NICHE", "RAT"}));
}

TEST(Expert, ContinuesAfterTheWordGiven) {
    test::Engine e(kWords);
    Request r;
    r.values[0] = "CH*";
    r.filters[0] = 4;
    // Built by hand because runExpert always passes an empty word; here the lowercase chien places
    // the search after CHIEN, leaving CHIENNE and CHIENS.
    std::array<std::string, 6> values = r.values;
    char* pointers[6];
    for (std::size_t i = 0; i < 6; ++i) pointers[i] = values[i].data();
    char word[100] = "chien";
    char logic[] = "1";
    ASSERT_EQ(e->Expert(1, 99, word, pointers, r.filters.data(), logic), 0);
    EXPECT_EQ(e.results(), (Words{"CHIENNE", "CHIENS"}));
}

TEST(Expert, NothingLoadedAnswersMinusTwo) {
    test::Engine e({});
    Request r;
    EXPECT_EQ(runExpert(e, r, "1").first, -2);
}

// The combinations equal the set operations on single-filter searches.
TEST(Expert, EqualsSetOperationsOnTheDefaultDictionary) {
    std::string qor = test::defaultDico();
    if (qor.empty()) GTEST_SKIP() << "default dictionary not built";
    // The second argument bounds the result set; a million leaves room for the results of the
    // built dictionary.
    test::Engine e({}, 1'000'000);
    ASSERT_EQ(e->BuildDico(qor.c_str(), false), 0);
    const int minLen = 5, maxLen = 6;
    Request r;
    r.minLen = minLen;
    r.maxLen = maxLen;
    r.values = {"AEIRSTNL", "*E", "R", "", "", ""};
    // Slots 4 to 6 are empty, which is why "1 et 4" equals inclus and "3 et 7" equals contient.
    r.filters = {1, 4, 2, -1, -1, -1};
    const Words inclus = explore(e, "AEIRSTNL", 1, minLen, maxLen);
    const Words masque = explore(e, "*E", 4, minLen, maxLen);
    const Words contient = explore(e, "R", 2, minLen, maxLen, 1);
    // Without these checks, empty sets could make several cases pass trivially.
    ASSERT_FALSE(inclus.empty());
    ASSERT_FALSE(both(inclus, masque).empty());
    struct Case {
        const char* logic;
        Words expected;
    } cases[] = {
        {"1", inclus},
        {"2", masque},
        {"1 et 2", both(inclus, masque)},
        {"1 ou 2", either(inclus, masque)},
        {"(1 ou 2) et 3", both(either(inclus, masque), contient)},
        {"1 et (2 ou 3)", both(inclus, either(masque, contient))},
        {"1 et 2 et 3", both(both(inclus, masque), contient)},
        {"1 ou 2 ou 3", either(either(inclus, masque), contient)},
        {"1&&2||3", either(both(inclus, masque), contient)},
        {"3 et 7", contient},
        {"1 et 4", inclus},
    };
    // Each logic, written with et, ou, && or ||, must give exactly the set built from the single
    // searches; "1&&2||3" groups as (1 et 2) ou 3.
    for (const Case& c : cases) {
        auto [answer, found] = runExpert(e, r, c.logic);
        EXPECT_EQ(answer, 0) << c.logic;
        EXPECT_EQ(found, c.expected) << c.logic;
    }
}

}  // namespace

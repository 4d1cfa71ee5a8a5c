// Word ladders through the facade: change-one-letter ladders (doublets) and
// add-one-letter ladders (escalettres) on small dictionaries whose graphs are
// known, and shortest ladders on the default dictionary checked against a
// breadth-first search written here independently.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "dico/dico.h"
#include "globals.h"
#include "support/test_support.h"

namespace {

using Words = std::vector<std::string>;

std::set<std::string> asSet(const Words& w) { return {w.begin(), w.end()}; }

int differingPositions(const std::string& a, const std::string& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

std::string sortedLetters(std::string w) {
    std::sort(w.begin(), w.end());
    return w;
}

// Whether `longer` is an anagram of `shorter` plus one letter.
bool addsOneLetter(const std::string& shorter, const std::string& longer) {
    if (longer.size() != shorter.size() + 1) return false;
    std::string s = sortedLetters(shorter), l = sortedLetters(longer);
    return std::includes(l.begin(), l.end(), s.begin(), s.end());
}

// Change-one-letter graph: COLD to WARM takes four steps by several ways.
const Words kDoublets = {"BOLD", "BOLT", "CARD", "CAT",  "COLD", "COLT",  "CORD", "CORM",
                         "GOLD", "WARD", "WARM", "WORD", "WORM", "WORMS", "ZZZZ"};
// Add-one-letter graph from RAT: RATE and RATS only extend RAT, so they are no
// step; each five-letter word extends one of STAR, TARE and TEAR but not the others.
const Words kEscalettres = {"BAR",  "BARD",  "RAT",  "RATE",  "RATES", "RATS",
                            "STAR", "STARE", "TARE", "TARES", "TEAR",  "TEARS"};

class Doublets : public ::testing::Test {
protected:
    Doublets() : engine(kDoublets) {}
    int cible(std::string start, std::string target) { return engine->CarollCible(start.data(), target.data()); }
    int distance(std::string word, int d) {
        char cont[100] = {};
        return engine->CarollDistance(word.data(), d, cont);
    }
    test::Engine engine;
};

TEST_F(Doublets, ShortestLadderFromTargetBackToStart) {
    ASSERT_EQ(cible("cold", "warm"), 0);  // inputs are upper-cased
    Words ladder = engine.results();
    ASSERT_EQ(ladder.size(), 5u);
    EXPECT_EQ(ladder.front(), "WARM");
    EXPECT_EQ(ladder.back(), "COLD");
    for (std::size_t i = 1; i < ladder.size(); ++i)
        EXPECT_EQ(differingPositions(ladder[i - 1], ladder[i]), 1) << ladder[i - 1] << " -> " << ladder[i];
    // The visited marks are cleared after each search: the same search again gives the same ladder.
    ASSERT_EQ(cible("COLD", "WARM"), 0);
    EXPECT_EQ(engine.results(), ladder);
}

TEST_F(Doublets, EdgeCases) {
    struct Case {
        const char* start;
        const char* target;
        int code;
    } cases[] = {
        {"COLD", "COLD", 0},    // the start is visited before expansion: never met again
        {"COLD", "WORMS", -1},  // lengths differ
        {"CALD", "WARM", -1},   // unknown start
        {"COLD", "ZZZZ", 0},    // unreachable target
        {"COLD", "WXYZ", 0},    // target not in the dictionary
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cible(c.start, c.target), c.code) << c.start << " -> " << c.target;
        EXPECT_TRUE(engine.results().empty()) << c.start << " -> " << c.target;
    }
    EXPECT_EQ(distance("CALD", 1), -1);
}

TEST_F(Doublets, WordsAtDistance) {
    struct Case {
        int d;
        std::set<std::string> expected;
    } cases[] = {
        {1, {"BOLD", "COLT", "CORD", "GOLD"}},  // exactly the one-letter neighbours
        {2, {"BOLT", "CARD", "CORM", "WORD"}},  // BOLT is reached twice, delivered once
        {3, {"WARD", "WORM"}},
        {4, {"WARM"}},
        {5, {}},
        {0, {"WARM"}},  // the farthest words
        {-1, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(distance("COLD", c.d), 0) << c.d;
        Words got = engine.results();
        EXPECT_EQ(asSet(got), c.expected) << "distance " << c.d;
        EXPECT_EQ(got.size(), c.expected.size()) << "distance " << c.d;
    }
    ASSERT_EQ(distance("ZZZZ", 0), 0);
    EXPECT_TRUE(engine.results().empty());  // the start itself is never delivered
}

// A full set hands back its last word; the next call resumes after it, so
// that pages of any size, even one word, cover the level once.
TEST(DoubletsCapacity, PagesCoverTheLevelOnce) {
    for (unsigned capacity : {1u, 2u, 3u}) {
        test::Engine engine(kDoublets, capacity);
        std::multiset<std::string> seen;
        char cont[100] = "";
        for (int page = 0; page < 10; ++page) {
            char word[] = "COLD";
            ASSERT_EQ(engine->CarollDistance(word, 1, cont), 0);
            Words got = engine.results();
            seen.insert(got.begin(), got.end());
            if (cont[0] == 0) break;
            EXPECT_EQ(std::string(cont), got.back());
        }
        EXPECT_EQ(seen, (std::multiset<std::string>{"BOLD", "COLT", "CORD", "GOLD"})) << capacity;
    }
}

class Escalettres : public ::testing::Test {
protected:
    Escalettres() : engine(kEscalettres) {}
    int cible(std::string start, std::string target) { return engine->EchelleCible(start.data(), target.data()); }
    Words distance(std::string word, int d, std::string after = "", int* code = nullptr) {
        char cont[100] = {};
        after.copy(cont, 99);
        int r = engine->EchelleDistance(word.data(), d, cont);
        if (code != nullptr) *code = r;
        return engine.results();
    }
    test::Engine engine;
};

TEST_F(Escalettres, StepsAddOneLetterButNeverExtendTheWord) {
    EXPECT_EQ(asSet(distance("RAT", 1)), (std::set<std::string>{"STAR", "TARE", "TEAR"}));
    EXPECT_TRUE(distance("BAR", 1).empty());
    // Each word of the next level is an extension of some level-1 word but not
    // of all: it must be found through the others whatever the order.
    std::set<std::string> second = {"RATES", "STARE", "TARES", "TEARS"};
    EXPECT_EQ(asSet(distance("RAT", 2)), second);
    EXPECT_EQ(asSet(distance("RAT", 0)), second);
    EXPECT_TRUE(distance("RAT", 3).empty());
    int code = 0;
    EXPECT_TRUE(distance("TAR", 1, "", &code).empty());
    EXPECT_EQ(code, -1);
}

TEST_F(Escalettres, ContinuationResumesAfterItsWord) {
    Words all = distance("RAT", 1);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(distance("RAT", 1, all[0]), Words(all.begin() + 1, all.end()));
    EXPECT_TRUE(distance("RAT", 1, "ZZZ").empty());
}

TEST_F(Escalettres, Cible) {
    struct Case {
        const char* start;
        const char* target;
        int code;
        Words expected;
    } cases[] = {
        {"RAT", "TARE", 0, {"TARE", "RAT"}},
        {"RAT", "ETAR", 0, {"ETAR", "RAT"}},  // the target as typed, reached through an anagram
        {"BAR", "BARD", 0, {}},               // BARD only extends BAR
        {"RAT", "TRA", 0, {}},                // not longer than the start
        {"RAT", "XYZW", -1, {}},              // letters of the start missing from the target
        {"TAR", "TARE", -1, {}},              // unknown start
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cible(c.start, c.target), c.code) << c.start << " -> " << c.target;
        EXPECT_EQ(engine.results(), c.expected) << c.start << " -> " << c.target;
    }
    ASSERT_EQ(cible("RAT", "TEARS"), 0);
    Words got = engine.results();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got.front(), "TEARS");
    EXPECT_EQ(got.back(), "RAT");
    EXPECT_TRUE(addsOneLetter(got[2], got[1]) && addsOneLetter(got[1], got[0])) << got[1];
    EXPECT_NE(got[1].substr(0, 3), "RAT");
}

// ---- default dictionary ---------------------------------------------------------------

class DefaultLadders : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (test::defaultDico().empty()) return;
        engine = new test::Engine({});
        ASSERT_EQ((*engine)->BuildDico(test::defaultDico().c_str(), false), 0);
        for (const cell* c = Dico->first(); c != nullptr; c = c->next) words.emplace_back(c->word());
    }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
        words.clear();
    }
    void SetUp() override {
        if (engine == nullptr) GTEST_SKIP() << "default dictionary not built";
    }

    // Steps of a shortest change-one-letter ladder, -1 when there is none.
    static int bfsDoublets(const std::string& from, const std::string& to) {
        std::set<std::string> same;
        for (const auto& w : words)
            if (w.size() == from.size()) same.insert(w);
        std::map<std::string, int> dist{{from, 0}};
        std::queue<std::string> todo;
        todo.push(from);
        while (!todo.empty()) {
            std::string w = todo.front();
            todo.pop();
            if (w == to) return dist[w];
            for (std::size_t i = 0; i < w.size(); ++i)
                for (char x = 'A'; x <= 'Z'; ++x) {
                    std::string v = w;
                    v[i] = x;
                    if (same.count(v) != 0 && dist.emplace(v, dist[w] + 1).second) todo.push(v);
                }
        }
        return -1;
    }

    // Steps of a shortest add-one-letter ladder (never extending the word), -1 when none.
    static int bfsEscalettres(const std::string& from, const std::string& to) {
        std::multimap<std::string, std::string> byLetters;
        for (const auto& w : words)
            if (w.size() > from.size() && w.size() <= to.size()) byLetters.emplace(sortedLetters(w), w);
        std::map<std::string, int> dist{{from, 0}};
        std::queue<std::string> todo;
        todo.push(from);
        while (!todo.empty()) {
            std::string w = todo.front();
            todo.pop();
            for (char x = 'A'; x <= 'Z'; ++x) {
                auto [lo, hi] = byLetters.equal_range(sortedLetters(w + x));
                for (auto it = lo; it != hi; ++it) {
                    if (it->second.compare(0, w.size(), w) == 0) continue;
                    if (sortedLetters(it->second) == sortedLetters(to)) return dist[w] + 1;
                    if (dist.emplace(it->second, dist[w] + 1).second) todo.push(it->second);
                }
            }
        }
        return -1;
    }

    static bool isWord(const std::string& w) { return std::binary_search(words.begin(), words.end(), w); }

    static inline test::Engine* engine = nullptr;
    static inline Words words;
};

TEST_F(DefaultLadders, CarollCibleFindsAShortestLadder) {
    const std::pair<std::string, std::string> pairs[] = {
        {"CHAT", "LOUP"}, {"POMME", "POIRE"}, {"LIVRE", "TABLE"},
        {"MER", "SEL"},   {"PORTE", "VERRE"}, {"ROUGE", "BLEUE"},
    };
    for (auto [from, to] : pairs) {
        int expected = bfsDoublets(from, to);
        ASSERT_EQ((*engine)->CarollCible(from.data(), to.data()), 0) << from;
        Words ladder = engine->results();
        if (expected < 0) {
            EXPECT_TRUE(ladder.empty()) << from << " -> " << to;
            continue;
        }
        ASSERT_EQ(int(ladder.size()), expected + 1) << from << " -> " << to;
        EXPECT_EQ(ladder.front(), to);
        EXPECT_EQ(ladder.back(), from);
        for (std::size_t i = 0; i < ladder.size(); ++i) {
            EXPECT_TRUE(isWord(ladder[i])) << ladder[i];
            if (i > 0) {
                EXPECT_EQ(differingPositions(ladder[i - 1], ladder[i]), 1) << ladder[i - 1] << ladder[i];
            }
        }
    }
}

TEST_F(DefaultLadders, EchelleCibleFindsAShortestLadder) {
    const std::pair<std::string, std::string> pairs[] = {
        {"RAT", "TRAITES"},
        {"SEL", "LISERONS"},
        {"MER", "RAMEURS"},
        {"PAS", "PARASITE"},
    };
    for (auto [from, to] : pairs) {
        int expected = bfsEscalettres(from, to);
        ASSERT_EQ((*engine)->EchelleCible(from.data(), to.data()), 0) << from;
        Words ladder = engine->results();
        if (expected < 0) {
            EXPECT_TRUE(ladder.empty()) << from << " -> " << to;
            continue;
        }
        ASSERT_EQ(int(ladder.size()), expected + 1) << from << " -> " << to;
        EXPECT_EQ(ladder.front(), to);
        EXPECT_EQ(ladder.back(), from);
        for (std::size_t i = 1; i < ladder.size(); ++i) {
            EXPECT_TRUE(isWord(ladder[i])) << ladder[i];
            EXPECT_TRUE(addsOneLetter(ladder[i], ladder[i - 1])) << ladder[i] << " -> " << ladder[i - 1];
        }
    }
}

}  // namespace

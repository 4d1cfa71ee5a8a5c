// Boggle through the facade: grid padding, letters used once, "?" cells,
// scores by length, the continuation word and the path of one word; and, on
// the default dictionary, every word of a grid checked against a search
// written here independently.
#include "dico/boggle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dico/dico.h"
#include "globals.h"
#include "support/test_support.h"

namespace {

using Words = std::vector<std::string>;

Words sorted(Words w) {
    std::sort(w.begin(), w.end());
    return w;
}

// Points 1 to 15 by length, so that each length scores differently.
const std::int32_t kPoints[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

class BoggleSearch : public ::testing::Test {
protected:
    BoggleSearch()
        : engine(sorted({"A", "ABA", "ABC", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", "CHAS", "CHAT", "CHATS", "HAT",
                         "HATS", "TAS", "THAT", "ZOO"})) {
        engine.options.tabPoints = kPoints;
        engine->SetOptions(&engine.options);
    }
    // Words found in the grid, in dictionary order, and the total score.
    Words scan(int columns, int rows, std::string grid, int minLen = 1, int maxLen = 99, std::string after = "") {
        char cont[100] = {};
        after.copy(cont, 99);
        score = -1;
        code = engine->Boogle(&score, columns, rows, minLen, maxLen, grid.data(), cont);
        continuation = cont;
        return engine.results();
    }
    // The two path rows of one word.
    std::pair<std::string, std::string> path(int columns, int rows, std::string grid, std::string word) {
        char rows2[2 * Boogle::kPathRow];
        std::memset(rows2, 'x', sizeof rows2);
        rows2[Boogle::kPathRow - 1] = rows2[2 * Boogle::kPathRow - 1] = 0;
        code = engine->BoogleMot(columns, rows, 0, 0, grid.data(), word.data(), rows2);
        return {rows2, rows2 + Boogle::kPathRow};
    }

    test::Engine engine;
    int score = 0;
    int code = 0;
    std::string continuation;
};

TEST_F(BoggleSearch, GridsAndScores) {
    struct Case {
        const char* what;
        int columns, rows;
        const char* grid;
        Words expected;
        int score;
    } cases[] = {
        // Row 2 is "S" and three spaces: CHATS would need S next to T.
        {"padding", 4, 4, "chats", {"A", "CHAT", "HAT"}, 1 + 4 + 3},
        {"letter twice", 3, 2, "ABC", {"A", "ABC"}, 1 + 3},
        // One joker: TAS would need it for both A and S, THAT for A and the second T.
        {"one joker", 2, 2, "CH?T", {"A", "CHAT", "HAT"}, 1 + 4 + 3},
        {"two jokers", 2, 2, "?H?T", {"A", "CHAT", "HAT", "HATS", "TAS", "THAT"}, 1 + 4 + 3 + 4 + 3 + 4},
        {"16 letters", 4, 4, "ABCDHGFEIJKLPONM", {"A", "ABC", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP"}, 1 + 3 + 15 + 15},
        {"spaces inside", 2, 2, "C AT", {"A"}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan(c.columns, c.rows, c.grid), c.expected) << c.what;
        EXPECT_EQ(code, 0) << c.what;
        EXPECT_EQ(score, c.score) << c.what;
    }
}

TEST_F(BoggleSearch, LengthsContinuationAndFullSet) {
    const char* grid = "ABCDHGFEIJKLPONM";
    EXPECT_EQ(scan(4, 4, grid, 3, 15), (Words{"ABC", "ABCDEFGHIJKLMNO"}));
    EXPECT_EQ(scan(4, 4, grid, 1, 99, "ABC"), (Words{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP"}));
    EXPECT_EQ(score, 30);
    EXPECT_EQ(continuation, "");
}

// A full result set refuses further words, which are still scored.
TEST(BoggleFullSet, RefusedWordsStillScore) {
    test::Engine small(sorted({"ABC", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP"}), 1);
    small.options.tabPoints = kPoints;
    small->SetOptions(&small.options);
    char text[] = "ABCDHGFEIJKLPONM";
    char cont[100] = {};
    int total = 0;
    ASSERT_EQ(small->Boogle(&total, 4, 4, 1, 99, text, cont), 0);
    EXPECT_EQ(small.results(), Words{"ABC"});
    EXPECT_EQ(total, 3 + 15 + 15);
    EXPECT_STREQ(cont, "ABC");
}

TEST_F(BoggleSearch, RefusedGrids) {
    scan(1, 4, "ABCD");
    EXPECT_EQ(code, -2);
    scan(4, 1, "ABCD");
    EXPECT_EQ(code, -2);
    path(1, 3, "ABC", "ABC");
    EXPECT_EQ(code, -2);
}

// Letters beyond columns x rows are no longer dropped without a word: the
// grid is refused, the log says why, and trailing spaces are still welcome.
TEST_F(BoggleSearch, TextLongerThanTheGridIsRefused) {
    struct Case {
        int columns, rows;
        const char* grid;
        int code;
    } cases[] = {
        {4, 4, "ABCDHGFEIJKLPONMZ", -1},
        {2, 2, "CHATS", -1},
        {2, 2, "CHAT  ", 0},
        {2, 2, "CHAT S", -1},
        {2, 3, "CHAT", 0},
    };
    for (const Case& c : cases) {
        engine.recorder.logs.clear();
        scan(c.columns, c.rows, c.grid);
        EXPECT_EQ(code, c.code) << c.grid << " in " << c.columns << " x " << c.rows;
        path(c.columns, c.rows, c.grid, "CHAT");
        EXPECT_EQ(code, c.code) << c.grid << " in " << c.columns << " x " << c.rows;
        bool logged = !engine.recorder.logs.empty() && test::contains(engine.recorder.logs.back(), "trop de lettres");
        EXPECT_EQ(logged, c.code != 0) << c.grid;
    }
}

TEST(BoggleEmpty, NoDictionary) {
    test::Engine empty({});
    char grid[] = "ABCD", cont[100] = {};
    int total = 0;
    EXPECT_EQ(empty->Boogle(&total, 2, 2, 1, 99, grid, cont), -2);
}

TEST_F(BoggleSearch, PathFromTheLastLetterBack) {
    struct Case {
        int columns, rows;
        const char* grid;
        const char* word;
        std::string columnsRow, rowsRow;
    } cases[] = {
        {3, 3, "AXXXBXXXC", "ABC", "\3\2\1", "\3\2\1"},
        {3, 3, "aXXXbXXXc", "abc", "\3\2\1", "\3\2\1"},  // upper-cased
        {4, 2, "CHAT", "HAT", "\4\3\2", "\1\1\1"},
        {2, 2, "CH?T", "CHAT", "\2\1\2\1", "\2\2\1\1"},  // the joker at (0, 1) stands for A
        {2, 2, "?HAT", "CHAT", "\2\1\2\1", "\2\2\1\1"},  // a word may start on a joker
        {3, 2, "ABC", "ABA", "", ""},                    // A present once
        {3, 2, "ABC", "CAB", "", ""},                    // C and A are not adjacent
    };
    for (const Case& c : cases) {
        auto [cols, rows] = path(c.columns, c.rows, c.grid, c.word);
        EXPECT_EQ(code, 0) << c.word;
        EXPECT_EQ(cols, c.columnsRow) << c.word << " in " << c.grid;
        EXPECT_EQ(rows, c.rowsRow) << c.word << " in " << c.grid;
    }
}

// ---- default dictionary ---------------------------------------------------------------

// Whether a word can be traced in the grid, each cell used once, "?" for any letter.
struct Tracer {
    const std::string& grid;
    int columns, rows;
    std::vector<char> used = std::vector<char>(grid.size(), 0);

    bool from(int x, int y, const std::string& word, std::size_t i) {
        if (x < 0 || y < 0 || x >= columns || y >= rows) return false;
        std::size_t at = std::size_t(x + y * columns);
        if (used[at] != 0 || grid[at] == ' ' || (grid[at] != '?' && grid[at] != word[i])) return false;
        if (i + 1 == word.size()) return true;
        used[at] = 1;
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx)
            for (int dy = -1; dy <= 1 && !found; ++dy)
                if (dx != 0 || dy != 0) found = from(x + dx, y + dy, word, i + 1);
        used[at] = 0;
        return found;
    }
    bool traceable(const std::string& word) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                if (from(x, y, word, 0)) return true;
        return false;
    }
};

// Grids with areas of "?": on random words of a few letters, every word the
// search finds is one the plain tracer finds, and no other. The areas are
// small enough for the plain tracer.
TEST(BoggleJokers, AreasOfJokersGiveTheTracedWords) {
    std::mt19937 random(3);
    Words words;
    for (int i = 0; i < 3000; ++i) {
        std::string w;
        for (std::size_t k = 0, n = 2 + random() % 11; k < n; ++k) w += "AEST"[random() % 4];
        words.push_back(w);
    }
    words = sorted(words);
    words.erase(std::unique(words.begin(), words.end()), words.end());
    test::Engine engine(words, 100000);
    const struct {
        int columns, rows;
        const char* grid;
    } grids[] = {
        {4, 4, "??A?T??SE???????"}, {5, 3, "??? ??? ?EA?T?S"},  {3, 3, "?????????"},
        {6, 2, "A??S???T???E"},     {4, 4, "E?ST?A??TS??E?AT"},
    };
    for (const auto& g : grids) {
        std::string text = g.grid;
        Tracer tracer{text, g.columns, g.rows};
        Words expected;
        for (const auto& w : words)
            if (w.size() <= text.size() && tracer.traceable(w)) expected.push_back(w);
        std::vector<char> grid(text.begin(), text.end());
        grid.push_back(0);
        char cont[100] = {};
        int total = 0;
        ASSERT_EQ(engine->Boogle(&total, g.columns, g.rows, 1, 99, grid.data(), cont), 0);
        EXPECT_EQ(engine.results(), expected) << g.grid;
    }
}

// A word longer than an area of "?" has very many ways to fail there; the
// tracer sees early that the cells it can reach cannot hold the word. A long
// word that fits a large area is found without trying them all either.
TEST(BoggleJokers, TracesInJokerAreasStayShort) {
    test::Engine engine({"AB"});
    struct Case {
        int columns, rows;
        const char* grid;
        std::size_t length;
        bool found;
    } cases[] = {
        {7, 3, "??? ?????? ?????? ???", 9, true},
        {7, 3, "??? ?????? ?????? ???", 10, false},
        {9, 4, "????????????????????????????????????", 25, true},
        {9, 4, "????????????????????????????????????", 36, true},
        {9, 4, "??????????????????? ????????????????", 36, false},
        {6, 6, "???????A????????????????????????????", 30, true},
    };
    for (const Case& c : cases) {
        Boogle board(c.columns, c.rows, c.grid, *Dico);
        std::string word(c.length, 'A');
        EXPECT_EQ(board.trace(word.c_str(), nullptr), c.found) << c.grid << " " << c.length;
        EXPECT_LE(board.lastSteps(), 2000u) << c.grid << " " << c.length;
    }
}

TEST(BoggleDefault, EveryWordOfTheGrid) {
    if (test::defaultDico().empty()) GTEST_SKIP() << "default dictionary not built";
    test::Engine engine({}, 100000);
    ASSERT_EQ(engine->BuildDico(test::defaultDico().c_str(), false), 0);
    Words all;
    for (const cell* c = Dico->first(); c != nullptr; c = c->next) all.emplace_back(c->word());
    const struct {
        int columns, rows;
        const char* grid;
    } grids[] = {{4, 4, "ETRANSILOEUCPDMA"}, {5, 5, "SERTAPILONEUCRDMASTEBLION"}, {4, 4, "ERSTA?NIOLEUDCRS"}};
    for (const auto& g : grids) {
        Words expected;
        std::string text = g.grid;
        Tracer tracer{text, g.columns, g.rows};
        for (const auto& w : all)
            if (w.size() >= 3 && tracer.traceable(w)) expected.push_back(w);
        char grid[64], cont[100] = {};
        std::strcpy(grid, g.grid);
        int total = 0;
        ASSERT_EQ(engine->Boogle(&total, g.columns, g.rows, 3, 99, grid, cont), 0);
        Words got = engine.results();
        EXPECT_EQ(got, expected) << g.grid;
        EXPECT_GT(got.size(), 20u) << g.grid;
        int points = 0;
        for (const auto& w : got) points += engine.options.tabPoints[std::min<std::size_t>(w.size(), 15) - 1];
        EXPECT_EQ(total, points) << g.grid;
    }
}

}  // namespace

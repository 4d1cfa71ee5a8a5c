// The bounded result set: refusal when full and the continuation word, the
// eight orders with their tie rules, and the messages GetResult sends.
#include "dico/result_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dico/dico.h"
#include "globals.h"
#include "platform/engine_flags.h"
#include "support/test_support.h"

namespace {

class ResultSetTest : public ::testing::Test {
protected:
    ResultSetTest() : e({"A", "B"}) {}

    // Fills a set with the words in order and answers what GetResult sent.
    std::vector<std::string> sorted(const std::vector<std::string>& words, int order,
                                    const std::int32_t* values = nullptr) {
        ResultSet rs(100);
        rs.Init(Dico, values != nullptr ? values : e.options.letterValues);
        for (const auto& w : words) rs.AddWord(w);
        e.recorder.clear();
        rs.GetResult(sorts[std::size_t(order)]);
        return e.recorder.words();
    }

    test::Engine e;
};

TEST_F(ResultSetTest, RefusesTheWordAfterCapacityAndKeepsTheLastAccepted) {
    ResultSet rs(2000);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(rs.AddWord(std::string(1, 'W').append(std::to_string(i))), 0) << i;
    EXPECT_FALSE(rs.isFull());
    EXPECT_NE(rs.AddWord("EXTRA"), 0);
    EXPECT_TRUE(rs.isFull());
    EXPECT_STREQ(rs.getLastWord(), "W1999");
    EXPECT_EQ(rs.size(), 2000);
    rs.Clear();
    EXPECT_FALSE(rs.isFull());
    EXPECT_EQ(rs.AddWord("X"), 0);
}

// Each record keeps what its text adds to the one before: texts sharing
// starts of every length around the eight-byte steps of the comparison come
// back whole, and the last word follows the last text, or the last key when
// it differs from the text.
TEST_F(ResultSetTest, TextsSharingStartsComeBackWhole) {
    std::vector<std::string> texts = {
        "ABCDEFGHIJKLMNOPQRSTU",
        "ABCDEFGHIJKLMNOPQRSTU",
        "ABCDEFGHIJKLMNOPQ",
        "ABCDEFGHIJKLMNOPX",
        "ABCDEFGHX",
        "ABCDEFGY",
        "ABCDEFZ",
        "ABCDEFZ LONGER AFTER",
        "B",
        "",
        "BCDEFGHIJKLMNOPQRSTUVWXYZ BCDEFGHIJKLMNOPQRSTUVWXYZ",
        "BCDEFGHIJKLMNOPQRSTUVWXYZ BCDEFGHIJKLMNOPQRSTUVWXYA",
    };
    ResultSet rs(100);
    for (const std::string& t : texts) {
        ASSERT_EQ(rs.AddWord(t), 0) << t;
        EXPECT_EQ(std::string(rs.getLastWord()), t) << t;
    }
    e.recorder.clear();
    rs.GetResult(nullptr);
    EXPECT_EQ(e.recorder.words(), texts);

    // A phonetic word shows its pronunciation and its spelling; its key is
    // the pronunciation alone.
    test::TempDir dir;
    std::string ref = "abcdefghijklmnopqrstuvwxyz0123456789+-=";
    dicoP d({dir.write("p.txt", "so;xx;seau\r\nta;zz;tas\r\n")}, nullptr, false, true, false, nullptr, ref, ref);
    ASSERT_TRUE(d.isOK);
    ResultSet keyed(10);
    keyed.Init(&d);
    for (const cell* c = d.first(); c != nullptr; c = c->next) ASSERT_EQ(keyed.AddWord(c), 0);
    EXPECT_STREQ(keyed.getLastWord(), "ta");
    ASSERT_EQ(keyed.AddWord("tas ta"), 0);
    EXPECT_STREQ(keyed.getLastWord(), "tas ta");
}

// Dictionary words are kept whole, texts as what they add to the text before
// (a dictionary word or not). A set filled with words and texts mixed gives
// back, in every order, what the same texts added as texts give, with the
// same continuation word after every add and the same refusals when full.
TEST_F(ResultSetTest, DictionaryWordsAndTextsMixed) {
    test::TempDir dir;
    dicoA d({dir.writeList("un.txt", {"ABCDEFGHIJKLMNOP", "ABRACADABRANTESQUE", "ABRICOT", "AS", "ZOO"}),
             dir.writeList("deux.txt", {"ABSENTEISTES", "AIRE", "ZEBRE"})},
            nullptr, false, true, false, nullptr);
    ASSERT_TRUE(d.isOK);
    auto cellOf = [&](std::string_view word) -> const cell* {
        for (const cell* c = d.first(); c != nullptr; c = c->next)
            if (c->word() == word) return c;
        ADD_FAILURE() << word;
        return d.first();
    };
    struct Add {
        bool isCell;
        std::string text;
        int dicNum;
        std::uint8_t flag;
    } adds[] = {
        {false, "ABSENT", 0, 0},
        {true, "ABRICOT", 1, 0},
        {false, "ABRICOTIER", 0, 0},  // shares the whole word before
        {false, "ABSENTS", 3, 1},     // shares with the text before the word
        {true, "ABRACADABRANTESQUE", 1, 2},
        {true, "ABCDEFGHIJKLMNOP", 1, 0},
        {false, "ABCDEFGHIJKLMNOPQ", 0, 0},
        {true, "AS", 1, 0},
        {true, "AS", 1, 3},
        {false, "", 0, 0},
        {true, "AIRE", 2, 0},
        {true, "ABSENTEISTES", 2, 0},
        {false, "ABSENTEISTES ZOO", 0, 0},
        {true, "ZOO", 1, 0},
        {true, "ZEBRE", 2, 0},
        {false, "ZEBRE ZOO", 0, 0},
    };
    static const std::int32_t values[26] = {1, 3, 3, 2, 1, 4, 2, 4, 1, 8,  10, 1,  2,
                                            1, 1, 3, 8, 1, 1, 1, 1, 4, 10, 10, 10, 10};
    colorermots = true;
    for (int capacity : {100, 9, 1}) {
        for (int order = 0; order <= 8; ++order) {
            SCOPED_TRACE("capacity " + std::to_string(capacity) + " order " + std::to_string(order));
            ResultSet mixed(capacity), texts(capacity);
            mixed.Init(&d, values);
            texts.Init(nullptr, values);
            for (const Add& a : adds) {
                int refused =
                    a.isCell ? mixed.AddWord(cellOf(a.text), a.flag) : mixed.AddWord(a.text, a.dicNum, a.flag);
                ASSERT_EQ(refused, texts.AddWord(a.text, a.dicNum, a.flag)) << a.text;
                ASSERT_STREQ(mixed.getLastWord(), texts.getLastWord()) << a.text;
            }
            EXPECT_EQ(mixed.isFull(), capacity < int(std::size(adds)));
            ASSERT_EQ(mixed.list().size(), texts.list().size());
            for (std::size_t i = 0; i < texts.list().size(); ++i) {
                const RsItem &m = mixed.list()[i], &t = texts.list()[i];
                EXPECT_EQ(std::string_view(m.word, std::size_t(m.len)), std::string_view(t.word, std::size_t(t.len)));
                EXPECT_EQ(m.dicNum, t.dicNum) << i;
                EXPECT_EQ(m.flag, t.flag) << i;
            }
            e.recorder.clear();
            EXPECT_EQ(texts.GetResult(sorts[std::size_t(order)]), std::min<int>(capacity, int(std::size(adds))));
            test::Recorder expected = e.recorder;
            e.recorder.clear();
            mixed.GetResult(sorts[std::size_t(order)]);
            EXPECT_EQ(e.recorder.resultText, expected.resultText);
            EXPECT_EQ(e.recorder.formats, expected.formats);
            EXPECT_STREQ(mixed.getLastWord(), texts.getLastWord());
        }
    }
    colorermots = false;
    // The first order by hand: the words are where they were added.
    ResultSet rs(100);
    rs.Init(&d);
    ASSERT_EQ(rs.AddWord("ABSENT"), 0);
    ASSERT_EQ(rs.AddWord(cellOf("ABRICOT")), 0);
    ASSERT_EQ(rs.AddWord("ABRICOTIER"), 0);
    ASSERT_EQ(rs.AddWord("ABSENTS"), 0);
    e.recorder.clear();
    rs.GetResult(SortRsItemSizeD);
    EXPECT_EQ(e.recorder.words(), (std::vector<std::string>{"ABRICOTIER", "ABSENTS", "ABRICOT", "ABSENT"}));
}

TEST_F(ResultSetTest, LongWordsFillTheStoreBeforeTheItemCount) {
    const int capacity = 5;
    ResultSet rs(capacity);
    std::string word(97, 'A');
    for (int i = 0; i < capacity - 1; ++i) ASSERT_EQ(rs.AddWord(word), 0) << i;
    EXPECT_NE(rs.AddWord(word), 0);
    EXPECT_EQ(rs.size(), capacity - 1);
    std::string longest(120, 'B');  // the continuation word is cut at 99 characters
    ResultSet big(5);
    ASSERT_EQ(big.AddWord(longest), 0);
    EXPECT_EQ(std::string(big.getLastWord()), longest.substr(0, 99));
}

TEST_F(ResultSetTest, OrdersAndTheirTies) {
    struct Case {
        int order;
        std::vector<std::string> in, out;
    } cases[] = {
        {1, {"BA", "AB", "B", "A"}, {"A", "AB", "B", "BA"}},
        {2, {"BA", "AB", "B", "A"}, {"BA", "B", "AB", "A"}},
        {3, {"BB", "AA", "C"}, {"C", "AA", "BB"}},
        {4, {"BB", "AA", "C"}, {"BB", "AA", "C"}},
        {5, {"TAS", "BATON", "RAT", "AS"}, {"BATON", "AS", "TAS", "RAT"}},
        {6, {"TAS", "BATON", "RAT", "AS"}, {"RAT", "TAS", "AS", "BATON"}},
        {7, {"ZOO", "KA", "EE", "AB"}, {"EE", "AB", "KA", "ZOO"}},  // values 12, 11, 2, 4
        {8, {"ZOO", "KA", "EE", "AB"}, {"ZOO", "KA", "AB", "EE"}},
        {0, {"C", "A", "B"}, {"C", "A", "B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(sorted(c.in, c.order), c.out) << "order " << c.order;
}

TEST_F(ResultSetTest, ValueOrderWithEqualLetterValues) {
    static const std::int32_t ones[26] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(sorted({"BCD", "ZZ", "AAA", "Q"}, 7, ones), (std::vector<std::string>{"Q", "ZZ", "AAA", "BCD"}));
    EXPECT_EQ(sorted({"BCD", "ZZ", "AAA", "Q"}, 8, ones), (std::vector<std::string>{"BCD", "AAA", "ZZ", "Q"}));
}

TEST_F(ResultSetTest, SortIsStableAndKeptForLaterCalls) {
    ResultSet rs(10);
    rs.AddWord("B", 1, 0);
    rs.AddWord("A", 2, 0);
    rs.AddWord("B", 3, 0);
    rs.AddWord("A", 4, 0);
    rs.GetResult(SortRsItemAlphaA);
    e.recorder.clear();
    rs.GetResult(nullptr);
    EXPECT_EQ(e.recorder.words(), (std::vector<std::string>{"A", "A", "B", "B"}));
    std::vector<int> numbers;
    for (const RsItem& item : rs.list()) numbers.push_back(item.dicNum);
    EXPECT_EQ(numbers, (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(ResultSetTest, MessagesOfGetResult) {
    ResultSet rs(10);
    rs.AddWord("UN", 1, 0);
    rs.AddWord("DEUX", 2, 0);
    e.recorder.clear();
    colorermots = false;
    EXPECT_EQ(rs.GetResult(nullptr), 2);
    EXPECT_EQ(e.recorder.resultMessages, 1);  // the text alone
    EXPECT_EQ(e.recorder.resultText, "UN\rDEUX\r");

    rs.AddWord("TROIS", 1, 5);
    e.recorder.clear();
    rs.GetResult(nullptr);
    EXPECT_EQ(e.recorder.formats, (std::vector<std::vector<int>>{{8, 5, 0, 5}}));

    colorermots = true;
    e.recorder.clear();
    rs.GetResult(nullptr);
    colorermots = false;
    EXPECT_EQ(e.recorder.formats, (std::vector<std::vector<int>>{{0, 2, 1, 0}, {3, 4, 2, 0}, {8, 5, 1, 5}}));
}

TEST_F(ResultSetTest, InitRestoresJokerStateClearKeepsIt) {
    ResultSet rs(10);
    rs.jokers[3] = 'E';
    rs.SetSlot2(4, "ABC");
    rs.alphabets[1][0] = 0;
    rs.AddWord("X");
    rs.Clear();
    EXPECT_EQ(rs.size(), 0);
    EXPECT_EQ(rs.jokers[3], 'E');
    EXPECT_EQ(*rs.GetSlot2(4), "ABC");
    rs.Init(Dico);
    EXPECT_EQ(rs.jokers[3], 0);
    EXPECT_EQ(*rs.GetSlot2(4), "");
    EXPECT_STREQ(rs.alphabets[1].data(), Dico->JeuDeLettres);
    EXPECT_EQ(rs.GetSlot2(27), nullptr);
    EXPECT_EQ(rs.GetSlot3(-1), nullptr);
}

TEST_F(ResultSetTest, FacadeGetResult) {
    char cont[100] = {};
    std::string value = "";
    ASSERT_EQ(e->Explore(value.data(), 1, 99, 0, cont, 0, 0), 0);
    EXPECT_EQ(e->GetResult(2), 2);
    EXPECT_EQ(e.recorder.words(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(e->GetResult(42), 2);  // unknown codes keep the order
    EXPECT_EQ(e.recorder.words(), (std::vector<std::string>{"B", "A"}));
}

// A search's words stay readable, in every order, after the dictionary they
// came from is replaced (its cells freed) before they are read.
TEST(ResultSetFacade, ResultsOutliveTheDictionaryTheyCameFrom) {
    test::Engine e({"CHAT", "CHIEN", "RAT", "RATEAU"});
    char cont[100] = {};
    std::string value = "*AT*";
    ASSERT_EQ(e->Explore(value.data(), 1, 99, 4, cont, 0, 0), 0);
    ASSERT_EQ(e->BuildDico(e.dir.writeList("autre.txt", {"AB", "ZZ"}).c_str(), false), 0);
    struct Case {
        int order;
        std::vector<std::string> words;
    } cases[] = {
        {0, {"CHAT", "RAT", "RATEAU"}},
        {2, {"RATEAU", "RAT", "CHAT"}},
        {3, {"RAT", "CHAT", "RATEAU"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(e->GetResult(c.order), 3) << c.order;
        EXPECT_EQ(e.recorder.words(), c.words) << c.order;
    }
}

TEST(ResultSetFacade, NoResultsWithoutADictionary) {
    test::Engine empty({});
    EXPECT_EQ(empty->GetResult(1), -2);
}

// Memory follows what the set holds, not its capacity, and the texts stay in
// place while the store grows block after block.
TEST_F(ResultSetTest, GrowsWithWhatItHolds) {
    ResultSet big(21'000'000);
    std::string expected;
    for (char c = 'A'; c <= 'Z'; ++c) {
        ASSERT_EQ(big.AddWord(std::string(3, c)), 0);
        expected += std::string(3, c) + "\r";
    }
    EXPECT_LT(big.reserved(), std::size_t(1) << 20);
    e.recorder.clear();
    EXPECT_EQ(big.GetResult(nullptr), 26);
    EXPECT_EQ(e.recorder.resultText, expected);

    const int n = 200'000;
    ResultSet many(n);
    expected.clear();
    std::string last;
    for (int i = 0; i < n; ++i) {
        char w[16];
        std::snprintf(w, sizeof w, "W%0*d", 1 + i % 9, i);
        ASSERT_EQ(many.AddWord(w), 0) << i;
        expected += std::string(w) + "\r";
        last = w;
    }
    EXPECT_NE(many.AddWord("X"), 0);
    EXPECT_EQ(std::string(many.getLastWord()), last);
    e.recorder.clear();
    EXPECT_EQ(many.GetResult(nullptr), n);
    EXPECT_EQ(e.recorder.resultText, expected);
    EXPECT_LT(many.reserved(), 4 * expected.size() + n * sizeof(RsItem) * 2);
    many.Clear();
    EXPECT_LT(many.reserved(), std::size_t(1) << 20);
    EXPECT_EQ(many.AddWord("Y"), 0);
}

// Items are kept as the part of their text that differs from the text before:
// every length, dictionary number and flag comes back as it went in, in
// order, through GetResult and list().
TEST_F(ResultSetTest, TextsComeBackWhateverTheyShareWithTheirNeighbour) {
    colorermots = true;
    struct Item {
        std::string text;
        int dicNum;
        std::uint8_t flag;
    } items[] = {
        {"ABC", 1, 0},
        {"ABC", 2, 1},                                  // all shared
        {"ABD", 255, 0},                                // number past one byte
        {"", 0, 0},                                     // empty text
        {std::string(300, 'X'), 7, 2},                  // past one byte of length
        {std::string(300, 'X') + "Y", -1, 0},           // shares 300 bytes
        {std::string(299, 'X') + "\xC9T\xC9", 3, 255},  // accented, shares 299
        {"ZEBRE ZOO ", 4, 0},
    };
    ResultSet rs(100);
    std::string expected;
    for (const Item& item : items) {
        ASSERT_EQ(rs.AddWord(item.text, item.dicNum, item.flag), 0);
        expected += item.text + "\r";
    }
    e.recorder.clear();
    EXPECT_EQ(rs.GetResult(nullptr), int(std::size(items)));
    EXPECT_EQ(e.recorder.resultText, expected);
    ASSERT_EQ(e.recorder.formats.size(), std::size(items));
    std::int32_t start = 0;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e.recorder.formats[i],
                  (std::vector<int>{start, int(items[i].text.size()), items[i].dicNum, items[i].flag}));
        start += std::int32_t(items[i].text.size()) + 1;
        const RsItem& item = rs.list()[i];
        EXPECT_EQ(std::string(item.word, std::size_t(item.len)), items[i].text);
        EXPECT_EQ(item.dicNum, items[i].dicNum);
        EXPECT_EQ(item.flag, items[i].flag);
    }
    colorermots = false;
}

// A sort writes the items again in their new order: later calls without an
// order keep it, and the continuation word and the count stay as they were.
TEST_F(ResultSetTest, ASortIsKeptByTheStoredItems) {
    ResultSet rs(4);
    for (const char* w : {"BETA", "ALPHA", "BETA", "AL"}) ASSERT_EQ(rs.AddWord(w, int(std::strlen(w)), 0), 0);
    EXPECT_NE(rs.AddWord("ZETA"), 0);
    rs.GetResult(SortRsItemAlphaD);
    e.recorder.clear();
    EXPECT_EQ(rs.GetResult(nullptr), 4);
    EXPECT_EQ(e.recorder.words(), (std::vector<std::string>{"BETA", "BETA", "ALPHA", "AL"}));
    EXPECT_STREQ(rs.getLastWord(), "AL");
    EXPECT_TRUE(rs.isFull());
    EXPECT_EQ(rs.size(), 4);
    EXPECT_EQ(rs.list()[2].dicNum, 5);
}

// Lists already in the asked order come out as they went in, ties included.
TEST_F(ResultSetTest, AListAlreadyInOrderKeepsItsTies) {
    ResultSet rs(10);
    for (int n : {1, 2, 3}) rs.AddWord("MEME", n, 0);
    rs.AddWord("SUITE", 4, 0);
    rs.GetResult(SortRsItemAlphaA);
    std::vector<int> numbers;
    for (const RsItem& item : rs.list()) numbers.push_back(item.dicNum);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
}

// Multi-word anagram solutions share their first words: a million of them
// take a few bytes each beyond their text sent to the host.
TEST_F(ResultSetTest, SolutionsSharingTheirFirstWordsTakeFewBytes) {
    const int n = 300'000;
    ResultSet rs(n);
    std::size_t text = 0;
    for (int i = 0; i < n; ++i) {
        char solution[64];
        std::snprintf(solution, sizeof solution, "ADENT AIR%03d OR%02d XI%02d ", i / 10000, (i / 100) % 100, i % 100);
        ASSERT_EQ(rs.AddWord(solution), 0);
        text += std::strlen(solution) + 1;
    }
    EXPECT_LT(rs.reserved(), std::size_t(n) * 12);  // 26 bytes of text per solution
    e.recorder.clear();
    rs.GetResult(SortRsItemAlphaA);
    EXPECT_EQ(e.recorder.resultText.size(), text);
    EXPECT_LT(rs.reserved(), text + std::size_t(n) * 12);
}

// Capacities whose texts would pass what a 32-bit int counts: the set takes
// words, and fills by its store before its count.
TEST_F(ResultSetTest, CapacitiesPastTheIntLimitOfTheStore) {
    for (int capacity : {21'691'755, 30'000'000, ResultSet::kMaxCapacity}) {
        ResultSet rs(capacity);
        EXPECT_EQ(rs.AddWord("A"), 0) << capacity;
        EXPECT_EQ(rs.getCapacity(), capacity);
    }
    ResultSet none(-5);
    EXPECT_EQ(none.getCapacity(), 0);
    EXPECT_NE(none.AddWord("A"), 0);
    EXPECT_TRUE(none.isFull());
}

}  // namespace

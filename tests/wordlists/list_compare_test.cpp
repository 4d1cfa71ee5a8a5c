// Comparing two word lists.
#include "list_compare.h"

#include <gtest/gtest.h>

namespace wordlists {
namespace {

std::vector<std::string> utf8(const std::vector<Word>& words) {
    std::vector<std::string> out;
    for (const Word& w : words) out.push_back(toUtf8(w));
    return out;
}

// Results come sorted whatever the input order. Lines are matched one for one, so with X,X,Y
// against X one X goes to `both` and the other stays in onlyFirst. An empty line is a line like
// any other. Order follows CP1252 bytes, so Z comes before é (0xE9).
TEST(ListCompareTest, SplitsIntoDifferencesAndIntersection) {
    struct Case {
        const char* name;
        std::vector<Word> a, b;
        std::vector<std::string> onlyA, onlyB, both;
    };
    const Case cases[] = {
        {"A C against B", {U"A", U"C"}, {U"B"}, {"A", "C"}, {"B"}, {}},
        {"unsorted input", {U"C", U"B", U"A"}, {U"B", U"D"}, {"A", "C"}, {"D"}, {"B"}},
        {"repeated lines", {U"X", U"X", U"Y"}, {U"X"}, {"X", "Y"}, {}, {"X"}},
        {"empty lines count", {U"", U"A"}, {U"A"}, {""}, {}, {"A"}},
        {"one side empty", {}, {U"B", U"A"}, {}, {"A", "B"}, {}},
        {"byte order", {U"é", U"Z"}, {U"E"}, {"Z", "é"}, {"E"}, {}},
    };
    for (const Case& c : cases) {
        ListComparison r = compareLists(c.a, c.b);
        EXPECT_EQ(utf8(r.onlyFirst), c.onlyA) << c.name;
        EXPECT_EQ(utf8(r.onlySecond), c.onlyB) << c.name;
        EXPECT_EQ(utf8(r.both), c.both) << c.name;
    }
}

}  // namespace
}  // namespace wordlists

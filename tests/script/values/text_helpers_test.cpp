// Text helpers: replacement of every occurrence, deletion of a set of characters,
// translation between two tables.
#include "script/values/text_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The string form of strrep rewrites the text in place and returns how many occurrences it
// replaced.
TEST(TextHelpers, Strrep) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
        std::size_t count;
    };
    const Case cases[] = {
        {"1 et 2 et 3", " et ", "&&", "1&&2&&3", 2},
        {"aaa", "aa", "b", "ba", 1},    // left to right, no overlap
        {"abc", "b", "bb", "abbc", 1},  // the replacement is not scanned again
        {"abc", "", "x", "abc", 0},
        {"abc", "z", "x", "abc", 0},
        {"ou", "ou", "||", "||", 1},
        {"", "a", "b", "", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(strrep(text, c.from, c.to), c.count) << c.text << " / " << c.from;
        EXPECT_EQ(text, c.result) << c.text << " / " << c.from;
    }
}

// The buffer form checks the finished length, including the null, against the buffer size before
// it writes anything.
TEST(TextHelpers, StrrepInABufferRefusesWhatDoesNotFit) {
    char buffer[8] = "a+b";
    EXPECT_TRUE(strrep(buffer, sizeof buffer, "+", "&&"));
    EXPECT_STREQ(buffer, "a&&b");
    // "a123456b" needs 9 bytes in an 8-byte buffer, so the call returns false and leaves the
    // buffer untouched.
    EXPECT_FALSE(strrep(buffer, sizeof buffer, "&&", "123456"));  // 8 characters
    EXPECT_STREQ(buffer, "a&&b");
    EXPECT_TRUE(strrep(buffer, sizeof buffer, "b", "bcde"));  // exactly 7 characters
    EXPECT_STREQ(buffer, "a&&bcde");
}

TEST(TextHelpers, Strdel) {
    // strdel removes every character of the set wherever it appears, in any order.
    char line[] = "a\r\nb\n\rc";
    strdel(line, "\r\n");
    EXPECT_STREQ(line, "abc");
    std::string s = "l'\xE9t\xE9 - ok";
    // Space, '-', apostrophe and byte 0xE9 are removed from "l'<E9>t<E9> - ok", which leaves
    // "ltok".
    strdel(s, " -'\xE9");
    EXPECT_EQ(s, "ltok");
    char none[] = "";
    strdel(none, "a");
    EXPECT_STREQ(none, "");
}

// strtrans replaces each character found in `from` with the character at the same position in
// `to`.
TEST(TextHelpers, Strtrans) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    const Case cases[] = {
        {"a\tb\tc", "\t", " ", "a b c"}, {"\xE9t\xE9", "\xE9\xE8", "EE", "EtE"},
        {"abc", "aa", "xy", "xbc"},  // the first occurrence in `from` counts
        {"abc", "ab", "x", "abc"},   // different lengths: unchanged
        {"abc", "", "", "abc"},
    };
    for (const Case& c : cases) {
        char text[32];
        std::strcpy(text, c.text);
        strtrans(text, c.from, c.to);
        EXPECT_STREQ(text, c.result) << c.text;
    }
}

}  // namespace

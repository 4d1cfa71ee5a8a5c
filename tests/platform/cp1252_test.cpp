// The one UTF-8 <-> CP1252 conversion: its character decoder at the edges of
// well-formed UTF-8, and the host-side names that share it.
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zav_host.h"

namespace {

TEST(Cp1252Platform, DecodesOneCharacterAndMovesPastIt) {
    struct Case {
        std::string bytes;
        std::optional<char32_t> character;  // nullopt: malformed
        std::size_t next;                   // position after a good character
    } cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9z", U'\u00E9', 2},
        {"\xE2\x82\xAC", U'\u20AC', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        {"\x80", std::nullopt, 0},              // a continuation byte cannot lead
        {"\xC3", std::nullopt, 0},              // cut at the end of the text
        {"\xC3(", std::nullopt, 0},             // cut by an ASCII byte
        {"\xC1\xBF", std::nullopt, 0},          // overlong two-byte form
        {"\xE0\x80\xAF", std::nullopt, 0},      // overlong three-byte form
        {"\xED\xA0\x80", std::nullopt, 0},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt, 0},  // past U+10FFFF
        {"\xF5\x80\x80\x80", std::nullopt, 0},  // a lead byte UTF-8 never uses
    };
    for (const Case& c : cases) {
        std::size_t at = 0;
        std::optional<char32_t> got = platform::decodeUtf8Char(c.bytes, at);
        EXPECT_EQ(got, c.character) << testing::PrintToString(c.bytes);
        if (c.character) {
            EXPECT_EQ(at, c.next) << testing::PrintToString(c.bytes);
        }
    }
}

TEST(Cp1252Platform, ScriptCharactersConvertBothWays) {
    // The two characters of the language, letters of French words, and the
    // typographic range 0x80..0x9F where CP1252 departs from Latin-1.
    EXPECT_EQ(platform::utf8ToCp1252("°µ œ É ‘’ …").value_or("?"), "\xB0\xB5 \x9C \xC9 \x91\x92 \x85");
    EXPECT_EQ(platform::cp1252ToUtf8("\xB0\xB5\x80\x9F"), "°µ€Ÿ");
    EXPECT_EQ(platform::utf8ToCp1252("x = \"Ω\""), std::nullopt);
    EXPECT_EQ(platform::utf8ToCp1252("\xE9t\xE9"), std::nullopt);  // CP1252 bytes are not UTF-8
    // A fault after a run of ASCII, and ASCII after a character.
    EXPECT_EQ(platform::utf8ToCp1252("abc\xC3"), std::nullopt);
    EXPECT_FALSE(platform::isValidUtf8("abc\xE2\x82"));
    EXPECT_TRUE(platform::isValidUtf8("abc€def"));
    EXPECT_EQ(platform::utf8ToCp1252("€uro").value_or("?"), "\x80uro");
}

TEST(Cp1252Platform, HostSideNamesGiveTheSameAnswers) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t u = platform::cp1252ToUnicode(byte);
        EXPECT_EQ(zavhost::cp1252ToUnicode(byte), u) << b;
        EXPECT_EQ(zavhost::unicodeToCp1252(u), platform::unicodeToCp1252(u)) << b;
        const std::string one(1, char(byte));
        EXPECT_EQ(zavhost::cp1252ToUtf8(one), platform::cp1252ToUtf8(one)) << b;
    }
    const std::string mixed = "cœur 日 \xC3";
    EXPECT_EQ(zavhost::utf8ToCp1252(mixed, '_'), platform::utf8ToCp1252(mixed, '_'));
    EXPECT_EQ(zavhost::utf8ToCp1252("cœur 日", '_'), platform::utf8ToCp1252("cœur 日", '_'));
    EXPECT_EQ(zavhost::decodeUtf8("cœur"), platform::decodeUtf8("cœur"));
    EXPECT_EQ(zavhost::isValidUtf8("\xC3"), platform::isValidUtf8("\xC3"));
}

}  // namespace

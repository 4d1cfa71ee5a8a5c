// UTF-8 <-> CP1252 conversion at the edges of the engine.
#include <gtest/gtest.h>

#include "zav_host.h"

namespace {

// Each case pairs a UTF-8 text with its single-byte form and is checked both ways, including signs
// outside Latin-1 such as the euro at 0x80.
TEST(Cp1252, ConvertsBothWays) {
    struct Case {
        const char* utf8;
        std::string cp;
    } cases[] = {
        {"CHAT", "CHAT"},
        {"été", "\xE9t\xE9"},
        {"cœur", "c\x9Cur"},
        {"€", "\x80"},
        {"Ÿ", "\x9F"},
        {"°µ", "\xB0\xB5"},
    };
    for (const Case& c : cases) {
        // value_or("?") turns a refused conversion into a text no case expects, so the failure
        // prints the input.
        EXPECT_EQ(zavhost::utf8ToCp1252(c.utf8).value_or("?"), c.cp) << c.utf8;
        EXPECT_EQ(zavhost::cp1252ToUtf8(c.cp), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, RefusesOrReplacesWhatItCannotHold) {
    EXPECT_FALSE(zavhost::utf8ToCp1252("日本").has_value());
    // Given a replacement character, an unmappable code point becomes it instead of failing: "a日b"
    // gives "a_b".
    EXPECT_EQ(zavhost::utf8ToCp1252("a日b", '_').value(), "a_b");
    EXPECT_FALSE(zavhost::utf8ToCp1252("\xC3").has_value());      // cut sequence
    EXPECT_FALSE(zavhost::utf8ToCp1252("\xC0\xAF").has_value());  // overlong
    EXPECT_TRUE(zavhost::isValidUtf8("été"));
    EXPECT_FALSE(zavhost::isValidUtf8("\xE9t\xE9"));
    EXPECT_TRUE(zavhost::hasHighBytes("\xE9"));
    EXPECT_FALSE(zavhost::hasHighBytes("ABC"));
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    // Bytes 1 to 255 must each come back unchanged after UTF-8 and back.
    for (int b = 1; b < 256; ++b) {
        std::string one(1, char(b));
        EXPECT_EQ(zavhost::utf8ToCp1252(zavhost::cp1252ToUtf8(one)).value_or(""), one) << b;
    }
}

}  // namespace

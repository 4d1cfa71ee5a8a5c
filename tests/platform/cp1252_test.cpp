// UTF-8 <-> CP1252 conversion at the edges of the engine.
#include <gtest/gtest.h>

#include "platform/cp1252.h"

namespace {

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
        EXPECT_EQ(platform::utf8ToCp1252(c.utf8).value_or("?"), c.cp) << c.utf8;
        EXPECT_EQ(platform::cp1252ToUtf8(c.cp), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, RefusesOrReplacesWhatItCannotHold) {
    EXPECT_FALSE(platform::utf8ToCp1252("日本").has_value());
    EXPECT_EQ(platform::utf8ToCp1252("a日b", '_').value(), "a_b");
    EXPECT_FALSE(platform::utf8ToCp1252("\xC3").has_value());      // cut sequence
    EXPECT_FALSE(platform::utf8ToCp1252("\xC0\xAF").has_value());  // overlong
    EXPECT_TRUE(platform::isValidUtf8("été"));
    EXPECT_FALSE(platform::isValidUtf8("\xE9t\xE9"));
    EXPECT_TRUE(platform::hasHighBytes("\xE9"));
    EXPECT_FALSE(platform::hasHighBytes("ABC"));
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    for (int b = 1; b < 256; ++b) {
        std::string one(1, char(b));
        EXPECT_EQ(platform::utf8ToCp1252(platform::cp1252ToUtf8(one)).value_or(""), one) << b;
    }
}

}  // namespace

// Reading word lists in either encoding with any line end, and writing them
// as CP1252 with CRLF.
#include "word_list.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace wordlists {
namespace {

// Turns the parsed lines back into UTF-8 for comparison.
std::vector<std::string> utf8Lines(const WordList& list) {
    std::vector<std::string> out;
    for (const Word& w : list.lines) out.push_back(toUtf8(w));
    return out;
}

// LF, CR and CRLF each end a line, but LF followed by CR is two ends with an empty line between. A
// final line end adds no empty line, yet "\r\n\r\n" at the end still leaves one empty line. The
// whole text is taken as UTF-8 when it decodes, the empty text and a leading byte-order mark
// included; otherwise all of it is read as CP1252, as "\x80\xC3" shows.
TEST(WordListTest, SplitsLinesAndChoosesTheEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
        std::vector<std::string> lines;  // UTF-8
    };
    const Case cases[] = {
        {"LF", "abc\ndef\n", Encoding::utf8, {"abc", "def"}},
        {"CR", "abc\rdef\r", Encoding::utf8, {"abc", "def"}},
        {"CRLF", "abc\r\ndef\r\n", Encoding::utf8, {"abc", "def"}},
        {"mixed, no final end", "a\r\nb\rc\nd", Encoding::utf8, {"a", "b", "c", "d"}},
        {"empty lines kept", "a\n\nb\r\n\r\n", Encoding::utf8, {"a", "", "b", ""}},
        {"LF CR is two ends", "a\n\rb", Encoding::utf8, {"a", "", "b"}},
        {"empty file", "", Encoding::utf8, {}},
        {"UTF-8 accents", "\xC3\xA9t\xC3\xA9\n\xC5\x93uf\n", Encoding::utf8, {"été", "œuf"}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\n", Encoding::utf8, {"été"}},
        {"CP1252 accents", "\xE9t\xE9\r\n\x9Cuf\r\n", Encoding::cp1252, {"été", "œuf"}},
        {"CP1252 euro, invalid as UTF-8", "\x80\xC3\n", Encoding::cp1252, {"€Ã"}},
    };
    for (const Case& c : cases) {
        WordList list = parseList(c.bytes);
        EXPECT_EQ(list.encoding, c.encoding) << c.name;
        EXPECT_EQ(utf8Lines(list), c.lines) << c.name;
    }
}

TEST(WordListTest, ReadsFilesAndRefusesWhatIsNotOne) {
    test::TempDir dir;
    auto list = readList(dir.write("l.txt", "B\r\nA"));
    ASSERT_TRUE(list);
    EXPECT_EQ(utf8Lines(*list), (std::vector<std::string>{"B", "A"}));
    // A missing path and a directory both give an empty answer.
    EXPECT_FALSE(readList(dir.path("absent.txt")));
    // An empty name yields the directory's own path.
    EXPECT_FALSE(readList(dir.path("")));  // the directory itself
}

TEST(WordListTest, WritesCp1252WithCrLf) {
    test::TempDir dir;
    // The lines are written as the bytes given, here already CP1252, each followed by "\r\n", the
    // empty one too.
    std::vector<std::string> lines = {"ETE", "\xE9t\xE9", ""};
    ASSERT_EQ(writeList(dir.path("out.txt"), lines), WriteStatus::ok);
    EXPECT_EQ(test::readFile(dir.path("out.txt")), "ETE\r\n\xE9t\xE9\r\n\r\n");
    // A missing directory fails at opening, not at writing.
    EXPECT_EQ(writeList(dir.path("no/such/dir/out.txt"), lines), WriteStatus::openFailed);
}

TEST(WordListTest, ReportsAFullDevice) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // /dev/full opens but refuses every write; a million bytes of lines ensure buffered output
    // reaches it, so the failure is reported.
    std::vector<std::string> lines(100000, "ABCDEFGHIJ");
    EXPECT_EQ(writeList("/dev/full", lines), WriteStatus::writeFailed);
}

TEST(CharsetTest, OrdersAsTheEngineComparesBytes) {
    // E < Z < Œ (0x8C) < É (0xC9) < é (0xE9) < a character CP1252 lacks
    const std::u32string ordered[] = {U"", U"E", U"EE", U"Z", U"\u0152", U"\u00C9", U"\u00E9", U"\u0141"};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_TRUE(cp1252Less(ordered[i], ordered[i + 1])) << toUtf8(ordered[i]);
        EXPECT_FALSE(cp1252Less(ordered[i + 1], ordered[i])) << toUtf8(ordered[i]);
    }
    EXPECT_EQ(toCp1252(U"\u0152UF\u20AC"), std::optional<std::string>("\x8CUF\x80"));
    // A character CP1252 lacks makes the conversion answer empty, unless a substitute byte is
    // given.
    EXPECT_FALSE(toCp1252(U"\u0141"));
    EXPECT_EQ(toCp1252(U"A\u0141", '?'), "A?");
    // Each of the 256 bytes comes back unchanged through fromCp1252 and cp1252Byte.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(cp1252Byte(fromCp1252(std::string(1, char(b)))[0]), b) << b;
}

}  // namespace
}  // namespace wordlists

// The reader: continued lines and their numbers, directives, over-long lines,
// and #include (lookup, line numbers, source names, refusals, encodings).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "front_support.h"
#include "script/front/lx_codes.h"
#include "support/test_support.h"

namespace {

using fronttest::cp;
using fronttest::LogCapture;
using fronttest::utf8;

// One read line in the form the tests compare: the number the reader gave it, its source name
// converted to UTF-8, and the class names of its tokens.
struct Line {
    unsigned number;
    std::string source;
    std::string tokens;  // classes of its tokens, blank-separated
};

// Walks the unit's lines from firstLine() through next and joins each line's token class names
// with one blank and no leading blank, so "x = 1" reads back as "ide opr nul eol".
std::vector<Line> linesOf(const LXlist& unit) {
    std::vector<Line> out;
    for (const LLligne* line = unit.firstLine(); line != nullptr; line = line->next) {
        std::string classes;
        for (const token* tk = line->tokens.head; tk != nullptr; tk = tk->next)
            classes += std::string(classes.empty() ? "" : " ") + getLXTlib(tk->code());
        out.push_back({line->number, utf8(line->source), classes});
    }
    return out;
}

// Comparing all three fields lets EXPECT_EQ check whole vectors of Line, and PrintTo makes gtest
// show a mismatch as number, source and bracketed classes.
bool operator==(const Line& a, const Line& b) {
    return a.number == b.number && a.source == b.source && a.tokens == b.tokens;
}
void PrintTo(const Line& l, std::ostream* os) { *os << l.number << " " << l.source << " [" << l.tokens << "]"; }

// Gives every line to include() under the same source name and ORs the answers, so the result is 0
// only when every call answered 0; a -1 from any line absorbs the other codes, while a lone 61
// stays 61.
int feed(LXlist& unit, const std::vector<std::string>& lines, const std::string& name = "essai.zav") {
    int result = 0;
    for (const std::string& line : lines) result |= unit.include(cp(line), cp(name));
    return result;
}

TEST(Reader, ContinuedLinesCarryTheNumberOfTheirLastLine) {
    LXlist unit(nullptr, 101);
    EXPECT_EQ(feed(unit, {"x = 1 + \\", "2", "", "y\t=\t3\r\n"}), 0);
    EXPECT_EQ(linesOf(unit), (std::vector<Line>{{2, "essai.zav", "ide opr nul opr nul eol"},
                                                {3, "essai.zav", "eol"},
                                                {4, "essai.zav", "ide opr nul eol"}}));
}

// A backslash on the last line leaves text pending, and compile() still keeps it as a line: "b = a
// + 1" compiles while "b = a +" and "b =" fail. Either way the kept line takes the number of its
// last physical line (3 in the second case) and carries the end-of-program token.
TEST(Reader, ALastLineEndingWithABackslashIsKeptWhenTheUnitCompiles) {
    struct Case {
        std::vector<std::string> lines;
        int compiled;
        std::vector<Line> kept;  // after compile, the end-of-program token included
    } cases[] = {
        {{"a = 1", "b = a + \\"},
         -1,
         {{1, "essai.zav", "ide opr nul eol"}, {2, "essai.zav", "ide opr ide opr eol eof"}}},
        {{"a = 1", "b = a + \\", "1 \\"},
         0,
         {{1, "essai.zav", "ide opr nul eol"}, {3, "essai.zav", "ide opr ide opr nul eol eof"}}},
        {{"b = \\"}, -1, {{1, "essai.zav", "ide opr eol eof"}}},
    };
    for (const Case& c : cases) {
        LXlist unit(nullptr, 101);
        LogCapture capture;
        // Reading never fails on a dangling backslash; only compile() judges the held text.
        ASSERT_EQ(feed(unit, c.lines), 0) << c.lines.back();
        EXPECT_EQ(unit.compile(), c.compiled) << c.lines.back() << "\n" << capture.joined();
        EXPECT_EQ(linesOf(unit), c.kept) << c.lines.back();
    }
    // A lexical error in that line fails the compilation with its report.
    LXlist unit(nullptr, 101);
    LogCapture capture;
    ASSERT_EQ(feed(unit, {"a = 1", "b = #1f + \\"}), 0);
    EXPECT_EQ(unit.compile(), -1);
    EXPECT_NE(capture.joined().find("Erreur lexicale - ligne 2"), std::string::npos) << capture.joined();
}

// Each directive is matched as a prefix, so "#LXlist et la suite" is accepted with its tail
// ignored. Directives set the unit's flags without adding a line, hence the null firstLine().
// "#lxlist" differs in case, is no directive and answers 61.
TEST(Reader, DirectivesAreCaseSensitivePrefixes) {
    LXlist unit(nullptr, 101);
    LogCapture capture;
    EXPECT_EQ(feed(unit, {"#LXlist et la suite", "#ZAVlist", "#AXlist", "#global"}), 0);
    EXPECT_TRUE(unit.dumpsTokens());
    EXPECT_TRUE(unit.dumpsInstructions());
    EXPECT_TRUE(unit.printsTrees());
    EXPECT_TRUE(unit.isGlobal());
    EXPECT_EQ(unit.firstLine(), nullptr);
    EXPECT_EQ(feed(unit, {"#lxlist"}), 61);
}

TEST(Reader, OverLongLineNamesThePhysicalLineRefused) {
    LXlist unit(nullptr, 101);
    LogCapture capture;
    std::string half(3000, 'a');
    // The refusal gives -1, and feed keeps that -1 even though "z = 2" is read.
    EXPECT_EQ(feed(unit, {"x = 1", "y = \\", half + "\\", half, "z = 2"}), -1);
    EXPECT_EQ(capture.lines, std::vector<std::string>{"ligne numéro 4 trop longue"});
    // The refused line counts: the next one keeps its own number.
    ASSERT_NE(unit.lastLine(), nullptr);
    EXPECT_EQ(unit.lastLine()->number, 5u);
}

// Each test gets its own directory for the files it includes, a fresh unit and a capture of the
// log. script() names the host inside that directory, so includes are looked up beside it.
class Include : public ::testing::Test {
protected:
    test::TempDir dir;
    LXlist unit{nullptr, 101};
    LogCapture capture;

    std::string script() const { return dir.path("essai.zav").string(); }
};

TEST_F(Include, LinesOfTheFileKeepTheirOwnNumbersAndName) {
    std::filesystem::path before = std::filesystem::current_path();
    // The file mixes CR LF, a lone CR and LF, holds an empty line and has no final newline; each
    // break still starts a new line, numbered 1 to 5 in the file.
    dir.write("lib.zav", "a = 1\r\nb = 2\rc = 3\n\nd = 4");
    EXPECT_EQ(feed(unit, {"x = 0", "#include(lib.zav)", "y = 9"}, script()), 0);
    // Host lines keep the name the host gave; included lines the file's bare name.
    EXPECT_EQ(linesOf(unit), (std::vector<Line>{{1, script(), "ide opr nul eol"},
                                                {1, "lib.zav", "ide opr nul eol"},
                                                {2, "lib.zav", "ide opr nul eol"},
                                                {3, "lib.zav", "ide opr nul eol"},
                                                {4, "lib.zav", "eol"},
                                                {5, "lib.zav", "ide opr nul eol"},
                                                {3, script(), "ide opr nul eol"}}));
    EXPECT_EQ(capture.lines, std::vector<std::string>{"#include(lib.zav) en cours de lecture..."});
    // Reading the include must leave the process's working directory as it found it.
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(Include, NestedFilesAreLookedUpBesideTheFileIncludingThem) {
    std::filesystem::create_directory(dir.path("sous"));
    dir.write("sous/a.zav", "#include(b.zav)\na = 1");
    dir.write("sous/b.zav", "b = 2");
    EXPECT_EQ(feed(unit, {"#include(sous/a.zav)"}, script()), 0);
    std::vector<Line> lines = linesOf(unit);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].source, "b.zav");
    EXPECT_EQ(lines[1], (Line{2, "a.zav", "ide opr nul eol"}));
}

TEST_F(Include, FileBesideTheRunningProgram) {
    // The file is written next to the test executable, found through the Linux /proc link. The pid
    // in its name keeps concurrent runs apart, and the host name "sans dossier" has no directory
    // of its own to search.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::string name = "front_reader_test_" + std::to_string(getpid()) + ".zav";
    std::filesystem::path file = exe.parent_path() / name;
    {
        std::ofstream out(file);
        out << "p = 1\n";
    }
    int result = feed(unit, {"#include(" + name + ")"}, "sans dossier");
    // Removing the file before the checks means a failed check leaves nothing behind.
    std::filesystem::remove(file);
    EXPECT_EQ(result, 0) << capture.joined();
    ASSERT_NE(unit.firstLine(), nullptr);
    EXPECT_EQ(utf8(unit.firstLine()->source), name);
}

TEST_F(Include, RefusalsAreReaderErrorsAndReadingGoesOn) {
    // moi.zav includes itself from its second line, and ping and pong include each other. Together
    // with a missing file and a name of 256 characters, each case has to be refused.
    dir.write("moi.zav", "a = 1\n#include(moi.zav)\nb = 2");
    dir.write("ping.zav", "#include(pong.zav)");
    dir.write("pong.zav", "#include(ping.zav)");
    const struct {
        std::string line;
        std::string log;
    } cases[] = {
        {"#include(absent.zav)", "Impossible d'ouvrir le fichier absent.zav"},
        {"#include(" + std::string(256, 'n') + ")", "Nom de fichier trop long : " + std::string(256, 'n')},
        {"#include(moi.zav)", "#include(moi.zav) refusé : ce fichier est déjà en cours de lecture"},
        {"#include(ping.zav)", "#include(ping.zav) refusé : ce fichier est déjà en cours de lecture"},
    };
    for (const auto& c : cases) {
        // A fresh unit per case, so no case sees files that another left open.
        LXlist fresh(nullptr, 101);
        capture.lines.clear();
        EXPECT_EQ(feed(fresh, {c.line, "z = 3"}, script()), -1) << c.line;
        EXPECT_NE(capture.joined().find(c.log + "\n"), std::string::npos) << c.line << "\n" << capture.joined();
        // The next line of the including file is still read, with its own number.
        ASSERT_NE(fresh.lastLine(), nullptr) << c.line;
        EXPECT_EQ(fresh.lastLine()->number, 2u) << c.line;
    }
}

// Files n0 to n20 each include the next. The host opens n0 as the 1st nesting and n15 as the 16th,
// so n15's include of n16 is refused. No file reaches an ordinary line, hence no lines at all.
TEST_F(Include, NestingIsLimited) {
    for (int i = 0; i < 20; ++i)
        dir.write("n" + std::to_string(i) + ".zav", "#include(n" + std::to_string(i + 1) + ".zav)\n");
    dir.write("n20.zav", "fin = 1\n");
    EXPECT_EQ(feed(unit, {"#include(n0.zav)"}, script()), -1);
    EXPECT_NE(capture.joined().find("#include(n16.zav) refusé : plus de 16 inclusions imbriquées"), std::string::npos)
        << capture.joined();
    EXPECT_EQ(unit.firstLine(), nullptr);
}

TEST_F(Include, LineWithoutClosingParenthesisIsIgnoredButCounted) {
    // The unclosed include is dropped without a log yet still counted, so "x = 1" is numbered 2.
    EXPECT_EQ(feed(unit, {"#include(lib.zav", "x = 1"}, script()), 0);
    ASSERT_NE(unit.firstLine(), nullptr);
    EXPECT_EQ(unit.firstLine()->number, 2u);
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(Include, Utf8FilesAreReadAsCp1252) {
    // The UTF-8 file starts with a byte-order mark, which the reader drops before it converts the
    // text to CP1252. The tokens then match those of an ordinary line.
    dir.write("deg.zav", "\xEF\xBB\xBFx = a °+° b\n");
    EXPECT_EQ(feed(unit, {"#include(deg.zav)"}, script()), 0) << capture.joined();
    EXPECT_EQ(linesOf(unit), (std::vector<Line>{{1, "deg.zav", "ide opr ide opr ide eol"}}));
    // A character the code page lacks is refused, naming its line.
    dir.write("omega.zav", "a = 1\ns = \"Ω\"\n");
    LXlist other(nullptr, 101);
    EXPECT_EQ(feed(other, {"#include(omega.zav)"}, script()), -1);
    EXPECT_NE(capture.joined().find("#include(omega.zav) : caractère sans équivalent dans la page de code 1252 en "
                                    "ligne 2"),
              std::string::npos)
        << capture.joined();
    // CP1252 bytes are taken as they are.
    dir.write("cp.zav", "x = a \xB0+\xB0 b\n");
    LXlist third(nullptr, 101);
    EXPECT_EQ(feed(third, {"#include(cp.zav)"}, script()), 0);
}

TEST_F(Include, LongPhysicalLinesArriveInPieces) {
    // A physical line of 6000 blanks reaches the reader in several pieces, and none of them is
    // refused as over-long.
    dir.write("long.zav", "x = 1\n" + std::string(6000, ' ') + "\n");
    EXPECT_EQ(feed(unit, {"#include(long.zav)"}, script()), 0) << capture.joined();
    std::vector<Line> lines = linesOf(unit);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].number, 3u);
}

}  // namespace

// The conversion and text built-ins: their text helpers on their own, then each
// function called from a script, with the value it prints or the exact error
// that ends the run.
#include "script/runtime/builtins_text.h"

#include <gtest/gtest.h>

#include <regex>

#include "script/runtime/script_harness.h"
#include "zav_host.h"

namespace {

// The helpers work on CP-1252 bytes, so UTF-8 literals are converted first. value() throws if a
// character has no CP-1252 form.
std::string cp(std::string_view utf8) { return zavhost::utf8ToCp1252(utf8).value(); }

// upperPlain turns accented letters into plain capitals (ç becomes C, É becomes E, ÿ becomes Y),
// while lowerAscii lowers only A to Z and leaves É as it is.
TEST(TextHelpers, FoldingTables) {
    EXPECT_EQ(builtins::upperPlain(cp("çà et là, ÉLÈVE, Noël, ÿ")), cp("CA ET LA, ELEVE, NOEL, Y"));
    // Letters outside the tables (œ, ß, digits) stay as they are.
    EXPECT_EQ(builtins::upperPlain(cp("cœur ß 42")), cp("CœUR ß 42"));
    EXPECT_EQ(builtins::lowerAscii(cp("AbC-ÉZ")), cp("abc-Éz"));
}

// partRange takes a 1-based start and a count and returns a 0-based first index and a count
// clipped to the text. For length 7, start 2 and count 3, it gives first 1 and count 3. For length
// 3, start 2 and count 10, the count is clipped to 2. A start of 0, a start past the end, a
// negative count and a start of INT64_MAX all give a count of 0. A count of INT64_MAX clips to 3
// without overflowing.
TEST(TextHelpers, RangesNeverLeaveTheText) {
    struct Case {
        std::size_t length;
        std::int64_t start, n;
        std::size_t first, count;
    };
    const Case cases[] = {
        {7, 2, 3, 1, 3},  {3, 2, 10, 1, 2}, {3, 0, 2, 0, 0},         {3, 4, 1, 0, 0},         {3, 3, 0, 2, 0},
        {3, 2, -1, 0, 0}, {0, 1, 1, 0, 0},  {3, INT64_MAX, 1, 0, 0}, {3, 1, INT64_MAX, 0, 3},
    };
    for (const Case& c : cases) {
        builtins::Range r = builtins::partRange(c.length, c.start, c.n);
        EXPECT_EQ(r.first, c.first) << c.length << " " << c.start << " " << c.n;
        EXPECT_EQ(r.count, c.count) << c.length << " " << c.start << " " << c.n;
    }
    // Extreme counts clip in the same way: INT64_MAX keeps the whole text, and INT64_MIN keeps
    // none of it.
    EXPECT_EQ(builtins::leftPart("BON", INT64_MAX), "BON");
    EXPECT_EQ(builtins::rightPart("BON", INT64_MIN), "");
}

// Every character of the separator set splits, and empty pieces are dropped. An empty set keeps
// the text whole, and a text made only of separators gives no pieces. transposed replaces each
// character found in from with the character at the same position in to: in "CHAT", C becomes B
// and A becomes E.
TEST(TextHelpers, PiecesAndTranslation) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(builtins::splitPieces("A,,B", ","), (V{"A", "B"}));
    EXPECT_EQ(builtins::splitPieces(",A;B,", ",;"), (V{"A", "B"}));
    EXPECT_EQ(builtins::splitPieces("AB", ""), (V{"AB"}));
    EXPECT_EQ(builtins::splitPieces(",,", ","), V{});
    // The first occurrence of a character in `from` decides.
    EXPECT_EQ(builtins::transposed("ABA", "AA", "XY"), "XBX");
    EXPECT_EQ(builtins::transposed("CHAT", "AC", "EB"), "BHET");
}

TEST(TextBuiltins, Values) {
    struct Case {
        const char* expression;
        const char* printed;
    };
    // Entier reads leading digits and truncates toward zero, and gives 0 for a list. Hexa values
    // print with "#" but add as plain numbers: 255 + 1 gives 256. Longueur counts printed
    // characters, so 1234 gives 4 and {} gives 2. Debutinclus counts leading characters taken from
    // the set: A, A, B, A, then C stops, giving 4. Debutnoninclus counts leading characters
    // outside the set: B, O, N, then J stops, giving 3. Rang gives the alphabet rank of the first
    // character whatever its case, and 0 otherwise. Lettre maps 1..26 to A..Z and gives empty text
    // otherwise.
    const Case cases[] = {
        {"Chaine(12)", "12"},
        {"Chaine(2.5)", "2.500000"},
        {"Chaine({1, \"a\"})", "{1,a}"},
        {"Entier(\"12abc\")", "12"},
        {"Entier(-2.7)", "-2"},
        {"Entier({1})", "0"},
        {"Flottant(\"2.5\")", "2.500000"},
        {"Flottant(3)", "3.000000"},
        {"Hexa(255)", "#FF"},
        {"Hexa(\"16\")", "#10"},
        {"Hexa(255) + 1", "256"},
        {"Longueur(\"BONJOUR\")", "7"},
        {"Longueur(1234)", "4"},
        {"Longueur({})", "2"},
        {"Minus(\"AbC-É\")", "abc-É"},
        {"Majus(\"çà et là\")", "CA ET LA"},
        {"Debut(\"BONJOUR\", 3)", "BON"},
        {"Debut(\"BON\", 10)", "BON"},
        {"Debut(\"BON\", -1)", ""},
        {"Fin(\"BONJOUR\", 4)", "JOUR"},
        {"Fin(\"BON\", 5)", "BON"},
        {"Fin(12345, 2)", "45"},
        {"Partie(\"BONJOUR\", 2, 3)", "ONJ"},
        {"Partie(\"BON\", 2, 10)", "ON"},
        {"Partie(\"BON\", 0, 2)", ""},
        {"Partie(\"BON\", 2, -1)", ""},
        {"Partie({1, 2, 3, 4}, 2, 2)", "{2,3}"},
        {"Partie({1, {2, 3}, 4}, 2, 9)", "{{2,3},4}"},
        {"Partie({1, 2}, 3, 1)", "{}"},
        {"Debutinclus(\"AABAC\", \"AB\")", "4"},
        {"Debutinclus(\"\", \"A\")", "0"},
        {"Debutnoninclus(\"BONJOUR\", \"JR\")", "3"},
        {"Debutnoninclus(\"BON\", \"\")", "3"},
        {"Transpose(\"CHAT\", \"AC\", \"EB\")", "BHET"},
        {"Rang(\"e\")", "5"},
        {"Rang(\"Zut\")", "26"},
        {"Rang(\"é\")", "0"},
        {"Rang(\"\")", "0"},
        {"Lettre(1)", "A"},
        {"Lettre(26)", "Z"},
        {"Lettre(0)", ""},
        {"Lettre(27)", ""},
        {"Separe(\"A,,B\", \",\")", "{A,B}"},
        {"Separe(\"\", \",\")", "{}"},
        {"Assemble({\"A\", \"B\", 3}, \"-\")", "A-B-3"},
        {"Assemble({}, \"-\")", ""},
        {"Assemble(Separe(\"UN DEUX\", \" \"), \"+\")", "UN+DEUX"},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::value(c.expression), c.printed) << c.expression;
}

TEST(TextBuiltins, Errors) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"x = Minus(12)", "Minus invalide: argument 12 non-chaîne"},
        {"x = Majus({1})", "Majus invalide: argument {1} non-chaîne"},
        {"x = Transpose(\"A\", \"AB\", \"C\")", "Transpose invalide: chaînes AB et C de longueurs différentes"},
        {"x = Assemble(\"AB\", \"-\")", "AB n'est pas une liste, fonction Assemble invalide"},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::failure(c.source), c.message) << c.source;
}

// The operand is a copy: the variable it came from keeps its value.
TEST(TextBuiltins, ArgumentsStayUnchanged) {
    // s still prints "bonjour" after Majus has produced "BONJOUR" from it.
    harness::Outcome o = harness::run("s = \"bonjour\"\nt = Majus(s)\nMessage(\"%s %s\", s, t)");
    EXPECT_EQ(o.logs, std::vector<std::string>{"bonjour BONJOUR"}) << harness::shown(o);
}

TEST(TextBuiltins, ClockTime) {
    // Heure reads the current clock, so only its shape is checked. clockText is then checked for
    // zero padding on a fixed time.
    std::string printed = harness::value("Heure()");
    EXPECT_TRUE(std::regex_match(printed, std::regex(R"(\d\d:\d\d:\d\d)"))) << printed;
    std::tm t{};
    t.tm_hour = 7, t.tm_min = 5, t.tm_sec = 9;
    EXPECT_EQ(builtins::clockText(t), "07:05:09");
}

}  // namespace

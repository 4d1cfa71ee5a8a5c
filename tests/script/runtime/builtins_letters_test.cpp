// The letter and mask built-ins: their letter work on its own, then each
// function called from a script on a small dictionary (whose alphabet the
// jokers start with), with the value it prints.
#include "script/runtime/builtins_letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "dico/mask.h"
#include "dico/result_set.h"
#include "script/runtime/script_harness.h"
#include "script/runtime/small_dico.h"

namespace {

TEST(LetterHelpers, TakenFromAndContained) {
    struct Case {
        const char *word, *letters;
        bool madeFrom, containsAll;  // word from letters; letters within word
    };
    // madeFrom: every letter of the word comes from letters, each used once, a "?" in letters
    // standing for any one letter, so "ETE" is short an E in "TE" but made from "TE?";
    // containsAll: every letter of letters is in the word as many times, "RRR" being one R too
    // many for "ARBRE". Accented letters count as one each.
    const Case cases[] = {
        {"RATE", "TERRA", true, false}, {"RATER", "TARE", false, true},
        {"RATE", "TA??", true, false},  {"ETE", "TEE", true, true},
        {"ETE", "TE", false, true},     {"ETE", "TE?", true, false},
        {"AA", "A?", true, false},      {"B?", "?", false, true},
        {"?", "?", true, true},         {"", "", true, true},
        {"", "AB", true, false},        {"ARBRE", "RR", false, true},
        {"ARBRE", "RRR", false, false}, {"ARBRE", "ABERR", true, true},
        {"ÉTÉ", "TÉÉ", true, true},     {"ANANAS", "NNAAAS", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(builtins::madeFrom(c.word, c.letters), c.madeFrom) << c.word << " from " << c.letters;
        EXPECT_EQ(builtins::containsAll(c.word, c.letters), c.containsAll) << c.word << " holds " << c.letters;
    }
}

TEST(LetterHelpers, CountsAndDistances) {
    struct Case {
        const char *a, *b;
        std::size_t distance;
        std::int64_t found;  // letters of a found in b
    };
    // lettersFound counts each letter of a that occurs in b without using it up: both A of "AAB"
    // are found in "AX", giving 2.
    const Case cases[] = {
        {"CHAT", "CHATS", 1, 4},    {"CHAT", "CHOU", 2, 2},     {"KITTEN", "SITTING", 3, 4}, {"", "ABC", 3, 0},
        {"ABC", "", 3, 0},          {"AB", "BA", 2, 2},         {"SAME", "SAME", 0, 4},      {"AAB", "AX", 2, 2},
        {"ABCDEF", "FEDCBA", 6, 6}, {"MAISON", "SAISON", 1, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(builtins::editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        // The distance is checked both ways, since it must not depend on the order of the words.
        EXPECT_EQ(builtins::editDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
        EXPECT_EQ(builtins::lettersFound(c.a, c.b), c.found) << c.a << " in " << c.b;
    }
    EXPECT_EQ(builtins::schulzSum("Abc1"), 7);
    EXPECT_EQ(builtins::schulzSum("Zz9-é"), 61);
    // Only A and Z carry a value; in "AZ-az" the capitals give 1 + 10 = 11 and the lower-case
    // letters and the dash add nothing.
    std::array<std::int32_t, 26> values{};
    values[0] = 1;
    values[25] = 10;
    EXPECT_EQ(builtins::wordValue("AZ-az", values), 11);
}

TEST(LetterHelpers, JokerCaptures) {
    ResultSet rs(0);
    rs.alphabets.fill({});
    // 27 characters copies the 26 letters and the literal's closing null, which ends each
    // alphabet.
    for (auto& alphabet : rs.alphabets) std::copy_n("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 27, alphabet.begin());
    // The match binds ?3 to C, *1 to AT and +2 to AU.
    ASSERT_TRUE(matchMask(rs, "CHATEAU", "?3H*1E+2", rs.jokers.data(), 0, true));
    struct Case {
        const char *reference, *capture;
    };
    // "?03" reads as "?3"; a reference that was never bound, carries no number, or has text before
    // or after it, captures nothing.
    const Case cases[] = {
        {"?3", "C"},  {"*1", "AT"}, {"+2", "AU"}, {"?", ""},   {"?4", ""},  {"*", ""},
        {"?03", "C"}, {"?99", ""},  {"+27", ""},  {"?3x", ""}, {"x?3", ""}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(builtins::jokerCapture(rs, c.reference), c.capture) << c.reference;
}

// One dictionary and its folder serve every test of the suite; they are static raw pointers
// because SetUpTestSuite and TearDownTestSuite are static.
class LetterBuiltins : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new smalldico::Folder("letters");
        // release hands the dictionary to the static pointer, which TearDownTestSuite deletes.
        words =
            smalldico::load(folder->write("mots.txt", {"ANE", "CHAT", "CHATEAU", "MAISON", "RATE", "ROUE"})).release();
        ASSERT_TRUE(words->isOK);
    }
    static void TearDownTestSuite() {
        // The dictionary is deleted before the folder whose file it was loaded from.
        delete words;
        delete folder;
    }
    static std::string value(std::string_view expression) { return harness::value(expression, words); }
    // Every script here must finish (state 3); the log lines are returned even when it does not,
    // with the failure reported.
    static std::vector<std::string> logs(std::string_view source) {
        harness::Outcome o = harness::run(source, words);
        EXPECT_EQ(o.state, 3) << source << "\n" << harness::shown(o);
        return o.logs;
    }

    static smalldico::Folder* folder;
    static dico* words;
};

smalldico::Folder* LetterBuiltins::folder = nullptr;
dico* LetterBuiltins::words = nullptr;

TEST_F(LetterBuiltins, Values) {
    struct Case {
        const char* expression;
        const char* printed;
    };
    // The dictionary's letters are A C E H I M N O R S T U, so B and Z are no joker's; "*" may
    // match nothing while "+" needs at least one letter; a list argument to Comptelettres gives
    // one count per element, "CHAT" 1, "OISEAU" 5 and the empty list 0.
    const Case cases[] = {
        {"Inclus(\"RATE\", \"TERRA\")", "1"},
        {"Inclus(\"RATER\", \"TARE\")", "0"},
        {"Inclus(\"RATE\", \"TA??\")", "1"},
        {"Contient(\"ARBRE\", \"RR\")", "1"},
        {"Contient(\"ARBRE\", \"RRR\")", "0"},
        {"Distance(\"CHAT\", \"CHATS\")", "1"},
        {"Distance(\"CHAT\", \"CHOU\")", "2"},
        {"Schulz(\"Abc1\")", "7"},
        {"Valeur(\"AZ\")", "2"},  // every letter is worth 1 in the test machine
        {"Valeur(\"az\")", "0"},
        {"Lexique(\"CHATEAU\", \"CHA,T,EAU\")", "1"},
        {"Lexique(\"CHAT\", \"CHA T EAU\")", "1"},
        {"Lexique(\"CHATO\", \"CHA;T;EAU\")", "0"},
        {"Lexique(\"\", \"A\")", "0"},
        {"Masque(\"ATE\", \"A*\")", "1"},
        {"Masque(\"ABC\", \"A*\")", "0"},  // B is no letter of the dictionary
        {"Masque(\"A\", \"A*\")", "1"},
        {"Masque(\"A\", \"A+\")", "0"},
        {"Masque(\"ANA\", \"?1N?1\")", "1"},
        {"Masque(\"ANE\", \"?1N?1\")", "1"},  // rule 0: a bound joker may change
        {"Masque(\"ANE\", \"?1N?1X\")", "0"},
        {"Comptelettres(\"AAB\", \"AX\")", "2"},
        {"Comptelettres(\"AEIOU\", {\"CHAT\", \"OISEAU\", {}})", "{1,5,0}"},
        {"Comptelettres(\"\", \"CHAT\")", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(value(c.expression), c.printed) << c.expression;
}

// The joker rule of the thread decides whether a bound joker must repeat its
// letter (1) and differ from the others (2); other values leave it as it is.
TEST_F(LetterBuiltins, JokerRules) {
    struct Case {
        const char *rule, *word, *mask, *printed;
    };
    // Rule 0 lets a bound joker change, so "ANE" matches "?1N?1"; rule 1 makes it repeat, so only
    // "ANA" does; rule 2 also makes ?1 and ?2 differ, refusing "AA". The values 7 and -1 leave the
    // rule at its starting value, which behaves as 0.
    const Case cases[] = {
        {"0", "ANE", "?1N?1", "1"}, {"1", "ANE", "?1N?1", "0"}, {"1", "ANA", "?1N?1", "1"}, {"2", "AA", "?1?2", "0"},
        {"1", "AA", "?1?2", "1"},   {"2", "AC", "?1?2", "1"},   {"7", "ANE", "?1N?1", "1"}, {"-1", "ANE", "?1N?1", "1"},
    };
    for (const Case& c : cases) {
        std::string source =
            std::string("Optionjoker(") + c.rule + ")\nMessage(\"%d\", Masque(\"" + c.word + "\", \"" + c.mask + "\"))";
        EXPECT_EQ(logs(source), std::vector<std::string>{c.printed}) << source;
    }
    // A rule left unchanged by an out-of-range value.
    EXPECT_EQ(logs("Optionjoker(1)\nOptionjoker(3)\nMessage(\"%d\", Masque(\"ANE\", \"?1N?1\"))"),
              std::vector<std::string>{"0"});
}

// Captures of the last match, one result per reference; a failed match keeps
// the joker bytes of the one before.
TEST_F(LetterBuiltins, CapturesReadByJoker) {
    // ?9 was never bound and prints empty; under rule 1 "MAISON" fails "?3A*1", and Joker("?3")
    // still gives the C of the previous match.
    EXPECT_EQ(logs("m = Masque(\"CHATEAU\", \"?3H*1E+2\")\n"
                   "a, b, c, d = Joker(\"?3\", \"*1\", \"+2\", \"?9\")\n"
                   "Message(\"%d [%s] [%s] [%s] [%s]\", m, a, b, c, d)\n"
                   "Optionjoker(1)\n"
                   "n = Masque(\"MAISON\", \"?3A*1\")\n"
                   "e = Joker(\"?3\")\n"
                   "Message(\"%d [%s]\", n, e)"),
              (std::vector<std::string>{"1 [C] [AT] [AU] []", "0 [C]"}));
    // Two masks on one word share their bindings.
    EXPECT_EQ(logs("Optionjoker(1)\nMessage(\"%d %d\", Masque(\"ROUE\", \"?1*\"), Masque(\"RATE\", \"?1*\"))\n"
                   "Message(\"%d\", Masque(\"ANE\", \"?1*\"))"),
              (std::vector<std::string>{"1 1", "0"}));
}

TEST_F(LetterBuiltins, AlphabetsOfJokers) {
    // Joker 1 first takes only R and T, so "ROE" fails; Setjoker(1) with no letters then lets it
    // take any character, even "#"; numbers 27 and -1 are refused and leave joker 1 as it was.
    EXPECT_EQ(logs("Setjoker(\"RT\", 1)\n"
                   "Message(\"%d %d\", Masque(\"RTE\", \"*1E\"), Masque(\"ROE\", \"*1E\"))\n"
                   "Setjoker(1)\n"
                   "Message(\"%d %d\", Masque(\"ROE\", \"*1E\"), Masque(\"R#E\", \"*1E\"))\n"
                   "Setjoker(\"X\", 27)\n"
                   "Setjoker(\"X\", -1)\n"
                   "Message(\"%d\", Masque(\"RIE\", \"*1E\"))"),
              (std::vector<std::string>{"1 0", "1 1", "1"}));
    // The dictionary's alphabet at first: a letter it lacks is no joker's.
    EXPECT_EQ(logs("Message(\"%d %d\", Masque(\"RATE\", \"????\"), Masque(\"RAZE\", \"????\"))"),
              std::vector<std::string>{"1 0"});
    // An alphabet of more than 255 characters is refused; 255 is taken.
    std::string long256(256, 'A'), long255(255, 'B');
    // The 256-letter alphabet is refused, so joker 1 keeps "R" and "A" fails; the 255-letter one
    // is taken and "B" matches.
    EXPECT_EQ(logs("Setjoker(\"R\", 1)\nSetjoker(\"" + long256 + "\", 1)\nMessage(\"%d\", Masque(\"A\", \"?1\"))\n" +
                   "Setjoker(\"" + long255 + "\", 1)\nMessage(\"%d\", Masque(\"B\", \"?1\"))"),
              (std::vector<std::string>{"0", "1"}));
}

// Kept for old scripts: it still runs, after a warning.
TEST_F(LetterBuiltins, DifferenceCountsPlaces) {
    // "CHAT" and "CHOUX" differ in 3 places, and the empty word against "ABC" in 3.
    std::vector<std::string> seen = logs(
        "Message(\"%d %d %d\", Difference(\"CHAT\", \"CHOUX\"), Difference(\"\", \"ABC\"), "
        "Difference(\"RATE\", \"RATE\"))");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "3 3 0");
    // One warning for each of the three calls.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "W66 cette fonction est désormais obsolète"), 3);
}

TEST_F(LetterBuiltins, LetterValuesAndCounts) {
    // Poids gives A to Z their values in order: "AZ" is 1 + 10 = 11, "CHATEAU" is 3 + 4 + 1 + 1 +
    // 1 + 1 + 1 = 12, and in "Ab-C" only A and C count, 1 + 3 = 4.
    EXPECT_EQ(logs("Poids(1, 3, 3, 2, 1, 4, 2, 4, 1, 8, 10, 1, 2, 1, 1, 3, 8, 1, 1, 1, 1, 4, 10, 10, 10, 10)\n"
                   "Message(\"%d %d %d\", Valeur(\"AZ\"), Valeur(\"CHATEAU\"), Valeur(\"Ab-C\"))"),
              std::vector<std::string>{"11 12 4"});
    // One result per argument after the first: "CHAT" holds 1, the list gives {3,0} for "EAU" and
    // the empty text, and the number 123 gives 0.
    EXPECT_EQ(logs("a, b, c = Comptelettres(\"AEIOU\", \"CHAT\", {\"EAU\", \"\"}, 123)\n"
                   "Message(\"%s %s %s\", a, b, c)"),
              std::vector<std::string>{"1 {3,0} 0"});
}

}  // namespace

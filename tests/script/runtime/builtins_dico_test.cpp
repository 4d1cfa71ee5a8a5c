// The dictionary built-ins on a small dictionary the test writes: tests of
// words and prefixes, the word lists, random words within lengths, and
// Chargerdico replacing the run's dictionary.
#include "script/runtime/builtins_dico.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dico/cell.h"
#include "script/runtime/script_harness.h"
#include "script/runtime/small_dico.h"

namespace {

// Fourteen words in alphabetical order, so Tailledico() answers 14. fittingWord's wrap-around and
// Dicoliste's output both follow this order.
const std::vector<std::string> kWords = {"ANE",  "ARBRE", "CHAT",   "CHATEAU", "CHATON", "CHIEN", "EAU",
                                         "LOUP", "MAI",   "MAISON", "OISEAU",  "RATE",   "TERRE", "ZOO"};
// Three more words, loaded alone or after kWords, where the counts give 3 and 17.
const std::vector<std::string> kOthers = {"BETE", "ZEBRE", "ZEBU"};

// The suite writes both files and builds its dictionary once, then shares it with every test. The
// pointer is released from its owner so that TearDownTestSuite can delete it.
class DicoBuiltins : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new smalldico::Folder("dico");
        mainFile = folder->write("mots.txt", kWords);
        otherFile = folder->write("autres.txt", kOthers);
        words = smalldico::load(mainFile).release();
        ASSERT_TRUE(words->isOK);
    }
    static void TearDownTestSuite() {
        delete words;
        delete folder;
    }
    static std::string value(std::string_view expression) { return harness::value(expression, words); }
    // Each source must end in state 3; LoadFailures expects state 5 from an abandoned run.
    static std::vector<std::string> logs(std::string_view source) {
        harness::Outcome o = harness::run(source, words);
        EXPECT_EQ(o.state, 3) << source << "\n" << harness::shown(o);
        return o.logs;
    }
    // get_index can return a cell for another word, so comparing the words keeps exact matches
    // only.
    static const cell* find(std::string_view word) {
        const cell* c = words->get_index(word);
        return c != nullptr && c->word() == word ? c : nullptr;
    }

    static smalldico::Folder* folder;
    static std::string mainFile, otherFile;
    static dico* words;
};

smalldico::Folder* DicoBuiltins::folder = nullptr;
std::string DicoBuiltins::mainFile, DicoBuiltins::otherFile;
dico* DicoBuiltins::words = nullptr;

// From the given word on, then from the first word back up to it.
TEST_F(DicoBuiltins, FittingWordWrapsAround) {
    struct Case {
        const char* from;
        int minLen, maxLen;
        const char* found;  // null: none
    };
    // From ARBRE at length 3 the search passes CHAT, CHATEAU, CHATON and CHIEN to reach EAU. From
    // ZOO at 7 it wraps to the start and stops at CHATEAU. From CHATON at 7 no later word fits, so
    // it wraps back. No word reaches 8 letters, and a range of 5 to 4 is empty.
    const Case cases[] = {
        {"ANE", 3, 3, "ANE"},        {"ARBRE", 3, 3, "EAU"},       {"ZOO", 7, 7, "CHATEAU"},
        {"CHATON", 7, 7, "CHATEAU"}, {"CHATEAU", 7, 7, "CHATEAU"}, {"MAISON", 6, 6, "MAISON"},
        {"OISEAU", 5, 5, "TERRE"},   {"ZOO", 4, 4, "CHAT"},        {"ANE", 8, 99, nullptr},
        {"CHAT", 5, 4, nullptr},
    };
    for (const Case& c : cases) {
        const cell* from = find(c.from);
        ASSERT_NE(from, nullptr) << c.from;
        const cell* found = builtins::fittingWord(*words, from, c.minLen, c.maxLen);
        std::string shown = found != nullptr ? found->word() : "(none)";
        EXPECT_EQ(shown, c.found != nullptr ? c.found : "(none)") << c.from << " " << c.minLen << ".." << c.maxLen;
    }
}

TEST_F(DicoBuiltins, Values) {
    struct Case {
        const char* expression;
        const char* printed;
    };
    const std::string longWord(150, 'A');
    // Mot wants an exact upper-case word, and Debutmot accepts any prefix, the whole word
    // included. Every word begins with "", so Debutmot("") is 1. CHATEAU is the only 7-letter
    // word, so both draws at 7..7 must give it, and no word has two letters or fewer.
    const Case cases[] = {
        {"Mot(\"CHAT\")", "1"},     {"Mot(\"CHA\")", "0"},          {"Mot(\"CHATS\")", "0"},
        {"Mot(\"chat\")", "0"},     {"Mot(\"ZOO\")", "1"},          {"Mot(\"\")", "0"},
        {"Debutmot(\"CHA\")", "1"}, {"Debutmot(\"CHATEAU\")", "1"}, {"Debutmot(\"CHATEAUX\")", "0"},
        {"Debutmot(\"CHX\")", "0"}, {"Debutmot(\"ZOOS\")", "0"},    {"Debutmot(\"\")", "1"},
        {"Tailledico()", "14"},     {"Tiragemot(7, 7)", "CHATEAU"}, {"Tiragemotex(7, 7)", "CHATEAU"},
        {"Tiragemot(8, 99)", ""},   {"Tiragemotex(5, 4)", ""},      {"Tiragemot(-5, 2)", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(value(c.expression), c.printed) << c.expression;
    // Lengths below 1 count from 0: the words of three letters at most.
    std::string shortWord = value("Tiragemot(-5, 3)");
    EXPECT_TRUE(shortWord == "ANE" || shortWord == "EAU" || shortWord == "MAI" || shortWord == "ZOO") << shortWord;
    EXPECT_EQ(value("Mot(\"" + longWord + "\")"), "0");
    EXPECT_EQ(value("Debutmot(\"" + longWord + "\")"), "0");
}

TEST_F(DicoBuiltins, RandomWordsAreWordsOfTheDictionary) {
    // Three hundred draws are each checked with Mot, and every Tiragemotex(4, 5) must have at
    // least 4 letters. Any failure logs a message, so "fin" alone means none failed.
    std::vector<std::string> seen = logs(
        "n = 0\n"
        "boucle (i = 0; i < 300; i++)\n"
        "    m = Tiragemot()\n"
        "    si (Mot(m) == 0)\n"
        "        Message(\"pas un mot : %s\", m)\n"
        "    finsi\n"
        "    si (Longueur(Tiragemotex(4, 5)) < 4)\n"
        "        Message(\"longueur\")\n"
        "    finsi\n"
        "finboucle\n"
        "Message(\"fin\")");
    EXPECT_EQ(seen, std::vector<std::string>{"fin"});
}

TEST_F(DicoBuiltins, WordLists) {
    std::string all = "{";
    // The expected list is kWords in order, between braces and separated by commas.
    for (const std::string& w : kWords) all += w + (w == kWords.back() ? "}" : ",");
    EXPECT_EQ(logs("Dicoliste(l)\nMessage(l)"), std::vector<std::string>{all});
    // The value 5 in l is replaced by the list. The words of 5 or 6 letters are ARBRE, CHIEN and
    // TERRE plus CHATON, MAISON and OISEAU.
    EXPECT_EQ(logs("l = 5\nDicoliste(l, 5, 6)\nMessage(l)"),
              std::vector<std::string>{"{ARBRE,CHATON,CHIEN,MAISON,OISEAU,TERRE}"});
    // A range of 6 to 5 gives an empty list, and an array element can receive a list.
    EXPECT_EQ(logs("Dicoliste(l, 6, 5)\nDicoliste(t[2], 7, 7)\nMessage(\"%s %s\", l, t[2])"),
              std::vector<std::string>{"{} {CHATEAU}"});
    // A list of a function's local variable.
    EXPECT_EQ(logs("%f()\n    Dicoliste(v, 3, 3)\nretour(v)\nMessage(f())"),
              std::vector<std::string>{"{ANE,EAU,MAI,ZOO}"});
}

// With no dictionary, every built-in answers 0 or empty, Debutmot("") included, which answers 1
// when a dictionary is loaded.
TEST(DicoWithout, NothingLoaded) {
    harness::Outcome o = harness::run(
        "Dicoliste(l)\nMessage(\"%d %d %d [%s] [%s] %s\", Mot(\"A\"), Debutmot(\"\"), Tailledico(), Tiragemot(), "
        "Tiragemot(1, 9), l)");
    EXPECT_EQ(o.logs, std::vector<std::string>{"0 0 0 [] [] {}"}) << harness::shown(o);
}

TEST_F(DicoBuiltins, LoadingAnotherDictionary) {
    // After loading autres.txt the run sees 3 words, ZEBRE but not CHAT. The list l built then
    // keeps its words after the second load, whose 17 is 14 + 3 from the two files joined by ";".
    std::vector<std::string> seen = logs(
        "Message(\"%d %d\", Tailledico(), Mot(\"ZEBRE\"))\n"
        "Chargerdico(\"" +
        otherFile +
        "\")\n"
        "Message(\"%d %d %d\", Tailledico(), Mot(\"ZEBRE\"), Mot(\"CHAT\"))\n"
        "Dicoliste(l)\n"
        "Chargerdico(\"" +
        mainFile + ";" + otherFile +
        "\")\n"
        "Message(\"%s %d\", l, Tailledico())");
    EXPECT_EQ(seen, (std::vector<std::string>{"14 0", "Dictionnaire " + otherFile + " chargé", "3 1 0",
                                              "Dictionnaire " + mainFile + ";" + otherFile + " chargé",
                                              "{BETE,ZEBRE,ZEBU} 17"}));
    // The engine's dictionary is the next run's again, untouched.
    EXPECT_EQ(value("Tailledico()"), "14");
    EXPECT_EQ(words->nWords, 14);
}

// The run is abandoned; the dictionary in force stays.
TEST_F(DicoBuiltins, LoadFailures) {
    // The missing file ends the run in state 5 with a failure message that names its path.
    const std::string missing = (folder->path / "absent.txt").string();
    harness::Outcome o = harness::run("Chargerdico(\"" + missing + "\")\nMessage(\"pas ici\")", words);
    EXPECT_EQ(o.state, 5);
    ASSERT_FALSE(o.logs.empty());
    EXPECT_NE(std::find(o.logs.begin(), o.logs.end(), "Echec au chargement du dictionnaire " + missing), o.logs.end())
        << harness::shown(o);
    // Chargerdico is refused inside a liredico loop, and also inside a function called from one.
    // Once arretliredico leaves the loop, loading is allowed again.
    EXPECT_EQ(harness::failure("liredico (m)\n    Chargerdico(\"" + otherFile + "\")\nfinliredico", words),
              "ChargerDico() interdit à l'intérieur d'une boucle LireDico.");
    // Inside a loop of a function called from a loop, too; after the loop it is allowed.
    EXPECT_EQ(
        harness::failure(
            "%f()\n    Chargerdico(\"" + otherFile + "\")\nretour(0)\nliredico (m)\n    x = f()\nfinliredico", words),
        "ChargerDico() interdit à l'intérieur d'une boucle LireDico.");
    EXPECT_EQ(logs("liredico (m)\n    arretliredico\nfinliredico\nChargerdico(\"" + otherFile +
                   "\")\nMessage(\"%d\", Tailledico())"),
              (std::vector<std::string>{"Dictionnaire " + otherFile + " chargé", "3"}));
}

}  // namespace

// What every search sub-command shares, run as a player would: the length
// limits a command starts with, a search that finds nothing, arguments spelled
// as the loaded dictionary spells its words (plain capitals, native case,
// phonetic), option mistakes and the help texts.
#include <gtest/gtest.h>

#include <sstream>

#include "support/test_support.h"

namespace {

using test::contains;
using test::lines;
using test::Outcome;

using Args = std::vector<std::string>;
using Words = std::vector<std::string>;

class CommonCli : public ::testing::Test {
protected:
    Outcome zav(Args args, const std::string& dictionary) {
        args.push_back("--dico");
        args.push_back(dictionary);
        return test::runShell(test::zavCommand(args), dir);
    }
    Outcome zav(const Args& args) { return test::runShell(test::zavCommand(args), dir); }

    static std::string shown(const Args& args) {
        std::string text;
        for (const std::string& a : args) text += a + " ";
        return text;
    }

    test::TempDir dir;
};

// ---- length limits ---------------------------------------------------------------

TEST_F(CommonCli, LengthLimitsStartAtTheDesktopFieldValues) {
    std::string dico = dir.writeList("mots.txt", {"A", "AN", "ANE", "ANTICONSTITUTION", "E", "NE"});
    struct Case {
        Args args;
        Words expected;
    } cases[] = {
        {{"inclus", "ANE"}, {"AN", "ANE", "NE"}},  // 2 letters at least
        {{"inclus", "ANE", "--min", "1"}, {"A", "AN", "ANE", "E", "NE"}},
        {{"inclus", "ANE", "--max", "1"}, {"A", "E"}},          // the default minimum yields
        {{"masque", "?"}, {"A", "E"}},                          // a closed mask sets the length
        {{"masque", "A*"}, {"AN", "ANE", "ANTICONSTITUTION"}},  // an open one: 2 and more
        {{"contient", "N"}, {"AN", "ANE", "NE"}},               // 2 to 15 letters
        {{"contient", "N", "--max", "20"}, {"AN", "ANE", "ANTICONSTITUTION", "NE"}},
        {{"contient", "NTI", "--min", "1"}, {}},  // ANTICONSTITUTION: 16 letters
        {{"contientpas", "Z"}, {"AN", "ANE", "NE"}},
        {{"lexique", "A", "N", "E"}, {"AN", "ANE", "NE"}},
        {{"filtre", "0"}, {"AN", "ANE", "ANTICONSTITUTION", "NE"}},
        {{"anagramme", "NEA", "--mots-max", "3"}, {"ANE"}},
        {{"anagramme", "NEA", "--mots-max", "3", "--min", "1"}, {"A NE", "AN E", "ANE"}},
        {{"puzzle", "A", "N", "--mots-max", "2"}, {"AN"}},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args, dico);
        EXPECT_EQ(lines(r.out), c.expected) << shown(c.args) << r.err;
    }
}

TEST_F(CommonCli, BoggleCountsWordsOfThreeLettersAndMore) {
    std::string dico = dir.writeList("mots.txt", {"AN", "ANE", "NE"});
    Outcome r = zav({"boggle", "AN/E?"}, dico);
    EXPECT_EQ(r.out, "ANE 1\nTotal : 1 point\n") << r.err;
}

// ---- nothing found ------------------------------------------------------------------

// As grep: no output, a word on stderr, exit code 1.
TEST_F(CommonCli, NothingFoundIsSaidOnStderrWithCodeOne) {
    std::string dico = dir.writeList("mots.txt", {"CHAT", "CHIEN", "ELLE", "RAT", "RATE"});
    struct Case {
        Args args;
        const char* err;
    } cases[] = {
        {{"inclus", "XYZ"}, "zav : aucun mot trouvé\n"},
        {{"inclus", "XYZ", "--tout", "--capacite", "1"}, "zav : aucun mot trouvé\n"},
        {{"masque", "Q*"}, "zav : aucun mot trouvé\n"},
        {{"contient", "Z"}, "zav : aucun mot trouvé\n"},
        {{"contientpas", "AEI"}, "zav : aucun mot trouvé\n"},
        {{"lexique", "QU", "OI"}, "zav : aucun mot trouvé\n"},
        {{"filtre", "mot", "CHATS"}, "zav : aucun mot trouvé\n"},
        {{"filtre", "0", "--apres", "RATE"}, "zav : aucun mot trouvé\n"},
        {{"palindrome", "ZO*", "*"}, "zav : aucun mot trouvé\n"},
        {{"doublets", "ELLE", "--distance", "1"}, "zav : aucun mot trouvé\n"},
        {{"escalettre", "RATE", "--distance", "1"}, "zav : aucun mot trouvé\n"},
        {{"anagramme", "XYZ"}, "zav : aucune solution trouvée\n"},
        {{"puzzle", "QU", "OI"}, "zav : aucune solution trouvée\n"},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args, dico);
        EXPECT_EQ(r.code, 1) << shown(c.args);
        EXPECT_EQ(r.out, "") << shown(c.args);
        EXPECT_EQ(r.err, c.err) << shown(c.args);
    }
    // Boggle still gives the grid's score, which counts words too short to list.
    Outcome boggle = zav({"boggle", "RA/T?", "--min", "5"}, dico);
    EXPECT_EQ(boggle.code, 1);
    EXPECT_EQ(boggle.out, "Total : 0 point\n");
    EXPECT_EQ(boggle.err, "zav : aucun mot trouvé\n");
}

// ---- arguments spelled as the dictionary -------------------------------------------

// A dictionary of plain capitals, as the default one: what a player types is
// folded the way its words were ("œ" spelled OE, "æ" AE, accents dropped).
TEST_F(CommonCli, ArgumentsAreFoldedForADictionaryOfCapitals) {
    std::string dico = dir.writeList("mots.txt", {"CAECUM", "COEUR", "ECOEURE", "OEUF", "SOEUR"});
    struct Case {
        Args args;
        Words expected;
    } cases[] = {
        {{"inclus", "cœur", "--anagramme"}, {"COEUR"}},
        {{"inclus", "RUŒC", "--anagramme"}, {"COEUR"}},
        {{"masque", "*cœur*"}, {"COEUR", "ECOEURE"}},
        {{"masque", "cæcum"}, {"CAECUM"}},
        {{"masque", "ÉCŒURÉ"}, {"ECOEURE"}},
        {{"contient", "œ", "--ordre"}, {"COEUR", "ECOEURE", "OEUF", "SOEUR"}},
        {{"contientpas", "œ", "--tolere", "1"}, {"CAECUM"}},
        {{"lexique", "œ", "uf"}, {"OEUF"}},
        {{"filtre", "apres", "cœur", "--max", "5"}, {"COEUR", "OEUF", "SOEUR"}},
        {{"filtre", "0", "--apres", "œuf"}, {"SOEUR"}},
        {{"doublets", "sœur", "--distance", "1"}, {"COEUR"}},
        {{"doublets", "sœur", "cœur"}, {"SOEUR", "COEUR"}},
        {{"anagramme", "rœcu", "--mots-max", "1"}, {"COEUR"}},
        {{"puzzle", "œ", "uf", "--mots-max", "1"}, {"OEUF"}},
        {{"boggle", "OE/UF", "--mot", "œuf"}, {" O E     1  2", " U F     3  4"}},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args, dico);
        EXPECT_EQ(r.code, 0) << shown(c.args) << r.err;
        EXPECT_EQ(lines(r.out), c.expected) << shown(c.args);
    }
    // A cell holds one letter: a ligature in the grid is refused, not split.
    Outcome grid = zav({"boggle", "ŒU/F?"}, dico);
    EXPECT_EQ(grid.code, 2);
    EXPECT_TRUE(contains(grid.err, "une case de la grille ne tient qu'une lettre")) << grid.err;
}

// Lower and upper case differ in a native-case dictionary: arguments go as typed.
TEST_F(CommonCli, ArgumentsGoAsTypedForANativeDictionary) {
    std::string dico = dir.writeList("natif.txt", {"COEUR", "coeur", std::string("c\x9C") + "ur"});
    Outcome r = zav({"masque", "c?ur"}, dico);
    EXPECT_EQ(lines(r.out), (Words{"cœur"})) << r.err;
    r = zav({"masque", "co*"}, dico);
    EXPECT_EQ(lines(r.out), (Words{"coeur"})) << r.err;
    r = zav({"masque", "CŒUR"}, dico);
    EXPECT_EQ(r.code, 1) << r.out;
}

// A phonetic list: pronunciation (in the fine symbol set), a second field of
// the same length, the written word. Its searches run on the pronunciation,
// whose symbols are case-sensitive: arguments go as typed.
TEST_F(CommonCli, PhoneticDictionariesLoadAndTakeArgumentsAsTyped) {
    std::string sounds = dir.writeList(
        "sons.txt", {"Ha;xx;chat", "Hi\xEE;xxx;chien", "k\xEAr;xxx;coeur", "pE;xx;peu", "s\xEAr;xxx;soeur"});
    Outcome r = zav({"masque", "?êr", "--phonetique"}, sounds);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(r.out), (Words{"kêr coeur", "sêr soeur"})) << r.err;
    r = zav({"dico", "info", "--phonetique"}, sounds);
    EXPECT_TRUE(contains(r.out, "Nombre de mots : 5\n")) << r.out << r.err;

    // Symbols in capitals only: the dictionary is not native, yet "h" is not "H".
    std::string capitals = dir.writeList("majuscules.txt", {"HO;xx;chaud", "HU;xx;chou"});
    r = zav({"masque", "H?", "--phonetique"}, capitals);
    EXPECT_EQ(lines(r.out), (Words{"HO chaud", "HU chou"})) << r.err;
    r = zav({"masque", "hu", "--phonetique"}, capitals);
    EXPECT_EQ(r.code, 1) << r.out;
}

// ---- option mistakes --------------------------------------------------------------

TEST_F(CommonCli, OptionMistakesAreNamed) {
    std::string dico = dir.writeList("mots.txt", {"CHAT", "RAT"});
    struct Case {
        Args args;
        const char* err;
    } cases[] = {
        {{"inclus", "CHAT", "--inconnue"}, "zav inclus : option inconnue : --inconnue\n"},
        {{"inclus", "CHAT", "--inconnue", "--tout"}, "zav inclus : option inconnue : --inconnue\n"},
        {{"inclus", "CHAT", "--min"}, "zav inclus : option --min sans valeur\n"},
        {{"inclus", "CHAT", "--max", "--tout"}, "zav inclus : option --max sans valeur\n"},
        {{"masque", "CHAT", "--regle"}, "zav masque : option --regle sans valeur\n"},
        {{"doublets", "CHAT", "--min", "2"}, "zav doublets : option inconnue : --min\n"},
        {{"palindrome", "CH*", "*", "--max", "4"}, "zav palindrome : option inconnue : --max\n"},
    };
    for (const Case& c : cases) {
        Args args = c.args;
        args.insert(args.begin() + 1, {"--dico", dico});  // the mistake stays last
        Outcome r = zav(args);
        EXPECT_EQ(r.code, 2) << shown(c.args);
        EXPECT_EQ(r.err, c.err) << shown(c.args);
    }
}

TEST_F(CommonCli, UnknownCommandsAreSaidSo) {
    struct Case {
        Args args;
        const char* err;
    } cases[] = {
        {{"frobnicate"}, "zav : commande inconnue : frobnicate"},
        {{"dico", "frobnicate"}, "zav : commande inconnue : dico frobnicate"},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args);
        EXPECT_EQ(r.code, 2) << shown(c.args);
        EXPECT_EQ(r.out, "") << shown(c.args);
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
    }
    Outcome family = zav({"dico"});
    EXPECT_TRUE(contains(family.out, "dico info")) << family.out;
    EXPECT_FALSE(contains(family.err, "inconnue")) << family.err;
}

// ---- help texts ----------------------------------------------------------------------

// The sub-command names of `zav --help`, as typed ("dico info").
std::vector<std::string> commandNames(const std::string& help) {
    std::vector<std::string> names;
    bool inList = false;
    for (const std::string& line : lines(help)) {
        if (line == "Commandes :") {
            inList = true;
            continue;
        }
        if (!inList) continue;
        if (line.empty()) break;
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        names.push_back(first == "dico" ? first + " " + second : first);
    }
    return names;
}

// A line made only of options ("  --apres.") continues the list of the line
// before, which then ends with a comma.
bool onlyOptions(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    bool any = false;
    while (words >> word) {
        if (word.rfind("--", 0) != 0) return false;
        any = true;
    }
    return any;
}

TEST_F(CommonCli, EveryHelpTextReadsWell) {
    Outcome top = zav({"--help"});
    ASSERT_EQ(top.code, 0);
    std::vector<std::string> names = commandNames(top.out);
    ASSERT_GE(names.size(), 15u) << top.out;
    for (const std::string& name : names) {
        Args args;
        std::istringstream words(name);
        for (std::string w; words >> w;) args.push_back(w);
        args.push_back("--help");
        Outcome r = zav(args);
        EXPECT_EQ(r.code, 0) << name;
        EXPECT_EQ(r.out.rfind("Usage : zav " + name + " ", 0), 0u) << r.out;
        std::vector<std::string> text = lines(r.out);
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (!onlyOptions(text[i])) continue;
            EXPECT_EQ(text[i - 1].back(), ',') << name << ": « " << text[i] << " » après « " << text[i - 1] << " »";
        }
    }
}

}  // namespace

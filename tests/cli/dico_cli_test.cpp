// The `zav dico` sub-commands end to end: the built program run on small
// files, its output, files and exit codes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"

namespace {

using test::contains;
using test::Outcome;

// Each test gets its own TempDir, and zav runs the built program through the shell inside it.
// Unlike the other CLI fixtures, no --dico is appended, so tests that need a dictionary pass it
// themselves. Without one, `dico info` falls back to the default dictionary.
class DicoCliTest : public ::testing::Test {
protected:
    Outcome zav(const std::vector<std::string>& args) { return test::runShell(test::zavCommand(args), dir); }
    // path gives the full name of a file inside the test directory, whether or not it exists yet,
    // so it can name outputs the command should create.
    std::string path(std::string_view name) const { return dir.path(name).string(); }
    std::string file(std::string_view name) const { return test::readFile(dir.path(name)); }

    test::TempDir dir;
};

// a.txt has five words and a trailing empty line, and b.txt has one, giving 6 words read. The
// hyphen is counted as the one illegal character and dropped, giving AIDEMEMOIRE. Two lines of
// a.txt fold to ETE and are merged, giving 5 written. Output is sorted, in capitals, with CRLF
// endings.
TEST_F(DicoCliTest, NouveauBuildsADictionaryThatLoadsAsTextAndQor) {
    std::string utf8 = dir.write("a.txt",
                                 "\xC3\xA9t\xC3\xA9\nETE\nz\xC3\xA8"
                                 "bre\nc\xC5\x93ur\naide-m\xC3\xA9moire\n\n");
    std::string cp1252 = dir.write("b.txt", "\xE9l\xE8ve\r\n");
    // --qor also writes d.qor beside d.txt, and the loop below checks that both forms load to the
    // same five words.
    Outcome r = zav({"dico", "nouveau", path("d.txt"), utf8, cp1252, "--qor"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(file("d.txt"), "AIDEMEMOIRE\r\nCOEUR\r\nELEVE\r\nETE\r\nZEBRE\r\n");
    EXPECT_TRUE(contains(r.out, "Nombre de fichiers chargés : 2\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Nombre total de mots lus : 6\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "1 caractère illégal détecté\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "dans 1 mot :")) << r.out;
    EXPECT_TRUE(contains(r.out, "Nombre total de mots écrits : 5\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Fichier qor créé")) << r.out;
    // The alphabet is the sorted set of letters used. For example AIDEMEMOIRE, COEUR, ELEVE, ETE
    // and ZEBRE give ABCDEILMORTUVZ. The text file and the qor file must agree on it.
    for (const char* name : {"d.txt", "d.qor"}) {
        Outcome info = zav({"dico", "info", "--dico", path(name)});
        ASSERT_EQ(info.code, 0) << name << info.err;
        EXPECT_TRUE(contains(info.out, "Fichier 1 : " + path(name) + "\n")) << info.out;
        EXPECT_TRUE(contains(info.out, "Nombre de mots : 5\n")) << info.out;
        EXPECT_TRUE(contains(info.out, "Alphabet : ABCDEILMORTUVZ\n")) << info.out;
        // Every word was folded to capitals, so the dictionary is not native-case.
        EXPECT_TRUE(contains(info.out, "Casse native (isNatif) : 0\n")) << info.out;
        EXPECT_TRUE(contains(info.out, "Temps de chargement : ")) << info.out;
    }
}

TEST_F(DicoCliTest, NouveauOptions) {
    struct Case {
        std::vector<std::string> options;
        std::string expected;
    };
    // ref.txt holds CHAT, so --reference drops CHAT from the result in the last case.
    dir.write("ref.txt", "CHAT\r\n");
    const Case cases[] = {
        {{}, "AB\r\nCHAT\r\nCHIEN\r\nLILE\r\n"},
        {{"--invalides", "supprimer"}, "CHAT\r\nCHIEN\r\n"},
        {{"--invalides", "conserver"}, "A-B\r\nCHAT\r\nCHIEN\r\nL'ILE\r\n"},
        {{"--invalides", "changer:_"}, "A_B\r\nCHAT\r\nCHIEN\r\nL_ILE\r\n"},
        {{"--invalides", "supprimer", "--car", "-=changer:\xC3\xA9", "--car", "'=retirer"},
         "A\xE9"
         "B\r\nCHAT\r\nCHIEN\r\nLILE\r\n"},
        {{"--garder-doublons"}, "AB\r\nCHAT\r\nCHAT\r\nCHIEN\r\nLILE\r\n"},
        {{"--sans-majuscules"}, "CHAT\r\nab\r\nchat\r\nchien\r\nl\xEEle\r\n"},
        {{"--reference", path("ref.txt")}, "AB\r\nCHIEN\r\nLILE\r\n"},
    };
    // Five lines: chat and CHAT fold to one word unless duplicates are kept, and two words carry
    // punctuation that each --invalides mode treats differently. Every case rewrites d.txt from
    // this same list.
    std::string list = dir.write("l.txt", "chien\nchat\nl'\xC3\xAEle\na-b\nCHAT\n");
    for (const Case& c : cases) {
        std::vector<std::string> args = {"dico", "nouveau", path("d.txt"), list};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Outcome r = zav(args);
        // Failures are labelled with the first option only, or "(none)" for the default case.
        std::string shown = c.options.empty() ? "(none)" : c.options[0];
        ASSERT_EQ(r.code, 0) << shown << r.err;
        EXPECT_EQ(file("d.txt"), c.expected) << shown;
    }
}

// Exit code 2 marks a usage mistake (missing argument, bad option or value, wrong extension). Code
// 1 marks a file that cannot be opened or created. Only a fragment of stderr is matched.
TEST_F(DicoCliTest, ReportsErrorsInFrench) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    std::string list = dir.write("l.txt", "mot\n");
    std::string absent = path("absent.txt");
    const Case cases[] = {
        {{"dico", "nouveau"}, 2, "fichier dictionnaire à créer manquant"},
        {{"dico", "nouveau", path("d.txt")}, 2, "liste de mots manquant"},
        {{"dico", "nouveau", path("d.txt"), absent}, 1, "Impossible d'ouvrir le fichier " + absent},
        {{"dico", "nouveau", path("d.txt"), list, "--invalides", "effacer"}, 2, "action inconnue : effacer"},
        {{"dico", "nouveau", path("d.txt"), list, "--invalides", "changer:ab"}, 2, "un seul caractère"},
        {{"dico", "nouveau", path("d.txt"), list, "--car", "-retirer"}, 2, "--car attend"},
        {{"dico", "nouveau", path("d.dic"), list, "--qor"}, 2, "« .txt »"},
        {{"dico", "nouveau", path("no/d.txt"), list}, 1, "Impossible d'ouvrir le fichier " + path("no/d.txt")},
        {{"dico", "nouveau", path("d.txt"), list, "--reference", absent}, 1, "dictionnaire de référence"},
        {{"dico", "nouveau", path("d.txt"), list, "--inconnue", "x"}, 2, "option inconnue : --inconnue"},
        {{"dico", "qor", path("l.TXT")}, 2, "« .txt »"},
        {{"dico", "qor", absent}, 1, "Echec à la création du fichier qor"},
        {{"dico", "info", "--dico", absent}, 1, "introuvable ou invalide"},
        {{"dico", "info", "de", "trop"}, 2, "argument inattendu : de"},
        {{"dico", "compare", list}, 2, "fichier 2 manquant"},
        {{"dico", "compare", list, absent}, 1, "Impossible d'ouvrir le fichier " + absent},
        {{"dico", "compare", list, list, "--seul-a", path("no/x.txt")}, 1, "Impossible d'ouvrir le fichier"},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args);
        // The label is the sub-command plus the last argument, which is usually the one at fault.
        std::string shown = c.args[1] + " " + (c.args.size() > 2 ? c.args.back() : "");
        EXPECT_EQ(r.code, c.code) << shown;
        EXPECT_TRUE(contains(r.err, c.err)) << shown << "\n" << r.err;
    }
}

// Counts agree in number: 0 and 1 take the singular.
TEST_F(DicoCliTest, NouveauCountsAgreeInNumber) {
    struct Case {
        const char* list;
        std::vector<std::string> lines;
    } cases[] = {
        {"chat\nCHAT\nl'eau\n", {"1 doublon éliminé\n", "1 caractère illégal détecté\n", "dans 1 mot :"}},
        {"chat\nCHAT\nchat\nl'eau\nl'air\n", {"2 doublons éliminés\n", "dans 2 mots :"}},
        {"a-b\nl'eau\n", {"2 caractères illégaux détectés\n"}},
    };
    for (const Case& c : cases) {
        // Each case overwrites l.txt and d.txt. In the first case chat and CHAT merge (1
        // duplicate) and l'eau has one illegal character. In the second, three forms of chat give
        // 2 duplicates and two words carry an apostrophe (2 words).
        Outcome r = zav({"dico", "nouveau", path("d.txt"), dir.write("l.txt", c.list)});
        ASSERT_EQ(r.code, 0) << c.list << r.err;
        for (const std::string& line : c.lines) EXPECT_TRUE(contains(r.out, line)) << line << " in\n" << r.out;
    }
    // compare reports line counts on stderr, and 1 versus 2 lines checks singular against plural
    // there as well.
    Outcome compare = zav({"dico", "compare", dir.write("a.txt", "A\n"), dir.write("b.txt", "A\nB\n")});
    EXPECT_TRUE(contains(compare.err, "Fichier 1 : 1 ligne\nFichier 2 : 2 lignes\n")) << compare.err;
}

// An unreadable input among others is reported, the rest still makes the
// dictionary, and the exit code tells that something went wrong.
TEST_F(DicoCliTest, NouveauSkipsUnreadableInputs) {
    std::string list = dir.write("l.txt", "mot\n");
    // The missing file comes first, yet the list after it is still read.
    Outcome r = zav({"dico", "nouveau", path("d.txt"), path("absent.txt"), list});
    // The dictionary is written, but the exit code still reports the failed input.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(file("d.txt"), "MOT\r\n");
}

TEST_F(DicoCliTest, QorCompressesAList) {
    std::string text;
    // Adding 100000 keeps every number at six digits, so the 3000 lines are distinct, equal in
    // length (11 bytes with CRLF) and already in sorted order.
    for (int i = 0; i < 3000; ++i) text += "MOT" + std::to_string(100000 + i) + "\r\n";
    dir.write("d.txt", text);
    Outcome r = zav({"dico", "qor", path("d.txt")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Fichier qor créé\n");
    // 3000 lines of 11 bytes make 33000 bytes, so the qor file must stay under 16500.
    EXPECT_LT(file("d.qor").size(), text.size() / 2);
    Outcome info = zav({"dico", "info", "--dico", path("d.qor")});
    EXPECT_TRUE(contains(info.out, "Nombre de mots : 3000\n")) << info.out << info.err;
}

TEST_F(DicoCliTest, CompareListsTheDifferencesOrWritesThem) {
    // The two lists differ in line endings and in the bytes of their third and second words. Those
    // two words still count as common, together with A, giving "Communs : 2".
    std::string a = dir.write("a.txt", "C\nA\n\xC3\xA9t\xC3\xA9\n");
    std::string b = dir.write("b.txt", "B\r\n\xE9t\xE9\r\nA\r\n");
    Outcome r = zav({"dico", "compare", a, b});
    ASSERT_EQ(r.code, 0) << r.err;
    // Without output files, differences go to stdout in diff style: "<" for first-only words, ">"
    // for second-only words.
    EXPECT_EQ(r.out, "< C\n> B\n");
    EXPECT_TRUE(contains(r.err, "Communs : 2")) << r.err;
    r = zav({"dico", "compare", a, b, "--seul-a", path("1.txt"), "--commun", path("3.txt")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(file("1.txt"), "C\r\n");
    // The common list is written in sorted order with CRLF endings, the accented word in its
    // single-byte form.
    EXPECT_EQ(file("3.txt"), "A\r\n\xE9t\xE9\r\n");
    // Only the lists that were asked for are written, so no second-only file appears.
    EXPECT_FALSE(std::filesystem::exists(dir.path("2.txt")));
    EXPECT_TRUE(contains(r.out, "Mots dans fichier 1 mais pas dans fichier 2 : 1\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Mots dans fichier 2 et aussi dans fichier 1 (intersection) : 2\n")) << r.out;
}

TEST_F(DicoCliTest, ExplainsItselfInFrench) {
    for (const char* name : {"info", "nouveau", "qor", "compare"}) {
        Outcome r = zav({"dico", name, "--help"});
        EXPECT_EQ(r.code, 0) << name;
        EXPECT_TRUE(contains(r.out, std::string("Usage : zav dico ") + name)) << r.out;
    }
    Outcome r = zav({"dico", "--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* name : {"dico info", "dico nouveau", "dico qor", "dico compare"})
        EXPECT_TRUE(contains(r.out, name)) << r.out;
}

TEST_F(DicoCliTest, InfoDescribesTheDefaultDictionary) {
    // The test needs the built default dictionary, and it is skipped rather than failed when that
    // is absent.
    if (test::defaultDico().empty()) GTEST_SKIP() << "default dictionary not built";
    Outcome r = zav({"dico", "info"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "Alphabet : ABCDEFGHIJKLMNOPQRSTUVWXYZ\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Casse native (isNatif) : 0\n")) << r.out;
    auto at = r.out.find("Nombre de mots : ");
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of "Nombre de mots : ", so atoi reads the number right after it.
    EXPECT_GT(std::atoi(r.out.c_str() + at + 17), 300000) << r.out;
}

}  // namespace

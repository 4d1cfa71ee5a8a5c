// The single-word search sub-commands end to end: the built program on a small
// dictionary (UTF-8 in and out, options, paging, errors), and on the default
// dictionary against `an -w` and `grep -E` when they are installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "support/test_support.h"

namespace {

using test::contains;
using test::lines;
using test::Outcome;
using test::shellQuote;

class SearchCli : public ::testing::Test {
protected:
    // Thirteen words chosen so that each sub-command below keeps a different small subset;
    // PagingWithTheContinuationWord relies on the count of 13.
    SearchCli() {
        dico = dir.writeList("mots.txt", {"AIMONS", "ANA", "ANE", "CHAT", "CHATEAU", "CHATO", "EAU", "ET", "ETE",
                                          "MAISON", "MAISONS", "T", "TE"});
    }
    // Runs a shell command line; answers its exit code and both outputs.
    Outcome shell(const std::string& command) { return test::runShell(command, dir); }
    // Every call appends --dico, pointing at the fixture's list unless another dictionary is
    // given.
    Outcome zav(std::vector<std::string> args, const std::string& dictionary = "") {
        args.push_back("--dico");
        args.push_back(dictionary.empty() ? dico : dictionary);
        return shell(test::zavCommand(args));
    }
    // Fails the test on a nonzero exit code, then answers stdout split into lines.
    std::vector<std::string> words(std::vector<std::string> args) {
        Outcome r = zav(std::move(args));
        EXPECT_EQ(r.code, 0) << r.err;
        return lines(r.out);
    }

    test::TempDir dir;
    std::string dico;
};

using Words = std::vector<std::string>;

TEST_F(SearchCli, EachSubCommand) {
    struct Case {
        std::vector<std::string> args;
        Words expected;
    } cases[] = {
        {{"inclus", "été", "--min", "1"}, {"ET", "ETE", "T", "TE"}},  // upper-cased, accents removed
        {{"inclus", "ETE", "--anagramme"}, {"ETE"}},
        {{"inclus", "ATEX", "--ordre", "meme", "--min", "1"}, {"T", "TE"}},
        {{"inclus", "XETA", "--ordre", "inverse", "--min", "1"}, {"T", "TE"}},
        {{"inclus", "TE?", "--min", "3"}, {"ETE"}},
        {{"masque", "?1N?1", "--regle", "injection"}, {"ANA"}},
        {{"masque", "?1N?1"}, {"ANA", "ANE"}},
        {{"masque", "CHAT*"}, {"CHAT", "CHATEAU", "CHATO"}},
        {{"contient", "OZN", "--nombre", "2"}, {"AIMONS", "MAISON", "MAISONS"}},
        {{"contient", "SN", "--ordre"}, {"MAISON", "MAISONS"}},
        {{"contient", "NS", "--ordre"}, {"AIMONS", "MAISONS"}},
        {{"contientpas", "N", "--tolere", "0", "--max", "2", "--min", "1"}, {"ET", "T", "TE"}},
        {{"lexique", "CHA", "T,EAU", "--min", "1"}, {"CHAT", "CHATEAU", "EAU", "T"}},
        {{"filtre", "15", "MAISON", "--min", "1"}, {"MAISON", "MAISONS", "T", "TE"}},
        {{"filtre", "apres", "MAISON", "--max", "1"}, {"T"}},  // the default minimum yields to --max
        {{"filtre", "lgmax", "--argument", "1", "--min", "1"}, {"T"}},
        {{"filtre", "4", "?1?2?1", "--drapeau", "1"}, {"ANA", "ETE"}},
        {{"inclus", "TEE", "--tri", "taille-inverse", "--min", "1"}, {"ETE", "TE", "ET", "T"}},
        {{"inclus", "TEE", "--tri", "3", "--min", "1"}, {"T", "ET", "TE", "ETE"}},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args);
        std::string shown;
        // The arguments are joined only to name the failing case in the messages.
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(r.code, 0) << shown << r.err;
        EXPECT_EQ(lines(r.out), c.expected) << shown;
    }
}

TEST_F(SearchCli, OutputIsUtf8) {
    // The list holds CP1252 bytes while the query is UTF-8; the results must come back in UTF-8.
    std::string native = dir.writeList("natif.txt", {"caf\xE9", "th\xE9"});
    Outcome r = zav({"inclus", "caféthé"}, native);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(r.out), (Words{"café", "thé"}));
}

TEST_F(SearchCli, PagingWithTheContinuationWord) {
    // A capacity of 5 cuts the 13 sorted words after CHATEAU, and stderr tells how to ask for the
    // next page.
    Outcome first = zav({"filtre", "0", "--capacite", "5", "--min", "1"});
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(lines(first.out), (Words{"AIMONS", "ANA", "ANE", "CHAT", "CHATEAU"}));
    EXPECT_TRUE(contains(first.err, "--apres \"CHATEAU\"")) << first.err;
    // --apres takes the last word shown, and the next page starts right after it, at CHATO.
    Outcome next = zav({"filtre", "0", "--capacite", "5", "--apres", "CHATEAU", "--min", "1"});
    EXPECT_EQ(lines(next.out), (Words{"CHATO", "EAU", "ET", "ETE", "MAISON"}));
    // --tout ignores the page size and prints all 13 words, leaving stderr empty, with no
    // continuation hint.
    Outcome all = zav({"filtre", "0", "--capacite", "5", "--tout", "--min", "1"});
    EXPECT_EQ(lines(all.out).size(), 13u);
    EXPECT_EQ(lines(all.out).back(), "TE");
    EXPECT_EQ(all.err, "");
    Outcome one = zav({"filtre", "0", "--capacite", "1"});
    // With a capacity of 1, the notice on stderr uses the singular "résultat".
    EXPECT_TRUE(contains(one.err, "liste limitée à 1 résultat ;")) << one.err;
    // --tout sorts the whole list, not each page.
    Outcome sized = zav({"filtre", "0", "--capacite", "5", "--tout", "--tri", "taille", "--min", "1"});
    // Sorting by size over the whole list puts T first, although it would only be reached on the
    // third page of 5.
    EXPECT_EQ(lines(sized.out), (Words{"T", "ET", "TE", "ANA", "ANE", "EAU", "ETE", "CHAT", "CHATO", "AIMONS", "MAISON",
                                       "CHATEAU", "MAISONS"}));
}

TEST_F(SearchCli, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"masque", "A*", "--regle", "stricte"}, "--regle : valeur inconnue"},
        {{"inclus", "A", "--ordre", "gauche"}, "--ordre : valeur inconnue"},
        {{"filtre", "16", "A"}, "hors de 0..15"},
        {{"filtre", "nimporte"}, "numéro de filtre"},
        {{"inclus"}, "jeu de lettres manquant"},
        {{"masque", "A", "B"}, "argument inattendu"},
        {{"contient", "A", "--nombre", "x"}, "valeur entière attendue"},
        {{"inclus", "A", "--inconnue", "1"}, "option inconnue"},
        {{"inclus", "A", "--inconnue"}, "option inconnue : --inconnue"},
        {{"inclus", "A", "--min"}, "option --min sans valeur"},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args);
        // Every usage error exits 2, whereas a missing dictionary file exits 1 (checked below).
        EXPECT_EQ(r.code, 2) << c.args[0] << " " << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
    Outcome missing = zav({"inclus", "A"}, dir.path("absent.txt").string());
    EXPECT_EQ(missing.code, 1);
}

// ---- the default dictionary against the peers -----------------------------------

std::set<std::string> asSet(const std::string& text) {
    // The outputs are compared as sets, so their order and any repeated line cannot make them
    // differ.
    auto l = lines(text);
    return {l.begin(), l.end()};
}

class PeerAgreement : public SearchCli {
protected:
    void SetUp() override {
        qor = test::defaultDico();
        if (qor.empty()) GTEST_SKIP() << "dictionnaire par défaut absent";
        // The dictionary's companion .txt list sits beside it under the same name; `tr -d '\r'`
        // copies it with CR removed, so grep's `$` and `an` see the same words as the program.
        std::string txt = std::filesystem::path(qor).replace_extension(".txt").string();
        list = dir.path("francais.lf.txt").string();
        ASSERT_EQ(shell("tr -d '\\r' < " + shellQuote(txt) + " > " + shellQuote(list)).code, 0);
    }
    std::string qor, list;
};

TEST_F(PeerAgreement, InclusAgreesWithAn) {
    // `an` is looked for only at this fixed path, and the test is skipped when it is absent.
    if (!std::filesystem::exists("/usr/games/an")) GTEST_SKIP() << "an absent";
    for (const char* letters : {"ARBRES", "ECRITURE", "QUOI"}) {
        // --min 1 and --tout are needed so that short words are kept and no page limit cuts the
        // list that is compared with `an -w`.
        Outcome ours = zav({"inclus", letters, "--tout", "--min", "1"}, qor);
        Outcome an = shell("/usr/games/an -w -d " + shellQuote(list) + " " + letters);
        ASSERT_EQ(ours.code, 0) << ours.err;
        EXPECT_FALSE(ours.out.empty());
        EXPECT_EQ(asSet(ours.out), asSet(an.out)) << letters;
    }
}

TEST_F(PeerAgreement, MasqueAgreesWithGrep) {
    struct Case {
        const char* mask;
        const char* regex;
    } cases[] = {{"?A?S?N", "^.A.S.N$"}, {"*TION", "^.*TION$"}, {"RE+S", "^RE.+S$"}, {"A*E*Z", "^A.*E.*Z$"}};
    for (const Case& c : cases) {
        Outcome ours = zav({"masque", c.mask, "--tout"}, qor);
        Outcome grep = shell(std::string("grep -E ") + shellQuote(c.regex) + " " + shellQuote(list));
        ASSERT_EQ(ours.code, 0) << ours.err;
        // A non-empty result keeps the comparison from passing trivially when both sides find
        // nothing.
        EXPECT_FALSE(ours.out.empty()) << c.mask;
        EXPECT_EQ(asSet(ours.out), asSet(grep.out)) << c.mask;
    }
}

}  // namespace

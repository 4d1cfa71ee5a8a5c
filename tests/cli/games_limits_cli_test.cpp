// The game sub-commands on inputs that would once run without end or lose
// letters: a puzzle that cannot succeed ends on Ctrl-C with what it found, a
// Boggle grid of "?" areas finishes, a grid with letters beyond its cells is
// refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using test::contains;
using test::Outcome;

class GamesLimitsCli : public ::testing::Test {
protected:
    GamesLimitsCli() {
        std::vector<std::string> words;
        for (char a = 'A'; a <= 'H'; ++a)
            for (char b = 'A'; b <= 'H'; ++b)
                for (char c = 'A'; c <= 'H'; ++c) words.push_back({a, b, c});
        dico = dir.writeList("mots.txt", words);
    }
    std::string zav(std::vector<std::string> args) {
        args.push_back("--dico");
        args.push_back(dico);
        return test::zavCommand(args);
    }

    test::TempDir dir;
    std::string dico;
};

// Every order of thirty one-letter pieces cuts into words until QZX comes:
// only Ctrl-C ends it. The command says so and exits as interrupted.
TEST_F(GamesLimitsCli, PuzzleEndsOnCtrlC) {
    std::vector<std::string> args = {"puzzle"};
    for (int i = 0; i < 30; ++i) args.emplace_back(1, char('A' + i % 8));
    args.emplace_back("QZX");
    Outcome r = test::runShell("timeout --preserve-status -s INT -k 60 2 " + zav(args), dir);
    EXPECT_EQ(r.code, 130) << r.err;
    EXPECT_TRUE(contains(r.err, "recherche interrompue")) << r.err;
}

TEST_F(GamesLimitsCli, BoggleGrids) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;  // a part of stderr
    } cases[] = {
        {{"boggle", "??? ???/??? ???/??? ???", "--min", "3", "--tout"}, 0, ""},
        {{"boggle", "?????????/?????????/?????????/?????????", "--tout"}, 0, ""},
        {{"boggle", "ABCDEFGHABCDEFGHA", "--colonnes", "4", "--lignes", "4"},
         2,
         "la grille a 17 lettres pour 16 cases"},
        {{"boggle", "ABCD/EFGHA/BCDE/FGHA", "--colonnes", "4"}, 2, "la ligne 2 a 5 lettres pour 4 cases"},
        {{"boggle", "ABC/DEF/GHA/BCD", "--lignes", "3"}, 2, "la grille a 12 lettres pour 9 cases"},
    };
    for (const Case& c : cases) {
        Outcome r = test::runShell(zav(c.args), dir);
        EXPECT_EQ(r.code, c.code) << c.args[1] << ": " << r.err;
        EXPECT_TRUE(contains(r.err, c.err)) << c.args[1] << ": " << r.err;
        if (c.code == 0) EXPECT_TRUE(contains(r.out, "Total : ")) << c.args[1];
    }
}

}  // namespace

// The game sub-commands end to end (doublets, escalettre, boggle, puzzle,
// palindrome): the built program run on a small dictionary, its output and
// exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "support/test_support.h"

namespace {

using test::contains;
using test::lines;
using test::Outcome;

// Twenty-six words that hold ladders (COLD…WARM), letter additions from RAT, Boggle words and
// palindrome halves. ZZZZ has no neighbour. zav appends the dictionary to every command.
class GamesCli : public ::testing::Test {
protected:
    GamesCli() {
        dico = dir.writeList("mots.txt", {"ALA",   "BOLD", "CHAT",  "COLD",  "CORD",   "ELLE",  "ET",   "GALA",  "HAT",
                                          "RAT",   "RATE", "RATES", "RES",   "RESALA", "RESTE", "STAR", "STARE", "TARE",
                                          "TARES", "TE",   "TEAR",  "TEARS", "WARD",   "WARM",  "WORD", "ZZZZ"});
    }
    Outcome zav(std::vector<std::string> args) {
        args.push_back("--dico");
        args.push_back(dico);
        return test::runShell(test::zavCommand(args), dir);
    }

    test::TempDir dir;
    std::string dico;
};

TEST_F(GamesCli, Ladders) {
    struct Case {
        std::vector<std::string> args;
        int code;
        // out is compared only when non-empty, so cases whose output is a long path check just the
        // exit code and stderr.
        std::string out, err;  // err: a part of stderr
    } cases[] = {
        {{"doublets", "cold", "warm"}, 0, "COLD\nCORD\nWORD\nWARD\nWARM\n", ""},
        {{"doublets", "COLD"}, 0, "BOLD\nCORD\n", ""},
        {{"doublets", "COLD", "--distance", "2"}, 0, "WORD\n", ""},
        {{"doublets", "COLD", "--plus-loin"}, 0, "WARM\n", ""},
        {{"doublets", "COLD", "ZZZZ"}, 1, "", "aucun chemin de COLD à ZZZZ"},
        {{"doublets", "COLD", "RATES"}, 1, "", "n'ont pas la même longueur"},
        {{"doublets", "CALD", "WARM"}, 1, "", "mot inconnu du dictionnaire : CALD"},
        {{"doublets", "COLD", "WARM", "--plus-loin"}, 2, "", "s'excluent"},
        {{"escalettre", "RAT", "TEARS"}, 0, "", ""},
        {{"escalettre", "RAT", "--distance", "1"}, 0, "STAR\nTARE\nTEAR\n", ""},
        {{"escalettre", "RAT", "--plus-loin"}, 0, "RATES\nSTARE\nTARES\nTEARS\n", ""},
        {{"escalettre", "RAT", "XYZW"}, 1, "", "certaines de ses lettres manquent"},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args);
        std::string what = c.args[0] + " " + c.args[1];
        EXPECT_EQ(r.code, c.code) << what << r.err;
        if (!c.out.empty()) {
            EXPECT_EQ(r.out, c.out) << what;
        }
        EXPECT_TRUE(contains(r.err, c.err)) << what << ": " << r.err;
    }
    // The escalettre path from RAT to TEARS is only checked for its ends and a plausible length,
    // so this test does not depend on which shortest path is chosen.
    Outcome path = zav({"escalettre", "RAT", "TEARS"});
    EXPECT_TRUE(path.out.rfind("RAT\n", 0) == 0 && path.out.size() > 10 && contains(path.out, "\nTEARS\n")) << path.out;
}

// With one word per page and --tout, a multiset collects every printed line, so a word repeated
// across pages or a missing one fails the comparison.
TEST_F(GamesCli, DistancePagesCoverTheLevelOnce) {
    for (const char* command : {"escalettre", "doublets"}) {
        // The start word is picked by the command's first letter: RAT for escalettre, COLD for
        // doublets.
        std::string start = command[0] == 'e' ? "RAT" : "COLD";
        Outcome r = zav({command, start, "--distance", "1", "--capacite", "1", "--tout"});
        ASSERT_EQ(r.code, 0) << r.err;
        std::multiset<std::string> lines;
        std::size_t from = 0;
        for (std::size_t end; (end = r.out.find('\n', from)) != std::string::npos; from = end + 1)
            lines.insert(r.out.substr(from, end - from));
        using Lines = std::multiset<std::string>;
        Lines expected = command[0] == 'e' ? Lines{"STAR", "TARE", "TEAR"} : Lines{"BOLD", "CORD"};
        EXPECT_EQ(lines, expected) << command;
        // Without --tout, only the first page is printed, and stderr tells how to continue with
        // --apres.
        Outcome first = zav({command, start, "--distance", "1", "--capacite", "1"});
        EXPECT_TRUE(contains(first.err, "pour continuer : --apres")) << first.err;
    }
}

TEST_F(GamesCli, Boggle) {
    // Rows are split by "/". Each listed word scores 1 here, and the total sums them.
    Outcome r = zav({"boggle", "chat/e?"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "CHAT 1\nHAT 1\nRAT 1\nTARE 1\nTotal : 4 points\n");
    // --colonnes 4 cuts the same six letters into rows without "/". With --min 2, two-letter words
    // are listed with 0 points.
    Outcome two = zav({"boggle", "CHATE?", "--colonnes", "4", "--min", "2"});
    ASSERT_EQ(two.code, 0) << two.err;
    EXPECT_TRUE(contains(two.out, "TE 0\n") && contains(two.out, "ET 0\n")) << two.out;
    Outcome path = zav({"boggle", "CHAT/E?", "--mot", "tare"});
    ASSERT_EQ(path.code, 0) << path.err;
    // The left block is the grid, and the right block numbers the cells of the path. For TARE: T
    // is 1, A is 2, the "?" serves as R (3), E is 4. Unused cells show ".".
    EXPECT_EQ(path.out,
              " C H A T     .  .  2  1\n"
              " E ?         4  3  .  .\n");
    Outcome absent = zav({"boggle", "CHAT/E?", "--mot", "WARM"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_TRUE(contains(absent.err, "WARM est absent de la grille")) << absent.err;
    // A grid that does not fit the given shape is refused as a usage mistake.
    EXPECT_EQ(zav({"boggle", "ABC"}).code, 2);
    EXPECT_EQ(zav({"boggle", "ABCD", "--lignes", "1"}).code, 2);
}

TEST_F(GamesCli, PuzzleAndPalindrome) {
    // Pieces may be separate arguments. With one word at most, only RATE joins them.
    Outcome p = zav({"puzzle", "ra", "t,e", "--mots-max", "1"});
    ASSERT_EQ(p.code, 0) << p.err;
    EXPECT_EQ(p.out, "RATE\n");
    // One argument with spaces gives the pieces RA, T, E, T, and the two-word solutions are
    // listed.
    Outcome two = zav({"puzzle", "RA T E T"});
    ASSERT_EQ(two.code, 0) << two.err;
    EXPECT_EQ(two.out, "ET RAT\nRAT TE\n");

    Outcome left = zav({"palindrome", "ESOPE RES*", "* SE REPOSE"});
    ASSERT_EQ(left.code, 0) << left.err;
    EXPECT_EQ(left.out, "RES\nRESALA\nRESTE\n");
    // --sens chooses which side of the palindrome is searched. Left gives RES, RESALA and RESTE.
    // Right gives ALA and ET. An unknown direction is refused with code 2.
    Outcome right = zav({"palindrome", "ESOPE RES*", "* SE REPOSE", "--sens", "droite"});
    ASSERT_EQ(right.code, 0) << right.err;
    EXPECT_EQ(right.out, "ALA\nET\n");
    EXPECT_EQ(zav({"palindrome", "RES*", "*", "--sens", "haut"}).code, 2);
}

}  // namespace

// `zav expert` end to end on a small dictionary: filters by name numbered in
// the order given, the logic, values with a count, paging, and the errors a
// player can make.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using test::contains;
using test::lines;
using test::Outcome;
using Words = std::vector<std::string>;

// Twelve words shared by every test. zav puts "expert" first and the dictionary last, so each case
// gives the logic expression followed by NAME=VALUE filters, numbered 1, 2, … in the order given.
class ExpertCli : public ::testing::Test {
protected:
    ExpertCli() {
        dico = dir.writeList("mots.txt", {"CHAT", "CHATS", "CHIEN", "CHIENNE", "CHIENS", "COEUR", "NICHE", "NICHES",
                                          "RAT", "RATS", "RIEN", "TRAC"});
    }
    Outcome zav(std::vector<std::string> args) {
        args.insert(args.begin(), "expert");
        args.push_back("--dico");
        args.push_back(dico);
        return test::runShell(test::zavCommand(args), dir);
    }

    test::TempDir dir;
    std::string dico;
};

// Example: with masque=*1 and mot=*1S, a word is kept when the word plus S is also in the list, so
// CHAT→CHATS, CHIEN→CHIENS, NICHE→NICHES and RAT→RATS. contient=CHNS,3 keeps words holding at
// least three of those letters: CHIENS, with four, passes.
TEST_F(ExpertCli, CombinesTheFiltersGiven) {
    struct Case {
        std::vector<std::string> args;
        Words expected;
    } cases[] = {
        {{"1 et 2", "inclus=chiens", "masque=C*"}, {"CHIEN", "CHIENS"}},
        {{"1 ou 2", "inclus=chiens", "masque=RAT*"}, {"CHIEN", "CHIENS", "NICHE", "NICHES", "RAT", "RATS"}},
        {{"(1 ou 2) et 3", "masque=CH*", "masque=R*", "lgmax=4"}, {"CHAT", "RAT", "RATS", "RIEN"}},
        {{"1", "contient=CHNS,3"}, {"CHATS", "CHIEN", "CHIENNE", "CHIENS", "NICHE", "NICHES"}},
        {{"1 et 2", "contientpas=AEIOU,1", "lgmin=4"}, {"CHAT", "CHATS", "RATS", "TRAC"}},
        {{"1 et 2", "masque=*1", "mot=*1S"}, {"CHAT", "CHIEN", "NICHE", "RAT"}},
        {{"2", "inclus=chiens", "contient=cœur"}, {"COEUR"}},  // folded as the dictionary was
        {{"1 et 7", "masque=R*"}, {"RAT", "RATS", "RIEN"}},    // a slot without a filter counts true
        {{"1", "masque=C*", "--apres", "CHIEN"}, {"CHIENNE", "CHIENS", "COEUR"}},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args);
        EXPECT_EQ(r.code, 0) << c.args[0] << " " << r.err;
        EXPECT_EQ(lines(r.out), c.expected) << c.args[0];
    }
}

TEST_F(ExpertCli, PagesWithAll) {
    // With pages of 5, --tout prints all of them, 5+5+2, so every one of the 12 words must appear.
    Outcome r = zav({"1", "masque=*", "--capacite", "5", "--tout"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(r.out).size(), 12u);
}

// Malformed logic, unknown or badly written filters, no filter or more than six give code 2. A
// search that finds nothing gives code 1. In every case stdout stays empty.
TEST_F(ExpertCli, PlayerErrors) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"(1 et 2", "inclus=CHIENS", "masque=C*"}, 2, "Logique de filtre invalide"},
        {{"1 + 2", "inclus=CHIENS", "masque=C*"}, 2, "Logique de filtre invalide"},
        {{"1 et x", "inclus=CHIENS"}, 2, "Logique de filtre invalide"},
        {{"1", "frob=2"}, 2, "filtre inconnu « frob »"},
        {{"1", "inclus"}, 2, "NOM=VALEUR"},
        {{"1"}, 2, "au moins un filtre"},
        {{"1", "lgmin=1", "lgmin=1", "lgmin=1", "lgmin=1", "lgmin=1", "lgmin=1", "lgmin=1"}, 2, "six filtres au plus"},
        {{"1", "masque=XYZ*"}, 1, "aucun mot trouvé"},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[0];
        EXPECT_TRUE(r.out.empty()) << c.args[0];
        EXPECT_TRUE(contains(r.err, c.message)) << c.args[0] << ": " << r.err;
    }
}

}  // namespace

// The sample scripts of exemples/, each run as a player would run it, with
// the answers a player types, on a small dictionary whose words the expected
// lists name.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "script/runtime/builtin_host.h"
#include "support/test_support.h"

namespace {

using builtintest::Host;

const std::vector<std::string> kWords = {"ARE",    "BADE", "CAGE", "CHATS", "CHIEN",  "CHIENS", "CHINE",
                                         "CHINES", "EAU",  "GAGE", "NICHE", "NICHEE", "NICHES", "PAPE",
                                         "PASE",   "RARE", "SAPE", "TATE",  "ZEN"};

std::vector<std::string> exampleLines(const std::string& name) {
    std::ifstream in(std::string(ZAV_SOURCE_DIR) + "/exemples/" + name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct Example {
    const char* script;
    std::deque<std::string> typed;
    std::vector<std::string> selected;  // the selection, exactly
    const char* logged;                 // a line of the log
};

TEST(Exemples, EachScriptGivesThePlayersList) {
    test::TempDir dir;
    std::string dico = dir.writeList("dico.txt", kWords);
    const Example cases[] = {
        {"mots_masque.zav", {"?1a?1e"}, {"GAGE", "PAPE", "RARE", "TATE"}, "4 mot(s) pour le masque ?1A?1E"},
        {"mots_masque.zav", {}, {"CHATS"}, "1 mot(s) pour le masque C?A*S"},
        // A blank scores nothing: ZEN is worth its E and N.
        {"scrabble.zav",
         {"chien?"},
         {"NICHES : 10 points", "NICHEE : 10 points", "NICHE : 10 points", "CHINES : 10 points", "CHINE : 10 points",
          "CHIENS : 10 points", "CHIEN : 10 points", "ZEN : 2 points"},
         "8 mot(s) avec le tirage CHIEN?"},
        {"anagrammes.zav", {"5"}, {"CHIEN CHINE NICHE"}, "1 famille(s) d'anagrammes de 5 lettres"},
        {"anagrammes.zav", {"4"}, {"PASE SAPE"}, "1 famille(s) d'anagrammes de 4 lettres"},
        {"anagrammes.zav", {"6"}, {"CHIENS CHINES NICHES"}, "1 famille(s) d'anagrammes de 6 lettres"},
    };
    for (const Example& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.typed.empty() ? "" : " " + c.typed.front()));
        Host host(dico);
        host.type(c.typed);
        ASSERT_EQ(host.run(exampleLines(c.script)), 0) << host.allLogs();
        EXPECT_EQ(host.pane(), c.selected);
        std::vector<std::string> logs = host.logs();
        EXPECT_NE(std::find(logs.begin(), logs.end(), c.logged), logs.end()) << host.allLogs();
    }
}

// The grids are random: each one shows its four rows of letters, then its
// words, points and longest word, which the dictionary holds.
TEST(Exemples, BoggleShowsEachRandomGridWithItsWords) {
    test::TempDir dir;
    Host host(dir.writeList("dico.txt", kWords));
    host.type({"3"});
    ASSERT_EQ(host.run(exampleLines("boggle.zav")), 0) << host.allLogs();
    std::vector<std::string> pane = host.pane();
    ASSERT_EQ(pane.size(), 6u);
    std::regex grid(R"(Grille (\d) : [A-Z]{4} [A-Z]{4} [A-Z]{4} [A-Z]{4})");
    std::regex words(R"(    (\d+) mot\(s\), (\d+) point\(s\), le plus long : ([A-Z]*))");
    for (std::size_t i = 0; i < pane.size(); i += 2) {
        std::smatch g, w;
        ASSERT_TRUE(std::regex_match(pane[i], g, grid)) << pane[i];
        EXPECT_EQ(g[1], std::to_string(i / 2 + 1));
        ASSERT_TRUE(std::regex_match(pane[i + 1], w, words)) << pane[i + 1];
        bool none = w[1] == "0";
        EXPECT_EQ(w[3].str().empty(), none) << pane[i + 1];
        if (!none) EXPECT_NE(std::find(kWords.begin(), kWords.end(), w[3].str()), kWords.end()) << pane[i + 1];
    }
}

}  // namespace

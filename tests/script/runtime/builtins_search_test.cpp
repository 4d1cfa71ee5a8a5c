// The search built-ins against the facade's own searches on the default
// dictionary: `Inclus`, `Masque`, `Anagrammeliste` and `Boggle` select the
// same words as `Explore`, `Anagramme` and `Boogle`. Also the grids `Boggle`
// refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "script/runtime/builtin_host.h"
#include "support/test_support.h"

namespace {

using builtintest::Host;
using builtintest::HostOptions;

// A request buffer of the facade: the text, room for the engine to write.
struct Buffer {
    explicit Buffer(std::string_view text) { std::memcpy(bytes, text.data(), std::min(text.size(), sizeof bytes - 1)); }
    char bytes[2001] = {};
};

// Words as compared: an anagram solution without the blank after its last word.
std::vector<std::string> normalised(std::vector<std::string> words) {
    for (std::string& w : words)
        while (!w.empty() && w.back() == ' ') w.pop_back();
    std::sort(words.begin(), words.end());
    return words;
}

// A script that selects every dictionary word passing `test` (with m the word).
std::vector<std::string> wordsWhere(const std::string& test) {
    return {"liredico (m)", "    si (" + test + ")", "        Selection(m)", "    finsi", "finliredico"};
}

// A script that selects every element of the list `expression` gives.
std::vector<std::string> elementsOf(const std::string& expression) {
    return {"l = " + expression, "lireliste (l; e)", "    Selection(e)", "finlireliste"};
}

int explore(Host& host, std::string_view value, int filter, int flag) {
    Buffer v(value), word("");
    int rc = host.api->Explore(v.bytes, 1, 99, filter, word.bytes, flag, 0);
    return rc < 0 ? rc : 0;
}

int anagram(Host& host, std::string_view letters, int minWords, int maxWords, int minLen) {
    Buffer masks(""), l(letters), word("");
    int rc = host.api->Anagramme(masks.bytes, l.bytes, word.bytes, maxWords, minWords, minLen, 99);
    if (rc != 0) return rc;
    return host.waitAnagramEnd() ? 0 : -1;
}

int boogle(Host& host, int columns, int rows, std::string_view grid) {
    Buffer g(grid), cont("");
    int score = 0;
    return host.api->Boogle(&score, columns, rows, 1, 99, g.bytes, cont.bytes);
}

struct Comparison {
    const char* what;
    std::vector<std::string> script;
    std::function<int(Host&)> facade;
};

constexpr int kInclus = 1, kMasque = 4;

TEST(SearchBuiltins, GiveTheFacadesWordsOnTheDefaultDictionary) {
    std::string dico = test::defaultDico();
    if (dico.empty()) GTEST_SKIP() << "default dictionary not built";
    const Comparison cases[] = {
        {"Inclus", wordsWhere("Inclus(m, \"CHIENS\")"), [](Host& h) { return explore(h, "CHIENS", kInclus, 0); }},
        {"Inclus with a joker", wordsWhere("Inclus(m, \"RATE?\")"),
         [](Host& h) { return explore(h, "RATE?", kInclus, 0); }},
        {"Masque", wordsWhere("Masque(m, \"C?A*S\")"), [](Host& h) { return explore(h, "C?A*S", kMasque, 0); }},
        {"Masque with numbered jokers", wordsWhere("Masque(m, \"?1?2?2?1\")"),
         [](Host& h) { return explore(h, "?1?2?2?1", kMasque, 0); }},
        {"Anagrammeliste", elementsOf("Anagrammeliste(100000, 1, 2, 2, 99, \"ORANGE\")"),
         [](Host& h) { return anagram(h, "ORANGE", 1, 2, 2); }},
        {"Anagrammeliste, three words, lower case", elementsOf("Anagrammeliste(100000, 1, 3, 3, 99, \"chiennes\")"),
         [](Host& h) { return anagram(h, "CHIENNES", 1, 3, 3); }},
        {"Boggle", elementsOf("Boggle(4, 4, \"seratinolucepmad\")"),
         [](Host& h) { return boogle(h, 4, 4, "SERATINOLUCEPMAD"); }},
        {"Boggle with a joker", elementsOf("Boggle(3, 3, \"CHA?TIERS\")"),
         [](Host& h) { return boogle(h, 3, 3, "CHA?TIERS"); }},
    };
    Host host(dico, HostOptions{.capacity = 200000});
    ASSERT_TRUE(host.loaded);
    for (const Comparison& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear();
        ASSERT_EQ(host.run(c.script), 0) << host.allLogs();
        std::vector<std::string> fromScript = normalised(host.pane());
        ASSERT_EQ(host.whenFree([&] { return c.facade(host); }), 0);
        std::vector<std::string> fromFacade = normalised(host.results());
        EXPECT_FALSE(fromFacade.empty());
        EXPECT_EQ(fromScript, fromFacade);
    }
}

// A thread function searches while the main program asks to stop: the search
// ends early, and the resumed run performs it again from the start, so the
// count is whole. (When the stop lands just before the search, the resumed
// run performs it for the first time: the count is whole all the same.)
TEST(SearchBuiltins, AStoppedSearchGivesItsWholeResultOnceResumed) {
    std::string dico = test::defaultDico();
    if (dico.empty()) GTEST_SKIP() << "default dictionary not built";
    const std::string search = "Anagramme(1, 3, 2, 99, \"ANTICONSTITUTIONNELLEMENT\")";
    Host host(dico);
    ASSERT_EQ(host.run({"Message(\"compte %d\", " + search + ")"}), 0) << host.allLogs();
    std::string whole = host.logs().at(2);
    ASSERT_TRUE(whole.starts_with("compte ")) << host.allLogs();
    host.clear();
    int end =
        host.run({"%compte() thread", "    _parti = 1", "    n = " + search, "retour(n)", "_parti = 0", "c = compte()",
                  "tantque (_parti == 0)", "fintantque", "Pause(\"arrêt\")", "Wait(c)", "Message(\"compte %d\", c)"});
    ASSERT_EQ(end, 1) << host.allLogs();
    ASSERT_EQ(host.resume(), 0) << host.allLogs();
    std::vector<std::string> logs = host.logs();
    EXPECT_NE(std::find(logs.begin(), logs.end(), whole), logs.end()) << host.allLogs();
}

struct BadGrid {
    std::string call;
    const char* message;
};

TEST(SearchBuiltins, BoggleRefusesAGridThatDoesNotFillItsCells) {
    test::TempDir dir;
    std::string dico = dir.writeList("dico.txt", {"CHAT", "CHIEN"});
    const BadGrid cases[] = {
        {"Boggle(4, 4, \"ABCDEFGHIJKLMNO\")", "4 x 4 incompatibles avec la longueur 15"},
        {"Boggle(2, 2, \"ABCDE\")", "2 x 2 incompatibles avec la longueur 5"},
        {"Boggle(-2, -2, \"ABCD\")", "-2 x -2 incompatibles avec la longueur 4"},
        {"Boggle(0, 3, \"\")", "0 x 3 incompatibles avec la longueur 0"},
        {"Boggle(4294967297, 4294967297, \"A\")", "4294967297 x 4294967297 incompatibles avec la longueur 1"},
    };
    for (const BadGrid& c : cases) {
        SCOPED_TRACE(c.call);
        Host host(dico);
        EXPECT_EQ(host.run({"b = " + c.call, "Message(\"jamais\")"}), 3);
        std::string wanted = std::string("Boggle : dimensions de la grille ") + c.message + " du texte";
        std::vector<std::string> logs = host.logs();
        EXPECT_NE(std::find(logs.begin(), logs.end(), wanted), logs.end()) << host.allLogs();
    }
}

}  // namespace

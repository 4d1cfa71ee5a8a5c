// `Anagrammelistethread` and `Anagrammeliste` called from two script threads
// at once give the lists that one thread gets alone: the searches share the
// dictionary and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/runtime/builtin_host.h"
#include "support/test_support.h"

namespace {

using builtintest::Host;

// The pane line that starts with `key` + ":", without the key.
std::string lineOf(const std::vector<std::string>& pane, const std::string& key) {
    for (const std::string& line : pane)
        if (line.starts_with(key + ":")) return line.substr(key.size() + 1);
    return "<absent>";
}

TEST(SearchBuiltinsThreads, TwoScriptThreadsGetTheListsOfOne) {
    std::string dico = test::defaultDico();
    if (dico.empty()) GTEST_SKIP() << "default dictionary not built";
    Host host(dico);
    ASSERT_TRUE(host.loaded);
    // Two thread functions search at the same time, each with the
    // multi-threaded and the single-thread search; the main program then
    // makes the same searches alone.
    int end = host.run({
        "%cherche(lettres) thread",
        "    l = Anagrammelistethread(400, 1, 3, 2, 99, lettres)",
        "    s = Anagrammeliste(400, 1, 3, 2, 99, lettres)",
        "retour(Assemble(l, \"|\"), Assemble(s, \"|\"))",
        "a, as = cherche(\"ORANGES\")",
        "b, bs = cherche(\"CHIENNES\")",
        "Wait(a, as, b, bs)",
        "Selection(\"A:%s\", a)",
        "Selection(\"As:%s\", as)",
        "Selection(\"B:%s\", b)",
        "Selection(\"Bs:%s\", bs)",
        "Selection(\"a:%s\", Assemble(Anagrammelistethread(400, 1, 3, 2, 99, \"ORANGES\"), \"|\"))",
        "Selection(\"b:%s\", Assemble(Anagrammelistethread(400, 1, 3, 2, 99, \"CHIENNES\"), \"|\"))",
    });
    ASSERT_EQ(end, 0) << host.allLogs();
    std::vector<std::string> pane = host.pane();
    std::string alone[] = {lineOf(pane, "a"), lineOf(pane, "b")};
    EXPECT_GT(alone[0].size(), 100u);
    EXPECT_GT(alone[1].size(), 100u);
    EXPECT_EQ(lineOf(pane, "A"), alone[0]);
    EXPECT_EQ(lineOf(pane, "As"), alone[0]);
    EXPECT_EQ(lineOf(pane, "B"), alone[1]);
    EXPECT_EQ(lineOf(pane, "Bs"), alone[1]);
}

}  // namespace

// Text compiled and run during a run (`Execute`, `Evalue`) and `Crash`: the
// text's variables are the program's globals, its errors name the source
// "Execute", its loops keep apart from the program's, and a crash request
// abandons the run with the internal-error line.
#include <gtest/gtest.h>

#include <string>

#include "script/runtime/script_harness.h"

namespace {

bool contains(const std::vector<std::string>& lines, std::string_view part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST(EvalBuiltins, TextSharesTheGlobals) {
    harness::Outcome o = harness::run(
        "a = 4\n"
        "Execute(\"z = a + 3\")\n"
        "Message(\"%d\", z)\n"
        "Execute(\"t[2] = 8\")\n"
        "Message(\"%d\", t[2])\n"
        "%f(n)\n"
        "    Execute(Format(\"_r = %d * 2\", n))\n"
        "retour(_r)\n"
        "Message(\"%d\", f(21))");
    EXPECT_EQ(o.state, 3) << harness::shown(o);
    EXPECT_EQ(o.logs, (std::vector<std::string>{"7", "8", "42"})) << harness::shown(o);
}

// Evalue is the same function under its older name, which the compiler warns about.
TEST(EvalBuiltins, EvalueWarnsAndRuns) {
    harness::Outcome o = harness::run("Evalue(\"z = 2\")\nMessage(\"%d\", z)");
    EXPECT_EQ(o.state, 3) << harness::shown(o);
    EXPECT_TRUE(contains(o.logs, "W66 cette fonction est désormais obsolète")) << harness::shown(o);
    EXPECT_EQ(o.logs.back(), "2") << harness::shown(o);
}

// Lines of the text, and a text that runs Execute in turn.
TEST(EvalBuiltins, NestedTextAndSeveralLines) {
    harness::Outcome o = harness::run(
        "nl = Format(\"%c\", 10)\n"
        "inner = \"n = n + 1\"\n"
        "n = 0\n"
        "Execute(\"Execute(inner)\" + nl + \"n = n * 10\" + Format(\"%c%c\", 13, 10) + \"n = n + 2\")\n"
        "Message(\"%d\", n)");
    EXPECT_EQ(o.logs, std::vector<std::string>{"12"}) << harness::shown(o);
}

// The text's list loop has a context of its own. Here its key (the number of
// its instruction) is the program's loop key; sharing the context would make
// the program's loop start over and over.
TEST(EvalBuiltins, LoopsOfTheTextKeepApart) {
    std::string pad;
    for (int i = 0; i < 5; ++i) pad += "\"a = {0}\" + nl + ";
    harness::Outcome o = harness::run(
        "nl = Format(\"%c\", 10)\n"
        "l = {1, 2, 3}\n"
        "m = {7, 8}\n"
        "k = 0\n"
        "s = 0\n"
        "lireliste (l; x)\n"
        "    Execute(" +
        pad +
        "\"lireliste (m; y)\" + nl + \"k = k + y\" + nl + \"finlireliste\")\n"
        "    s = s + x\n"
        "    si (s > 100)\n"
        "        arretlireliste\n"
        "    finsi\n"
        "finlireliste\n"
        "Message(\"%d %d\", s, k)");
    EXPECT_EQ(o.logs, std::vector<std::string>{"6 45"}) << harness::shown(o);
}

TEST(EvalBuiltins, CompileErrorsNameExecute) {
    harness::Outcome o = harness::run("Execute(\"x = (1\")\nMessage(\"pas ici\")");
    EXPECT_EQ(o.state, 5) << harness::shown(o);
    EXPECT_TRUE(contains(o.logs, "Impossible d'interpréter la fonction Execute(x = (1)")) << harness::shown(o);
    EXPECT_FALSE(contains(o.logs, "pas ici")) << harness::shown(o);
}

// An error of the text abandons the run at the program's Execute line.
TEST(EvalBuiltins, RunErrorsStopAtTheCall) {
    harness::Outcome o = harness::run("a = 1\nExecute(\"x = Minus(3)\")\nMessage(\"pas ici\")");
    EXPECT_EQ(o.state, 5) << harness::shown(o);
    EXPECT_EQ(o.logs, (std::vector<std::string>{"Minus invalide: argument 3 non-chaîne",
                                                "ZAV - Exécution abandonnée de \"test\" en ligne 2 (code 5)."}))
        << harness::shown(o);
}

// A function defined by the text would outlive its code: refused.
TEST(EvalBuiltins, DefinitionsRefused) {
    harness::Outcome o = harness::run("Execute(\"%g(a)\")");
    EXPECT_EQ(o.state, 5) << harness::shown(o);
    EXPECT_TRUE(contains(o.logs, "Impossible d'interpréter la fonction Execute(%g(a))")) << harness::shown(o);
}

TEST(EvalBuiltins, Crash) {
    harness::Outcome kept = harness::run("Crash(1)\nMessage(\"suite\")");
    EXPECT_EQ(kept.logs, (std::vector<std::string>{"Crash() didn't crash.", "suite"})) << harness::shown(kept);
    for (const char* n : {"0", "2", "3"}) {
        harness::Outcome o = harness::run(std::string("Crash(") + n + ")\nMessage(\"suite\")");
        EXPECT_EQ(o.state, 5) << harness::shown(o);
        ASSERT_EQ(o.logs.size(), 1U) << harness::shown(o);
        EXPECT_EQ(o.logs[0].rfind(
                      std::string("ZAV - Erreur interne Crash(") + n + ") à l'exécution de \"test\" en ligne 1", 0),
                  0U)
            << o.logs[0];
    }
}

}  // namespace

// The built-ins over variables and arrays, from scripts: existence with the
// "_" rule and inside functions, array elements joined, split and sorted in
// place, the variable trace switched on and off.
#include <gtest/gtest.h>

#include <string>

#include "script/runtime/script_harness.h"

namespace {

// This runs the source and keeps only its logged messages.
std::vector<std::string> logsOf(std::string_view source) { return harness::run(source).logs; }

// With one argument, Existe gives 1 or 0. With a second argument, it gives the variable's value
// when the variable exists and that default otherwise.
TEST(VariableBuiltins, Existe) {
    EXPECT_EQ(logsOf("x = 5\n"
                     "t[1] = 3\n"
                     "Message(\"%d %d %d %d\", Existe(x), Existe(y), Existe(t[1]), Existe(t[2]))\n"
                     "Message(\"%s %s\", Existe(x, 9), Existe(y, {9}))"),
              (std::vector<std::string>{"1 0 1 0", "5 {9}"}));
}

// In a function, plain names are its locals and "_" names the globals.
TEST(VariableBuiltins, ExisteInAFunction) {
    // Inside f, the global x is not visible, so Existe(x) gives 0 and the default "absent" is
    // returned. The "_"-prefixed _g is visible and gives 1.
    EXPECT_EQ(logsOf("x = 1\n"
                     "_g = 2\n"
                     "%f(a)\n"
                     "    loc = a\n"
                     "    r = Format(\"%d %d %d %s\", Existe(loc), Existe(x), Existe(_g), Existe(x, \"absent\"))\n"
                     "retour(r)\n"
                     "Message(f(1))"),
              (std::vector<std::string>{"1 0 1 absent"}));
}

// Associe(t, n) joins t[1]..t[n], and n = 0 gives empty text. Dissocie stores each list element in
// u[1], u[2] and so on, and returns the count. A text is split into characters, so "OUI" gives 3
// and joins back to OUI. Dissocie(w, w[1]) reads w[1] before overwriting it, leaving w[1] = 5 and
// w[2] = 6.
TEST(VariableBuiltins, ArraysJoinedAndSplit) {
    EXPECT_EQ(logsOf("t[1] = \"B\"\n"
                     "t[2] = \"O\"\n"
                     "t[3] = 12\n"
                     "Message(\"[%s] [%s]\", Associe(t, 3), Associe(t, 0))\n"
                     "n = Dissocie(u, {1, \"a\", {2}})\n"
                     "Message(\"%d %s %s %s\", n, u[1], u[2], u[3])\n"
                     "Message(\"%d %s\", Dissocie(_v, \"OUI\"), Associe(_v, 3))\n"
                     "w[1] = {5, 6}\n"
                     "n = Dissocie(w, w[1])\n"
                     "Message(\"%s %s\", w[1], w[2])"),
              (std::vector<std::string>{"[BO12] []", "3 1 a {2}", "3 OUI", "5 6"}));
}

TEST(VariableBuiltins, SortsInPlace) {
    EXPECT_EQ(logsOf("t[1] = 10\n"
                     "t[2] = 9\n"
                     "t[3] = \"100\"\n"
                     "t[4] = 2.5\n"
                     "Trinum(t, 1, 4)\n"
                     "Message(\"%s %s %s %s\", t[1], t[2], t[3], t[4])\n"
                     "Trialpha(t, 1, 4)\n"
                     "Message(\"%s %s %s %s\", t[1], t[2], t[3], t[4])\n"
                     "Trinum(t, 3, 2)\n"
                     "Trialpha(t, 2, 2)\n"
                     "Message(\"%s %s %s %s\", t[1], t[2], t[3], t[4])"),
              (std::vector<std::string>{"2.500000 9 10 100", "10 100 2.500000 9", "10 100 2.500000 9"}));
}

// Equal keys keep their order.
TEST(VariableBuiltins, SortsAreStable) {
    // The three texts that begin with 3 sort as equal keys and stay in their order 3b, 3a, 3c.
    EXPECT_EQ(logsOf("n = Dissocie(t, {\"3b\", \"1\", \"3a\", \"2\", \"3c\"})\n"
                     "Trinum(t, 1, 5)\n"
                     "Message(Associe(t, 5))"),
              (std::vector<std::string>{"123b3a3c"}));
}

TEST(VariableBuiltins, Errors) {
    struct Case {
        const char* source;
        const char* message;
    };
    // A 130-character array name gives an element name too long for Dissocie.
    const std::string longName(130, 'a');
    const std::string tooLong = longName + " = 1\nn = Dissocie(" + longName + ", \"X\")";
    const std::string tooLongMessage = "Nom d'élément de tableau trop grand: " + longName + "[1]";
    // Associe and both sorts check every element in their range and name the first one missing.
    const Case cases[] = {
        {"t[1] = 1\nx = Associe(t, 2)", "Elément de tableau inconnu: t[2]"},
        {"t[1] = 1\nTrinum(t, 1, 2)", "Tri abandonné, t[2] inexistant."},
        {"Trialpha(_z, 1, 1)", "Tri abandonné, _z[1] inexistant."},
        {tooLong.c_str(), tooLongMessage.c_str()},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::failure(c.source), c.message) << c.source;
}

TEST(VariableBuiltins, TraceOfAssignments) {
    // Only the assignments made between Trace(1) and Trace(0) are logged, each one after it is
    // made. These include the element t[1] that Dissocie writes and then n.
    EXPECT_EQ(logsOf("a = 1\n"
                     "Trace(1)\n"
                     "b = \"deux\"\n"
                     "n = Dissocie(t, {7})\n"
                     "Trace(0)\n"
                     "c = 3"),
              (std::vector<std::string>{"[Trace:0] b = \"deux\"", "[Trace:0] t[1] = 7", "[Trace:0] n = 1"}));
}

}  // namespace

// The list built-ins called from scripts: intersections, unions and counts of
// sorted lists, removal and insertion by position, `Change` on lists and texts
// and `Changevar` through a variable, with the exact errors.
#include <gtest/gtest.h>

#include "script/runtime/script_harness.h"

namespace {

// One script expression, evaluated on its own by harness::value, and the exact text its value must
// print as.
struct Case {
    const char* expression;
    const char* printed;
};

// One script source that must end in an error, and the exact message harness::failure must return
// for it.
struct Failure {
    const char* source;
    const char* message;
};

// Inter keeps a shared value as often as the smaller count: 2 appears twice in both lists, so it
// appears twice in the result, while {1,1,1} and {1} give {1}. Union collapses the repeated 1 of
// its first list. Compte gives, for each element of the first list, its number of occurrences in
// the second: 1, 2 and 3 in {1,1,3,4} give {2,0,1}. Text and number stay distinct, so "A" counts 2
// and the 1 is ignored.
TEST(ListBuiltins, SortedLists) {
    const Case cases[] = {
        {"Inter({1, 2, 2, 3, 5}, {2, 2, 3, 4})", "{2,2,3}"},
        {"Inter({1, 1, 1}, {1})", "{1}"},
        {"Inter({\"A\", \"B\", \"C\"}, {\"B\", \"D\"})", "{B}"},
        {"Inter({}, {1})", "{}"},
        {"Union({1, 3, 5}, {2, 3, 6})", "{1,2,3,5,6}"},
        {"Union({1, 1, 2}, {})", "{1,2}"},
        {"Union({}, {})", "{}"},
        {"Compte({1, 2, 3}, {1, 1, 3, 4})", "{2,0,1}"},
        {"Compte({\"A\"}, {\"A\", 1, \"A\"})", "{2}"},
    };
    // Streaming the expression into the expectation makes a failing case name itself.
    for (const Case& c : cases) EXPECT_EQ(harness::value(c.expression), c.printed) << c.expression;
}

// Positions start at 1. A list of positions removes each position once: {1,3,3,9} removes A and C
// from "ABCD", giving "BD", and ignores the repeat and the 9. Position 0 and a number operand
// return the operand as it was. For Insere, the position is how many elements come before the
// insertion: 0 puts the value at the front and the length appends it. A list value is spliced in
// element by element. Positions 3 and -1 are out of range and leave the list unchanged, as does a
// number inserted into a text.
TEST(ListBuiltins, ByPosition) {
    const Case cases[] = {
        {"Retire(\"ABCD\", 2)", "ACD"},
        {"Retire(\"ABCD\", {1, 3, 3, 9})", "BD"},
        {"Retire({1, 2, 3}, 2)", "{1,3}"},
        {"Retire({1, 2, 3}, {3, 1})", "{2}"},
        {"Retire(\"AB\", 0)", "AB"},
        {"Retire(12, 1)", "12"},
        {"Insere({1, 2}, 0, {8, 9})", "{8,9,1,2}"},
        {"Insere({1, 2}, 2, 3)", "{1,2,3}"},
        {"Insere({1, 2}, 1, \"x\")", "{1,x,2}"},
        {"Insere({1, 2}, 3, 0)", "{1,2}"},
        {"Insere({1, 2}, -1, 0)", "{1,2}"},
        {"Insere(\"ABC\", 1, \"xy\")", "AxyBC"},
        {"Insere(\"ABC\", 3, \"Z\")", "ABCZ"},
        {"Insere(\"ABC\", 1, 5)", "ABC"},
        {"Insere(5, 0, \"A\")", "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::value(c.expression), c.printed) << c.expression;
}

// An empty text removes the character and position 5 is past the end. A list value leaves a text
// as it was. Through one position, a list value also leaves a list unchanged, while through a list
// of positions {7} is stored as one element. In {1,9}, the 9 is skipped and the 1 is still
// changed. One value for several positions is written at each of them: "CHAT" becomes "-HAT", then
// "-HA-".
TEST(ListBuiltins, Change) {
    const Case cases[] = {
        {"Change(\"CHAT\", 1, \"PL\")", "PLHAT"},
        {"Change(\"CHAT\", 4, \"\")", "CHA"},
        {"Change(\"CHAT\", 5, \"X\")", "CHAT"},
        {"Change(\"CHAT\", 1, {1})", "CHAT"},
        // Later positions read the text as already changed.
        {"Change(\"CHAT\", {1, 2}, {\"X\", \"YY\"})", "XYYAT"},
        {"Change(\"CHAT\", {1, 4}, \"-\")", "-HA-"},
        {"Change({1, 2, 3}, 2, \"x\")", "{1,x,3}"},
        {"Change({1, 2, 3}, {1, 3}, {\"a\", {7}})", "{a,2,{7}}"},
        {"Change({1, 2, 3}, {1, 9}, 0)", "{0,2,3}"},
        {"Change({1, 2}, 1, {9})", "{1,2}"},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::value(c.expression), c.printed) << c.expression;
}

// The size-mismatch wording depends on the first operand: for a list it speaks of "index et
// valeurs", for a text of "liste d'index et liste de valeurs". Changevar refuses a number
// variable, and an unset one has its own message.
TEST(ListBuiltins, Errors) {
    const Failure cases[] = {
        {"x = Inter(\"A\", {1})", "arguments de la fonction Inter invalides"},
        {"x = Union(1, {})", "arguments de la fonction Union invalides"},
        {"x = Compte({1}, 2)", "les 2 arguments de Compte(,) ne sont pas des listes"},
        {"x = Change({1}, {1, 2}, {1})", "Change() invalide, arguments index et valeurs de taille différente"},
        {"x = Change(\"AB\", {1}, {1, 2})",
         "Change() invalide, liste d'index et liste de valeurs de taille différente"},
        {"x = Change({1}, \"a\", 1)", "Change(liste,ix,val) invalide"},
        {"x = Change(\"AB\", 2.5, 1)", "Change(chaîne,ix,val) invalide"},
        {"x = Change(3, 1, 1)", "Change() 1er argument invalide, ni chaîne ni liste"},
        {"n = 5\nChangevar(n, 1, 1)",
         "Le pointeur en 1er argument de Changevar ne pointe ni sur une liste, ni sur une chaîne"},
        {"Changevar(vide, 1, 1)", "Variable vide sans contenu"},
    };
    for (const Failure& c : cases) EXPECT_EQ(harness::failure(c.source), c.message) << c.source;
}

// Changevar writes the variable itself, global or local, an array element, or
// the variable a pointer made by "&" points to.
TEST(ListBuiltins, ChangevarWritesTheVariable) {
    // Trace of the script. s goes from "CHAT" to "PLHAT". l becomes {0,2,0}. t[2] goes from "ab"
    // to "aZ". Inside f, loc goes from "abc" to "Xbc", and then through the pointer q to "XYc",
    // which is returned. Finally p points to s, so position 1 turns "PLHAT" into "ALHAT".
    harness::Outcome o = harness::run(
        "s = \"CHAT\"\n"
        "Changevar(s, 1, \"PL\")\n"
        "l = {1, 2, 3}\n"
        "Changevar(l, {1, 3}, 0)\n"
        "t[2] = \"ab\"\n"
        "Changevar(t[2], 2, \"Z\")\n"
        "Message(\"%s %s %s\", s, l, t[2])\n"
        "%f(a)\n"
        "    loc = a\n"
        "    Changevar(loc, 1, \"X\")\n"
        "    q = &loc\n"
        "    Changevar(q, 2, \"Y\")\n"
        "retour(loc)\n"
        "Message(f(\"abc\"))\n"
        "p = &s\n"
        "Changevar(p, 1, \"A\")\n"
        "Message(\"%s\", s)");
    EXPECT_EQ(o.logs, (std::vector<std::string>{"PLHAT {0,2,0} aZ", "XYc", "ALHAT"})) << harness::shown(o);
}

// The first operand is a copy: the variable it came from is unchanged.
TEST(ListBuiltins, OperandsAreCopies) {
    // Retire gives {1,2} and Change gives {9,1,2}, each worked from {3,1,2}, and l still prints
    // {3,1,2} afterwards.
    harness::Outcome o = harness::run(
        "l = {3, 1, 2}\n"
        "r = Retire(l, 1)\n"
        "c = Change(l, 1, 9)\n"
        "Message(\"%s %s %s\", l, r, c)");
    EXPECT_EQ(o.logs, std::vector<std::string>{"{3,1,2} {1,2} {9,1,2}"}) << harness::shown(o);
}

}  // namespace

// The parser: trees of expressions (as "#AXlist" prints them), the
// instruction patterns of statements, function registration and lambdas, and
// the context line of reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_support.h"
#include "script/front/instruction.h"
#include "script/front/lx_codes.h"

namespace {

using fronttest::Compiled;
using fronttest::compileLines;

// The "#ZAVlist" dump of a program, its log lines joined.
std::string listing(std::vector<std::string> script) {
    script.insert(script.begin(), "#ZAVlist");
    Compiled c = compileLines(script);
    EXPECT_EQ(c.result, 0) << c.joined();
    std::string dump;
    bool in = false;
    for (const std::string& line : c.logs) {
        if (in) dump += line;
        in = in || line == "ZAVcode";
    }
    return dump;
}

// The "#AXlist" tree lines of a one-statement program.
std::vector<std::string> tree(const std::string& statement) {
    Compiled c = compileLines({"#AXlist", statement});
    EXPECT_EQ(c.result, 0) << statement << "\n" << c.joined();
    return c.logs;
}

TEST(Trees, PrecedenceAndGrouping) {
    const struct {
        const char* statement;
        std::vector<std::string> lines;
    } cases[] = {
        {"a = 1 + 2 * 3",
         {"000 ->root", "001   D->=", "002      G->a", "002      D->+", "003         G->1", "003         D->*",
          "004            G->2", "004            D->3"}},
        // Equal priorities group from the left.
        {"a = 8 - 3 - 2",
         {"000 ->root", "001   D->=", "002      G->a", "002      D->-", "003         G->-", "004            G->8",
          "004            D->3", "003         D->2"}},
        // One assignment node with two values on each side.
        {"a, b = 1, 2",
         {"000 ->root", "001   D->=", "002      G->a", "002      f->b", "002      D->1", "002      f->2"}},
        {"x = -y", {"000 ->root", "001   D->=", "002      G->x", "002      D->-", "003         D->y"}},
        {"x = y - -3",
         {"000 ->root", "001   D->=", "002      G->x", "002      D->-", "003         G->y", "003         D->-",
          "004            D->3"}},
        {"x = (1 + 2) * 3",
         {"000 ->root", "001   D->=", "002      G->x", "002      D->*", "003         G->+", "004            G->1",
          "004            D->2", "003         D->3"}},
        {"x = Max(1, t[2][3])",
         {"000 ->root", "001   D->=", "002      G->x", "002      D->Max", "003         D->1", "003         f->[]",
          "004            G->t", "004            D->2", "004            f->3"}},
        {"x = {1, 2}",
         {"000 ->root", "001   D->=", "002      G->x", "002      D->{}", "003         D->1", "003         f->2"}},
        // A postfix operator before another operator.
        {"x = n! + 1",
         {"000 ->root", "001   D->=", "002      G->x", "002      D->+", "003         G->!", "004            G->n",
          "003         D->1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tree(c.statement), c.lines) << c.statement;
}

TEST(Statements, ConditionalBranchesJumpToTheEnd) {
    EXPECT_EQ(listing({"si (a)", "b = 1", "finsi"}),
              "{0;goto 0} {1;arvc a} {2;@ 6} {3;dpsw @if} {4;advc b} {5;ctec 1} {6;oper =} ");
    // Each branch but the last ends with a jump past the others.
    EXPECT_EQ(listing({"si (a)", "b = 1", "sinonsi (c)", "b = 2", "sinon", "b = 3", "finsi"}),
              "{0;goto 0} {1;arvc a} {2;@ 7} {3;dpsw @if} {4;advc b} {5;ctec 1} {6;oper =} {7;goto 17} "
              "{8;arvc c} {9;@ 14} {10;dpsw @if} {11;advc b} {12;ctec 2} {13;oper =} {14;goto 17} "
              "{15;advc b} {16;ctec 3} {17;oper =} ");
}

TEST(Statements, LoopStepFollowsTheBodyAndJumpsBindToTheirLoop) {
    // An empty body: the step directly follows "@if".
    EXPECT_EQ(listing({"boucle (i = 0; i < 3; i = i + 1)", "finboucle"}),
              "{0;goto 0} {1;advc i} {2;ctec 0} {3;oper =} {4;arv i} {5;ctec 3} {6;oper <} {7;@ 14} "
              "{8;dpsw @if} {9;advc i} {10;arv i} {11;ctec 1} {12;oper +} {13;oper =} {14;goto 3} ");
    // "suiteboucle" resumes at the step (after the last body instruction 17),
    // "arretboucle" after the loop; "arrettantque" leaves the inner loop only.
    EXPECT_EQ(listing({"boucle (i = 0; i < 3; i++)", "suiteboucle", "tantque (1)", "arrettantque", "fintantque",
                       "arretboucle", "finboucle"}),
              "{0;goto 0} {1;advc i} {2;ctec 0} {3;oper =} {4;arv i} {5;ctec 3} {6;oper <} {7;@ 18} "
              "{8;dpsw @if} {11;goto 17} {12;ctec 1} {13;@ 16} {14;dpsw @if} {15;goto 16} {16;goto 11} "
              "{17;goto 18} {9;adv i} {10;oper ++} {18;goto 3} ");
}

// Kinds of the plain markers of a program, in order.
std::vector<int> markerKinds(const LXlist& unit) {
    std::vector<int> kinds;
    for (const token* tk = unit.ZAVlist.head; tk != nullptr; tk = tk->next)
        if (tk->code() == ZI_CLDI || tk->code() == ZI_CLDP || tk->code() == ZI_CLFI || tk->code() == ZI_CLST)
            kinds.push_back(tk->code());
    return kinds;
}

TEST(Statements, ReadingLoopsCarryTheirMarkers) {
    // A marker prints its loop key: the instruction number when the loop began.
    EXPECT_EQ(listing({"liredico (m)", "liredico (n)", "finliredico", "finliredico"}),
              "{0;goto 0} {1;adv m} {1} {2;@ 9} {3;dpsw @liredico} {4;adv n} {4} {5;@ 7} {6;dpsw @liredico} "
              "{7;goto 3} {4} {8;oper @razcell} {9;goto 0} {1} {10;oper @razcell} ");
    EXPECT_EQ(listing({"lireliste (l; x)", "finlireliste"}),
              "{0;goto 0} {1;adv l} {2;adv x} {3;@ 5} {1} {4;dpsw @lirelst} {5;goto 0} {1} {6;oper @razlst} ");
    EXPECT_EQ(listing({"lirefichier (\"f.txt\"; r)", "finlirefichier"}),
              "{0;goto 0} {1;cte \"f.txt\"} {2;adv r} {3;@ 5} {1} {4;dpsw @lirefic} {5;goto 0} {1} "
              "{6;oper @razdcb} ");
    // The outermost dictionary loop outside a function opens with "cldp"; the
    // others, and every closing marker, are "cldi".
    LXlist unit(nullptr, 101);
    fronttest::compileInto(unit, {"liredico (m)", "liredicoex (n; \"A\"; 2; 5)", "finliredicoex", "finliredico",
                                  "%f(a)", "liredico (a)", "finliredico", "%return(a)"});
    EXPECT_EQ(markerKinds(unit), (std::vector<int>{ZI_CLDP, ZI_CLDI, ZI_CLDI, ZI_CLDI, ZI_CLDI, ZI_CLDI}));
}

TEST(Statements, FunctionsAndExits) {
    // The call enters at the first jump, which skips the body at run time;
    // "exit" resumes at the return values.
    EXPECT_EQ(listing({"%f(a, b)", "si (a)", "exit", "finsi", "%return(a + b)", "x = f(1, 2)"}),
              "{0;goto 0} {1;goto 13} {2;adlc a} {3;adlc b} {4;ctec 2} {5;oper @liaison} {6;arlc a} {7;@ 9} "
              "{8;dpsw @if} {9;goto 9} {10;arl a} {11;arlc b} {12;oper +} {13;dpsw @return} {14;advc x} "
              "{15;ctec 1} {16;ctec 2} {17;dpsw f} {18;oper =} ");
    // The function's entry point is the first jump.
    LXlist unit(nullptr, 101);
    fronttest::compileInto(unit, {"%f(a)", "%return(a)"});
    const LXOperateur* f = unit.catalogue().getLXOper("f");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->entry, nullptr);
    EXPECT_EQ(f->entry->get_numtoken(), 1);
}

TEST(Statements, ThreadFunctionPassesItsCounts) {
    std::string dump = listing({"%t(a) thread", "%return(a)", "x = t(1)"});
    EXPECT_NE(dump.find("{2;adlc a} {3;ctec 1} {4;cte 1} {5;dpsw @Tliaison} {6;arl a} {7;dpsw @Treturn}"),
              std::string::npos)
        << dump;
}

TEST(Registration, ReturnMayCallAFunctionDefinedLater) {
    Compiled c = compileLines({"%f(a)", "%return(g(a) + 1)", "%g(b)", "%return(b * 2)", "x = f(3)"});
    EXPECT_EQ(c.result, 0) << c.joined();
}

TEST(Lambdas, BecomeCallsOfGeneratedFunctions) {
    std::string dump = listing({"m = lambda[x; x*2](5)", "n = °lambda[y; y+1]({1, 2})"});
    EXPECT_NE(dump.find("dpsw lambda1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("lambda2"), std::string::npos) << dump;
    // A thread lambda makes a thread function.
    EXPECT_NE(listing({"m = tlambda[x; x](5)"}).find("dpsw @Tliaison"), std::string::npos);
    // The keyword is a keyword in any case.
    EXPECT_EQ(compileLines({"m = LAMBDA[x; x](5)"}).result, 0);
}

TEST(Reports, ContextRunsFromTheErrorTokenToTheParser) {
    Compiled c = compileLines({"x = 1", "y = f(2) + 1"});
    ASSERT_EQ(c.logs.size(), 3u) << c.joined();
    EXPECT_EQ(c.logs[0], "Erreur de syntaxe - ligne 2 - y = f(2) + 1");
    EXPECT_EQ(c.logs[1], " f (<===Erreur E42");
    EXPECT_EQ(c.logs[2], "E42 seul un nom de fonction peut être suivi d'une parenthèse");
    // Statement parsers log the message of a bad condition before the report.
    Compiled bad = compileLines({"si(x, y)", "finsi"});
    ASSERT_GE(bad.logs.size(), 2u);
    EXPECT_EQ(bad.logs[0], "E12 condition du if invalide");
    EXPECT_EQ(bad.logs[1], "Erreur de syntaxe - ligne 1 - si(x, y)");
}

TEST(Reports, WarningsAreReportedAndCompilationGoesOn) {
    Compiled obsolete = compileLines({"x = 1", "Evalue(\"y = 2\")"});
    EXPECT_EQ(obsolete.result, 0);
    ASSERT_GE(obsolete.logs.size(), 3u) << obsolete.joined();
    EXPECT_EQ(obsolete.logs[0], "Avertissement - ligne 2 - Evalue(\"y = 2\")");
    EXPECT_EQ(obsolete.logs[1], " Evalue ( y = 2 )<===Avertissement W66");
    EXPECT_EQ(obsolete.logs[2], "W66 cette fonction est désormais obsolète");

    Compiled shared = compileLines({"%t(a) thread", "_total = a", "%return(a)", "x = t(1)"});
    EXPECT_EQ(shared.result, 0);
    EXPECT_NE(shared.joined().find("W85 modification de variable globale dans un script utilisant les threads : "
                                   "Danger !"),
              std::string::npos)
        << shared.joined();
}

TEST(Statements, PostIncrementAsStatementAndLoopStep) {
    EXPECT_EQ(compileLines({"i = 0", "i++"}).result, 0);
    EXPECT_EQ(compileLines({"boucle (i = 0; i < 3; i++)", "finboucle"}).result, 0);
    // Still a value where one is wanted.
    EXPECT_EQ(compileLines({"i = 0", "j = i++"}).result, 0);
}

TEST(Lexer, TokenOfFiveThousandCharactersFailsWithE60) {
    fronttest::LogCapture capture;
    LXlist unit(nullptr, 101);
    std::string line = "x = " + std::string(5000, 'a');
    EXPECT_EQ(unit.LXparse(line, "Execute"), 60);
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[0], "Erreur lexicale - ligne 1");
    EXPECT_EQ(capture.lines[2], std::string(5003, '.') + "|<--E60 abandon, unité lexicale trop longue");
}

TEST(Lexer, TokenDumpOfTheUnitWithTheCatalogueOperators) {
    Compiled c = compileLines({"#LXlist", "x=y+-3 // fin", "s = \"a//b\"", "t = #1F + 2.5"});
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.logs, (std::vector<std::string>{
                          "LXcode ligne 2",
                          "{ide,x} {opr,=} {ide,y} {opr,+} {opr,-} {nul,3} {eol,} ",
                          "LXcode ligne 3",
                          "{ide,s} {opr,=} {str,a//b} {eol,} ",
                          "LXcode ligne 4",
                          "{ide,t} {opr,=} {hex,#1F} {opr,+} {nul,2.500000} {eol,} {eof,\f} ",
                      }));
}

TEST(Compile, EmptyUnitCompilesToNothing) {
    LXlist unit(nullptr, 101);
    EXPECT_EQ(unit.compile(), 0);
    EXPECT_EQ(unit.ZAVlist.head, nullptr);
}

}  // namespace

// `zav script --compiler` as a player runs it: the script compiled and not run,
// the compile report on stderr with the exit code, the three dumps on stdout
// (also asked of a run), line numbers as written, includes beside the script.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using test::contains;
using test::lines;
using test::Outcome;
using Lines = std::vector<std::string>;

class ScriptCompileCli : public ::testing::Test {
protected:
    // Writes the script's lines (UTF-8, "\n" ends) and runs `zav script` on it.
    Outcome run(const Lines& script, Lines options = {"--compiler"}) {
        std::string text;
        for (const std::string& line : script) text += line + "\n";
        // Options default to --compiler alone, so the script is only compiled unless a test passes
        // a list without it, as ARunMayAskForTheDumpsToo does.
        return runFile(dir.write("essai.zav", text), options);
    }
    Outcome runFile(const std::string& file, Lines options, const std::string& from = "") {
        Lines args = {"script", file};
        args.insert(args.end(), options.begin(), options.end());
        // Standard input comes from /dev/null so that no question can wait for a keyboard.
        std::string command = test::zavCommand(args) + " </dev/null";
        // With `from`, the command first changes into that directory, so relative paths cannot
        // resolve against the temporary directory; the include test passes "/".
        if (!from.empty()) command = "cd " + test::shellQuote(from) + " && " + command;
        return test::runShell(command, dir);
    }

    test::TempDir dir;
};

// A loop that the tests compile; with the Message line added it yields the instruction prefix
// checked below.
const Lines kWhileProgram = {"a = 1", "tantque (a < 3)", "a = a + 1", "fintantque"};

TEST_F(ScriptCompileCli, CompilesWithoutRunningAndPrintsTheInstructions) {
    Lines script = kWhileProgram;
    script.push_back("Message(\"exécuté\")");
    Outcome o = run(script, {"--compiler", "--instructions"});
    EXPECT_EQ(o.code, 0) << o.err;
    // Stdout holds exactly two lines: the "ZAVcode" header and every instruction on a single line.
    ASSERT_EQ(lines(o.out).size(), 2u) << o.out;
    EXPECT_EQ(lines(o.out)[0], "ZAVcode");
    // `rfind(prefix, 0) == 0` holds only when the line starts with the prefix, so the instructions
    // after the Message constant are left unchecked.
    EXPECT_EQ(lines(o.out)[1].rfind("{0;goto 0} {1;advc a} {2;ctec 1} {3;oper =} {4;arv a} {5;ctec 3} {6;oper <} "
                                    "{7;@ 14} {8;dpsw @if} {9;advc a} {10;arv a} {11;ctec 1} {12;oper +} "
                                    "{13;oper =} {14;goto 3} {15;cte \"exécuté\"} ",
                                    0),
              0u)
        << o.out;
    EXPECT_TRUE(contains(o.err, "Compilation terminée, sans exécution.")) << o.err;
    // The Message text must not appear on stderr: the script was compiled but never run.
    EXPECT_FALSE(contains(o.err, "\nexécuté\n")) << o.err;
    EXPECT_FALSE(contains(o.err, "Exécution terminée")) << o.err;
}

TEST_F(ScriptCompileCli, ErrorsAreReportedWithTheirLineAndExitOne) {
    struct Case {
        Lines script;
        int code;
        // Each string must appear somewhere in stderr; several parts may come from different lines
        // of the report.
        Lines err;  // parts of stderr
    } cases[] = {
        {{"a = 1", "x = 1 + (2, 3)"},
         1,
         {"Erreur de syntaxe - ligne 2 - x = 1 + (2, 3)", " + ( 2 , 3 )<===Erreur E84",
          "E84 cette fonction ou opérateur est invalide avec ce nombre d'arguments"}},
        {{"a = 1", ")"},
         1,
         {"Erreur lexicale - ligne 2\n)\n|<--E56 ce caractère fermant n'est pas autorisé en début de ligne"}},
        {{"si (1)", "a = 1"}, 1, {"E75"}},
        {{"#include(absent.zav)"}, 1, {"Impossible d'ouvrir le fichier absent.zav"}},
        {{"a = 1", "s = \"Ω\""}, 1, {"essai.zav, ligne 2 : caractère absent du jeu de caractères du moteur (CP1252)"}},
        // A warning does not stop the compilation.
        {{"x, y := 1, 2"}, 0, {"<===Avertissement W66", "Compilation terminée, sans exécution."}},
    };
    for (const Case& c : cases) {
        Outcome o = run(c.script);
        EXPECT_EQ(o.code, c.code) << c.script.back() << "\n" << o.err;
        for (const std::string& part : c.err) EXPECT_TRUE(contains(o.err, part)) << c.script.back() << "\n" << o.err;
        // No dump was asked, so stdout stays empty whether compilation failed or not.
        EXPECT_EQ(o.out, "") << c.script.back();
        if (c.code != 0) {
            // A failed compilation never prints the "sans exécution" completion line, so that line
            // alone tells success from failure.
            EXPECT_FALSE(contains(o.err, "sans exécution")) << c.script.back();
        }
    }
}

TEST_F(ScriptCompileCli, TokenAndTreeDumpsGoToStdoutEvenAfterAnError) {
    Outcome o = run({"a = 1", "b = a * 2", "c = d +"}, {"--compiler", "--jetons", "--arbre"});
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(contains(o.err, "Erreur de syntaxe - ligne 3")) << o.err;
    // Each line's tokens come under an "LXcode ligne N" header; only the last line's tokens end
    // with an `eof` token.
    EXPECT_TRUE(contains(o.out, "LXcode ligne 1\n{ide,a} {opr,=} {nul,1} {eol,} \n")) << o.out;
    EXPECT_TRUE(contains(o.out, "LXcode ligne 3\n{ide,c} {opr,=} {ide,d} {opr,+} {eol,} {eof,")) << o.out;
    EXPECT_TRUE(contains(o.out, "002      D->*\n003         G->a\n003         D->2\n")) << o.out;
    // Error text stays on stderr and dumps stay on stdout, with neither leaking into the other.
    EXPECT_FALSE(contains(o.out, "Erreur")) << o.out;
    EXPECT_FALSE(contains(o.err, "LXcode")) << o.err;
}

TEST_F(ScriptCompileCli, DumpsLeaveLineNumbersAndContinuedLinesAsWritten) {
    // The last line goes on with a backslash: it is kept, and the dump
    // directives never join it.
    for (const Lines& options : {Lines{"--compiler"}, Lines{"--compiler", "--jetons"}}) {
        Outcome o = run({"a = 1", "b = 2 + \\"}, options);
        EXPECT_EQ(o.code, 1) << o.err;  // "b = 2 +" lacks its operand
        EXPECT_TRUE(contains(o.err, "Erreur de syntaxe - ligne 2 - b = 2 +")) << o.err;
    }
    Outcome dumped = run({"a = 1", "b = 2 + \\", "3 \\"}, {"--compiler", "--jetons"});
    EXPECT_EQ(dumped.code, 0) << dumped.err;
    EXPECT_TRUE(contains(dumped.out, "LXcode ligne 3\n{ide,b} {opr,=} {nul,2} {opr,+} {nul,3} {eol,} ")) << dumped.out;
}

TEST_F(ScriptCompileCli, IncludesAreLookedUpBesideTheScript) {
    std::filesystem::create_directories(dir.path("lib"));
    dir.write("lib/outils.zav", "%double(x)\nretour(x * 2)\n");
    std::string file = dir.write("lib/essai.zav", "#include(outils.zav)\ny = double(4)\n");
    // The script includes outils.zav by bare name and runs from "/", so compilation succeeds only
    // if the include is looked up in the script's own directory, lib/.
    Outcome o = runFile(file, {"--compiler"}, "/");
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(contains(o.err, "#include(outils.zav) en cours de lecture...")) << o.err;
}

TEST_F(ScriptCompileCli, ARunMayAskForTheDumpsToo) {
    // Without --compiler the script runs, and the instruction dump goes to stderr together with
    // the run's log.
    Outcome o = run({"Message(\"bonjour\")"}, {"--instructions"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(contains(o.err, "{0;goto 0} {1;cte \"bonjour\"} ")) << o.err;
    EXPECT_TRUE(contains(o.err, "\nbonjour\n")) << o.err;
}

TEST_F(ScriptCompileCli, ACp1252ScriptIsTakenAsItIs) {
    // A lone \xE9 byte is not valid UTF-8, so the file is read as CP1252; the CRLF ending is
    // accepted too, and the constant comes back in the dump re-encoded as UTF-8.
    std::string file = dir.write("ancien.zav", "s = \"\xE9t\xE9\"\r\n");
    Outcome o = runFile(file, {"--compiler", "--instructions"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(contains(o.out, "{1;advc s} {2;ctec \"été\"} {3;oper =} ")) << o.out;
}

}  // namespace

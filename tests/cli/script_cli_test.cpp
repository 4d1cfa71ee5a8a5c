// `zav script` as a player runs it: selection lines on stdout, the log on
// stderr, questions read from standard input, pauses that go on by themselves
// off a terminal, the exit codes, UTF-8 scripts refused where CP1252 lacks a
// character, and Ctrl-C.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using test::contains;
using test::lines;
using test::Outcome;
using Lines = std::vector<std::string>;

class ScriptCli : public ::testing::Test {
protected:
    // The six words become the dictionary file that every run in this fixture passes with --dico;
    // `liredicoex (m; "MAI"; 1; 4)` in the first test reads MAI, MAIN and RAT from it.
    ScriptCli() { dico = dir.writeList("mots.txt", {"CHAT", "CHIEN", "MAI", "MAIN", "MAISON", "RAT"}); }
    // Runs `zav script` on the script's lines, with `input` on standard input.
    Outcome run(const Lines& script, const std::string& input = "", Lines extra = {}) {
        std::string text;
        // Each script line gets its own "\n", so the last line is ended too.
        for (const std::string& line : script) text += line + "\n";
        // Every run writes to the same essai.zav, so a test that runs several scripts overwrites
        // it each time; the CP1252 error case expects this file name in its message.
        std::string file = dir.write("essai.zav", text);
        Lines args = {"script", file, "--dico", dico};
        args.insert(args.end(), extra.begin(), extra.end());
        // Standard input is always a file and never the terminal, so an empty `input` gives the
        // program an immediate end of file.
        std::string in = dir.write("entree.txt", input);
        return test::runShell(test::zavCommand(args) + " <" + test::shellQuote(in), dir);
    }

    test::TempDir dir;
    std::string dico;
};

TEST_F(ScriptCli, SelectionGoesToStdoutAndTheLogToStderr) {
    Outcome o = run({"Message(\"journal é\")", "liredicoex (m; \"MAI\"; 1; 4)", "    Selection(\"%s é\", m)",
                     "finliredicoex", "Imprime(\"imprimé\")"});
    EXPECT_EQ(o.code, 0) << o.err;
    // Selection and Imprime lines share stdout in script order, and the é comes back as UTF-8.
    EXPECT_EQ(lines(o.out), (Lines{"MAI é", "MAIN é", "RAT é", "imprimé"}));
    // The newlines around the text check that Message writes it as a whole line of stderr.
    EXPECT_TRUE(contains(o.err, "\njournal é\n")) << o.err;
    EXPECT_TRUE(contains(o.err, "Exécution terminée. Durée:")) << o.err;
}

// Across the cases, 0 is a finished run, 1 a script refused before running (syntax error E45 or a
// character CP1252 lacks), and 2 a failure while running, such as reading an empty variable.
TEST_F(ScriptCli, ExitCodesTellHowTheRunEnded) {
    struct Case {
        Lines script;
        int code;
        const char* err;
    } cases[] = {
        {{"a = 1"}, 0, "Exécution terminée"},
        {{"x = = 1"}, 1, "E45"},
        {{"x = y"}, 2, "Variable y sans contenu"},
        {{"Message(\"€ ∑\")"}, 1, "essai.zav, ligne 1 : caractère absent du jeu de caractères du moteur (CP1252)"},
    };
    for (const Case& c : cases) {
        Outcome o = run(c.script);
        EXPECT_EQ(o.code, c.code) << c.script[0] << "\n" << o.err;
        EXPECT_TRUE(contains(o.err, c.err)) << c.script[0] << "\n" << o.err;
    }
    // This goes around run() because run() always writes its script; the file here is never
    // created.
    Outcome missing = test::runShell(test::zavCommand({"script", dir.path("absent.zav").string()}), dir);
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(contains(missing.err, "fichier introuvable")) << missing.err;
}

TEST_F(ScriptCli, QuestionsReadStandardInputAndItsEndCancels) {
    // Three questions meet only two input lines, so the third Saisie reads end of input and yields
    // an empty answer, while the run still exits 0.
    Outcome o = run({"a = Saisie(\"Nom ?\")", "b = Saisiefichier(\"Fichier ?\")", "c = Saisie(\"Encore ?\")",
                     "Selection(\"[%s] [%s] [%s]\", a, b, c)"},
                    "Éloïse\n/tmp/f.txt\n");
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(lines(o.out), (Lines{"[Éloïse] [/tmp/f.txt] []"}));
    // Each answer read is echoed to stderr after the "[Saisie!]" tag.
    EXPECT_TRUE(contains(o.err, "[Saisie!] Éloïse")) << o.err;
}

TEST_F(ScriptCli, PausesGoOnByThemselvesOffATerminal) {
    // Neither the pause nor the message box waits, since input is a file; their text goes to
    // stderr and only the two Selection lines reach stdout.
    Outcome o =
        run({"Selection(\"avant\")", "Pause(\"arrêt %d\", 1)", "Messagebox(\"boîte\")", "Selection(\"après\")"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(lines(o.out), (Lines{"avant", "après"}));
    EXPECT_TRUE(contains(o.err, "[Pause] arrêt 1")) << o.err;
    EXPECT_TRUE(contains(o.err, "Message ZAV : boîte")) << o.err;
}

TEST_F(ScriptCli, TraceShowsEachAssignment) {
    Outcome o = run({"a = 1", "b = \"deux\""}, "", {"--trace"});
    EXPECT_EQ(o.code, 0) << o.err;
    // Each assignment is traced as written in the script, with the "[Trace:0]" prefix.
    EXPECT_TRUE(contains(o.err, "[Trace:0] a = 1")) << o.err;
    EXPECT_TRUE(contains(o.err, "[Trace:0] b = \"deux\"")) << o.err;
}

TEST_F(ScriptCli, CtrlCStopsTheRun) {
    // `tantque (1)` never ends, so only the interrupt can stop the run.
    std::string file = dir.write("boucle.zav", "i = 0\ntantque (1)\n    i++\nfintantque\n");
    std::string command =
        test::zavCommand({"script", file, "--dico", dico}) + " </dev/null & p=$!; sleep 1; " + "kill -INT $p; wait $p";
    Outcome o = test::runShell(command, dir);
    // 130 is the shell convention of 128 plus signal number 2, SIGINT.
    EXPECT_EQ(o.code, 130) << o.err;
    EXPECT_TRUE(contains(o.err, "Exécution interrompue")) << o.err;
}

}  // namespace

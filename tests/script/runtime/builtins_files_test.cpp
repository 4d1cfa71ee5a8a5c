// The result and file built-ins as a host sees them: the selection list at its
// capacity, `Ecrirefichier` and its replacement question, one path read and
// written in the same run, `Fichierliste` and `Shell` starting exactly the
// program a script names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "script/runtime/builtin_host.h"
#include "support/test_support.h"

namespace {

using builtintest::Host;
using builtintest::HostOptions;

// End codes that Host::run returns, which the cases below compare with: a run that finishes, one
// stopped by the selection limit when selAbort is set, and one abandoned after a refused or failed
// write or a Shell error.
constexpr int kFinished = 0, kInterrupted = 1, kAbandoned = 3;

// Lines with every "%F" replaced by `path`.
std::vector<std::string> withPath(const std::vector<std::string>& lines, const std::string& path) {
    std::vector<std::string> out;
    // The line is taken by value so it can be edited in place while the caller's lines stay as
    // they were.
    for (std::string line : lines) {
        // The next search starts just past the inserted path, so a path that itself holds "%F" is
        // not replaced again; with the path /tmp/s, "Ecrirefichier(\"%F\", \"un\")" becomes
        // "Ecrirefichier(\"/tmp/s\", \"un\")".
        for (auto at = line.find("%F"); at != std::string::npos; at = line.find("%F", at + path.size()))
            line.replace(at, 2, path);
        out.push_back(line);
    }
    return out;
}

// Matches any part of a line, not whole lines; no logs gives false.
bool anyLogHas(const std::vector<std::string>& logs, std::string_view part) {
    for (const std::string& line : logs)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Each test gets its own temporary folder and the path of a three-word dictionary file in it,
// which every Host below is built on.
class FilesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Members are initialised in declaration order, so dir exists before this line writes into it.
    std::string dico = dir.writeList("dico.txt", {"CHAT", "CHIEN", "NICHE"});
};

// ---- the selection list ----------------------------------------------------------

struct SelectionCase {
    // Number of Selection calls the script makes, numbered from 1.
    int lines;
    bool selAbort;
    // pane is what the host's pane showed, kept is what Host::results() holds once the run is
    // over.
    std::vector<std::string> pane, kept;
    int end;
};

TEST_F(FilesTest, SelectionBeyondCapacityReachesThePaneAndStartsOver) {
    // The capacity is 3 in every case: a fourth line still reaches the pane but is not kept, a
    // fifth writes "<vide>" and starts the list over with l5 alone, and with selAbort the fourth
    // line interrupts the run instead.
    const SelectionCase cases[] = {
        {3, false, {"l1", "l2", "l3"}, {"l1", "l2", "l3"}, kFinished},
        {4, false, {"l1", "l2", "l3", "l4"}, {"l1", "l2", "l3"}, kFinished},
        {5, false, {"l1", "l2", "l3", "l4", "<vide>", "l5"}, {"l5"}, kFinished},
        {7, false, {"l1", "l2", "l3", "l4", "<vide>", "l5", "l6", "l7"}, {"l5", "l6", "l7"}, kFinished},
        {4, true, {"l1", "l2", "l3", "l4"}, {"l1", "l2", "l3"}, kInterrupted},
    };
    for (const SelectionCase& c : cases) {
        Host host(dico, HostOptions{.capacity = 3, .selAbort = c.selAbort});
        std::string n = std::to_string(c.lines);
        // The script loops i from 1 to n and selects "l1", "l2" and so on.
        int end = host.run({"boucle (i = 1; i <= " + n + "; i++)", "Selection(\"l%d\", i)", "finboucle"});
        // The trace carries all the logs, so a failing case shows what the run printed.
        SCOPED_TRACE(n + " lignes, selAbort " + std::to_string(c.selAbort) + host.allLogs());
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(host.pane(), c.pane);
        EXPECT_EQ(host.results(), c.kept);
        // The interruption message is logged only when selAbort is set.
        EXPECT_EQ(anyLogHas(host.logs(), "Interruption automatique, liste de SELECTION pleine"), c.selAbort);
    }
}

// ---- writing files ---------------------------------------------------------------------

struct WriteCase {
    const char* what;
    bool existing;  // the file holds "ancien" before the run
    // Replies handed to the questions in turn; a reply left over is never asked for.
    std::deque<int> answers;
    std::vector<std::string> script;
    int end;
    // Number of question boxes the run is expected to show.
    int questions;
    std::string content;
};

TEST_F(FilesTest, EcrirefichierAsksOnceBeforeReplacingAndWritesNothingUnlessYes) {
    // Each Ecrirefichier call writes its text followed by "\r\n".
    const std::string twoLines = "un\r\ndeux\r\n";
    // In the "closed and written again" case the second write appends after Fermefichier and asks
    // nothing, so the queued ZAV_ANSWER_NO goes unused; in "line ends inside a text" the character
    // 10 inside the text comes out as "\r\n".
    const WriteCase cases[] = {
        {"new file",
         false,
         {},
         {"Ecrirefichier(\"%F\", \"un\")", "Ecrirefichier(\"%F\", \"deux\")"},
         kFinished,
         0,
         twoLines},
        {"replaced",
         true,
         {ZAV_ANSWER_OK},
         {"Ecrirefichier(\"%F\", \"un\")", "Ecrirefichier(\"%F\", \"deux\")"},
         kFinished,
         1,
         twoLines},
        {"refused",
         true,
         {ZAV_ANSWER_NO},
         {"Ecrirefichier(\"%F\", \"un\")", "Message(\"jamais\")"},
         kAbandoned,
         1,
         "ancien\r\n"},
        {"cancelled", true, {ZAV_ANSWER_CANCEL}, {"Ecrirefichier(\"%F\", \"un\")"}, kAbandoned, 1, "ancien\r\n"},
        {"closed and written again: appended, not asked again",
         true,
         {ZAV_ANSWER_OK, ZAV_ANSWER_NO},
         {"Ecrirefichier(\"%F\", \"un\")", "Fermefichier(\"%F\")", "Ecrirefichier(\"%F\", \"deux\")",
          "Fermefichier(\"%F\")"},
         kFinished,
         1,
         twoLines},
        {"line ends inside a text",
         false,
         {},
         {"Ecrirefichier(\"%F\", Format(\"a%cb\", 10))"},
         kFinished,
         0,
         "a\r\nb\r\n"},
        {"closing a path never written", true, {}, {"Fermefichier(\"%F\")"}, kFinished, 0, "ancien\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.path("sortie.txt").string();
        // Removes the previous case's file; a missing file just makes remove return false.
        std::filesystem::remove(path);
        if (c.existing) dir.write("sortie.txt", "ancien\r\n");
        Host host(dico);
        // The replies are queued before the run, since the question comes during it.
        host.answer(c.answers);
        int end = host.run(withPath(c.script, path));
        EXPECT_EQ(end, c.end) << host.allLogs();
        // The size_t cast keeps the comparison between two unsigned values.
        EXPECT_EQ(host.boxes().size(), std::size_t(c.questions));
        EXPECT_EQ(test::readFile(path), c.content);
        EXPECT_FALSE(anyLogHas(host.logs(), "jamais"));
        // A refusal ends the run without a message of its own.
        EXPECT_FALSE(anyLogHas(host.logs(), "Impossible"));
    }
}

TEST_F(FilesTest, TheQuestionNamesTheFileAndOffersYesNoCancel) {
    // The file already exists, so the write below must ask before replacing it.
    std::string path = dir.write("existe.txt", "ancien\r\n");
    Host host(dico);
    host.answer({ZAV_ANSWER_OK});
    ASSERT_EQ(host.run({"Ecrirefichier(\"" + path + "\", \"x\")"}), kFinished) << host.allLogs();
    ASSERT_EQ(host.boxes().size(), 1u);
    Host::Box box = host.boxes()[0];
    EXPECT_EQ(box.title, "Confirmation");
    EXPECT_EQ(box.text, "Le fichier \"" + path + "\" existe déjà. Voulez-vous le remplacer?");
    EXPECT_EQ(box.buttons, ZAV_BOX_YESNOCANCEL);
}

TEST_F(FilesTest, EcrirefichierWritesALongLineWhole) {
    std::string path = dir.path("longue.txt").string();
    Host host(dico);
    // Appends ten letters 700 times, building a 7000-character text written as one line.
    int end = host.run({"t = \"\"", "boucle (i = 0; i < 700; i++)", "t = Format(\"%s%s\", t, \"ABCDEFGHIJ\")",
                        "finboucle", "Ecrirefichier(\"" + path + "\", t)"});
    ASSERT_EQ(end, kFinished) << host.allLogs();
    std::string expected;
    for (int i = 0; i < 700; ++i) expected += "ABCDEFGHIJ";
    EXPECT_EQ(test::readFile(path), expected + "\r\n");
}

TEST_F(FilesTest, AnUnwritablePathFailsTheRun) {
    // The folder "absent" is never created, so the file cannot be opened.
    std::string path = dir.path("absent/sortie.txt").string();
    Host host(dico);
    EXPECT_EQ(host.run({"Ecrirefichier(\"" + path + "\", \"x\")"}), kAbandoned);
    EXPECT_TRUE(anyLogHas(host.logs(), "Impossible d'ouvrir le fichier " + path)) << host.allLogs();
}

TEST_F(FilesTest, WritersOfSeveralThreadsWriteWholeLines) {
    std::string path = dir.path("partage.txt").string();
    Host host(dico);
    // Three script threads each write 200 lines of the same length to one path, and the main
    // thread waits for all of them before closing it.
    int end = host.run({"%ecrit(nom) thread", "    boucle (i = 0; i < 200; i++)",
                        "        Ecrirefichier(\"" + path + "\", Format(\"%s %03d ........\", nom, i))",
                        "    finboucle", "retour(nom)", "a = ecrit(\"A\")", "b = ecrit(\"B\")", "c = ecrit(\"C\")",
                        "Wait(a, b, c)", "Fermefichier(\"" + path + "\")"});
    ASSERT_EQ(end, kFinished) << host.allLogs();
    // Every line whole: one thread's text, its number, its dots, its line end.
    std::string text = test::readFile(path);
    // One whole line, for example "B 042 ........\r\n".
    std::regex line(R"([ABC] \d{3} \.{8}\r\n)");
    std::map<char, int> perThread;
    std::size_t at = 0;
    // Each match must start where the previous one ended; interleaved bytes leave a gap, the loop
    // stops there, and at falls short of the text's size.
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
        if (std::size_t(it->position()) != at) break;
        at += std::size_t(it->length());
        // The first character of a line names the thread that wrote it.
        ++perThread[it->str()[0]];
    }
    EXPECT_EQ(at, text.size()) << "broken line at " << at;
    EXPECT_EQ(perThread, (std::map<char, int>{{'A', 200}, {'B', 200}, {'C', 200}}));
}

// ---- one path read and written ---------------------------------------------------------

struct SamePathCase {
    const char* what;
    std::vector<std::string> script;
    int end;
    // A substring the run must log; withPath puts the path in its place.
    const char* logged;  // a line the run logs ("%F": the path)
};

TEST_F(FilesTest, APathIsNeverReadAndWrittenAtOnce) {
    // Writing is refused while a loop reads the path, and reading or listing is refused while the
    // path is open for writing; once the path is closed or the loop has ended, the other use goes
    // through and sees the new content.
    const SamePathCase cases[] = {
        {"written inside a loop reading it",
         {"lirefichier (\"%F\"; l)", "    Ecrirefichier(\"%F\", l)", "finlirefichier"},
         kAbandoned,
         "Impossible d'ouvrir le fichier %F"},
        {"read by a loop while open for writing",
         {"Ecrirefichier(\"%F\", \"x\")", "lirefichier (\"%F\"; l)", "    Message(l)", "finlirefichier"},
         kAbandoned,
         "Impossible d'ouvrir le fichier %F"},
        {"listed while open for writing",
         {"Ecrirefichier(\"%F\", \"x\")", "Fichierliste(v, \"%F\")"},
         kAbandoned,
         "Impossible d'ouvrir le fichier %F"},
        {"read once closed",
         {"Ecrirefichier(\"%F\", \"x\")", "Ecrirefichier(\"%F\", \"y\")", "Fermefichier(\"%F\")",
          "lirefichier (\"%F\"; l)", "    Message(\"lu %s\", l)", "finlirefichier", "Fichierliste(v, \"%F\")",
          "Message(\"liste %s\", v)"},
         kFinished,
         "liste {x,y}"},
        {"written once the loop has ended",
         {"lirefichier (\"%F\"; l)", "finlirefichier", "Ecrirefichier(\"%F\", \"z\")", "Fermefichier(\"%F\")",
          "Fichierliste(v, \"%F\")", "Message(\"liste %s\", v)"},
         kFinished,
         "liste {z}"},
    };
    for (const SamePathCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewrites "ancien" each case, so the first write of a case always meets an existing file.
        std::string path = dir.write("lu.txt", "ancien\r\n");
        Host host(dico);
        // One yes, for the replacement question the first Ecrirefichier raises on the existing
        // file.
        host.answer({ZAV_ANSWER_OK});
        EXPECT_EQ(host.run(withPath(c.script, path)), c.end) << host.allLogs();
        // withPath takes a list of lines, hence the one-element list and [0].
        EXPECT_TRUE(anyLogHas(host.logs(), withPath({c.logged}, path)[0])) << host.allLogs();
    }
}

// ---- programs ----------------------------------------------------------------------------

// An executable shell script that writes its arguments, one a line, to `out`.
std::string recorder(const test::TempDir& dir, const std::string& name, const std::string& out) {
    // printf '%s\n' "$@" writes each argument on a line of its own, and ">" replaces out on each
    // call.
    std::string path = dir.write(name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out + "'\n");
    // Executable bits, so the script can be started as a program.
    chmod(path.c_str(), 0755);
    return path;
}

// Waits for the file a started program writes.
std::string awaitFile(const std::filesystem::path& path) {
    // Polls every 10 ms, at most 1000 times, about 10 seconds in all.
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the writer closes it
    return test::readFile(path);
}

TEST_F(FilesTest, ShellRunsExactlyTheNamedProgramWithItsParameters) {
    // The name holds blanks, quotes and ";": through a command interpreter the
    // part after ";" would be a second command creating "pwned".
    std::string out = dir.path("args.txt").string();
    std::string program = recorder(dir, "prog a'b\"c;touch pwned", out);
    Host host(dico);
    // The script text cannot hold a raw double quote, so Format puts character 34 (a double quote)
    // where %c stands.
    std::string name = dir.path("").string() + "prog a'b%cc;touch pwned";
    // The parameters become three arguments: the single quotes keep "deux trois" together, and the
    // double blank yields no empty argument.
    int end = host.run({"Shell(\"run\", Format(\"" + name + "\", 34), \"un 'deux trois'  quatre\")"});
    ASSERT_EQ(end, kFinished) << host.allLogs();
    EXPECT_EQ(awaitFile(out), "un\ndeux trois\nquatre\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path("pwned")));
    // Also checked in the working folder, where a command run through a shell would have created
    // it.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(FilesTest, OpenHandsTheFileToTheDesktopOpener) {
    std::string out = dir.path("ouvert.txt").string();
    // A recorder named xdg-open, found first on PATH once the folder is put in front of it.
    recorder(dir, "xdg-open", out);
    // The name holds ";" and a remove command, which a command line through a shell would run.
    std::string document = dir.write("lettre; rm -rf x.txt", "texte");
    // getenv may return null when PATH is unset; the value is read twice because the first call
    // only tests it.
    std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path("").string() + ":" + oldPath).c_str(), 1);
    Host host(dico);
    int end =
        host.run({"Shell(\"open\", \"" + document + "\", \"ignoré\")", "Shell(\"\", \"" + document + "\", \"\")"});
    // Restored before the assertion, so a failed ASSERT still leaves PATH as it was.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(end, kFinished) << host.allLogs();
    EXPECT_EQ(awaitFile(out), document + "\n");
}

struct ShellFailure {
    const char* what;
    std::string operation, file;
};

TEST_F(FilesTest, ShellFailuresEndTheRunWithTheSystemsReason) {
    // A missing program named by path or looked up on PATH, a missing document and an empty name
    // all end with the same system reason.
    const ShellFailure cases[] = {
        {"missing program", "run", dir.path("absent").string()},
        {"missing program on the path", "print", "programme-absent-zav"},
        {"missing document", "open", dir.path("absent.txt").string()},
        {"no file", "open", ""},
    };
    for (const ShellFailure& c : cases) {
        SCOPED_TRACE(c.what);
        Host host(dico);
        EXPECT_EQ(host.run({"Shell(\"" + c.operation + "\", \"" + c.file + "\", \"\")", "Message(\"jamais\")"}),
                  kAbandoned);
        EXPECT_TRUE(anyLogHas(host.logs(), "Erreur Shell : No such file or directory")) << host.allLogs();
        EXPECT_FALSE(anyLogHas(host.logs(), "jamais"));
    }
}

}  // namespace

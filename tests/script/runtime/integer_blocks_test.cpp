// Integer loops and text appends that the machine computes a run at a time,
// stopped and resumed while they run: each resumed run ends with the result
// and the instruction count of a run left alone, on the main program and on
// thread functions that run the same function's code at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "script/runtime/script_host.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using scripttest::ScriptHost;

struct Outcome {
    int interruptions = 0;
    std::vector<std::string> answers;  // the lines starting with "=" and the instruction count
    std::string logs;
};

bool answerLine(const std::string& line) { return line.starts_with("=") || line.starts_with("ZAVcodes exécutés"); }

// Runs `script`; with `stopEvery`, asks for a stop at that interval and
// resumes each interrupted run until it ends.
Outcome run(const std::vector<std::string>& script, std::chrono::milliseconds stopEvery) {
    Outcome out;
    ScriptHost host;
    EXPECT_EQ(host.start(script), 0);
    for (;;) {
        if (stopEvery.count() > 0) {
            std::this_thread::sleep_for(stopEvery);
            host.api->WantStop(true);
        }
        ScriptHost::End end = host.waitEnd();
        if (end.code != 1 || !end.paused) {
            EXPECT_EQ(end.code, 0) << host.allLogs();
            break;
        }
        ++out.interruptions;
        EXPECT_EQ(host.whenFree([&] { return host.api->ContinueRun(); }), 0);
    }
    for (const std::string& line : host.logs())
        if (answerLine(line)) out.answers.push_back(line);
    out.logs = host.allLogs();
    return out;
}

struct StopCase {
    const char* what;
    std::vector<std::string> script;
    int firstLoopLine, lastLoopLine;
};

// Whether a stop fell inside the loop: an interruption line naming one of its lines.
bool stoppedInLoop(const std::string& logs, const StopCase& c) {
    for (int line = c.firstLoopLine; line <= c.lastLoopLine; ++line)
        if (test::contains(logs, "interrompue de \"essai.zav\" en ligne " + std::to_string(line) + " ")) return true;
    return false;
}

const StopCase kStopCases[] = {
    {"main program",
     {"s = 0", "i = 0", "tantque (i < 6000000)", "    s = s + i % 7 * 3 - i / 1000", "    i++", "fintantque",
      "Message(\"= %d %d\", s, i)", "svc(100)"},
     3,
     6},
    // Appends to a text and an integer "+=" on the variable's own records.
    {"text appends",
     {"t = \"\"", "i = 0", "n = 0", "tantque (i < 4500000)", "    t += \"ab\"", "    n += i", "    i++", "fintantque",
      "Message(\"= %d %s %d %d\", Longueur(t), Fin(t, 3), n, i)", "svc(100)"},
     4,
     8},
    // Two threads run the same function's blocks at once, on their own locals.
    {"thread functions",
     {"%somme(n) thread", "    t = 0", "    j = 0", "    tantque (j < n)", "        si (j % 3 != 1)",
      "            t = t + j", "        finsi", "        j++", "    fintantque", "retour(t)", "a = somme(3000000)",
      "b = somme(2000000)", "Message(\"= %d %d\", a, b)"},
     4,
     9},
};

TEST(IntegerBlocks, StoppedLoopsResumeToTheResultOfAnUninterruptedRun) {
    for (const StopCase& c : kStopCases) {
        Outcome alone = run(c.script, 0ms);
        ASSERT_FALSE(alone.answers.empty()) << c.what << "\n" << alone.logs;
        Outcome stopped = run(c.script, 15ms);
        EXPECT_EQ(stopped.answers, alone.answers) << c.what << "\n" << stopped.logs;
        // The loops last several times the interval: the stops asked while they
        // run are each seen inside them, not all at once after their end.
        EXPECT_GE(stopped.interruptions, 2) << c.what << "\n" << stopped.logs;
        EXPECT_TRUE(stoppedInLoop(stopped.logs, c)) << c.what << "\n" << stopped.logs;
    }
}

}  // namespace

// The facade's script operations: the five states and their answers, the
// duration line, stop requests (interrupt and resume, emergency stop) inside
// and after instructions, and what a stopped run leaves: no thread and a free
// facade.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "script/runtime/script_host.h"
#include "support/test_support.h"
#include "zav_engine.h"

namespace {

using namespace std::chrono_literals;
using scripttest::ScriptHost;

// Counts the process's threads as the entries of /proc/self/task, one per thread on Linux; tests
// compare a count taken before a run with one taken after it.
int threadCount() {
    // Some runtimes (ThreadSanitizer) start a helper thread of their own at the
    // first thread creation; one thread made and joined first keeps it out of
    // the difference.
    static const bool warmed = [] {
        // The warm-up runs only on the first call, since a function-local static is initialised a
        // single time.
        std::thread([] {}).join();
        return true;
    }();
    (void)warmed;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

// ---- durations -----------------------------------------------------------------------

std::vector<std::string> durationLogs;

// Keeps only log messages, converted from CP-1252 to UTF-8, so each DisplayTime call can be
// checked for exactly one line.
void keepLog(ZavMessage* message) {
    if (message->kind == ZAV_MSG_LOG) durationLogs.push_back(zavhost::cp1252ToUtf8(zavhost::logText(*message)));
}

// The largest part of the duration picks the format: under a minute, seconds with decimals; then
// minutes and seconds; then hours, minutes and seconds; then days, hours and minutes. Code 0 reads
// terminée, 1 interrompue, 2 and 3 abandonnée. For 7300000 ms: 2 h is 7200000, 1 m is 60000, and
// the 40000 left are 40 s.
TEST(FacadeScript, DurationLineTakesTheLargestUnit) {
    struct Case {
        std::chrono::milliseconds elapsed;
        int code;
        const char* text;  // after the date
    } cases[] = {
        {59500ms, 0, " Exécution terminée. Durée: 59.5 secondes\r\n"},
        {61000ms, 1, " Exécution interrompue. Durée: 1 minute 1 s\r\n"},
        {7300000ms, 2, " Exécution abandonnée. Durée: 2 heures 1 m 40 s\r\n"},
        {120000ms, 3, " Exécution abandonnée. Durée: 2 minutes 0 s\r\n"},
        {3600000ms, 0, " Exécution terminée. Durée: 1 heure 0 m 0 s\r\n"},
        {2 * 86400000ms + 3 * 3600000ms + 4 * 60000ms, 0, " Exécution terminée. Durée: 2 jours 3 h 4 m\r\n"},
        {86400000ms, 0, " Exécution terminée. Durée: 1 jour 0 h 0 m\r\n"},
        {1ms, 0, " Exécution terminée. Durée: 0.001 secondes\r\n"},
    };
    ZavParmlist options = zavhost::defaultOptions();
    options.callback = keepLog;
    // The engine is built directly so DisplayTime can be called with no facade and no run.
    ZavEngine engine(&options);
    // A start in the middle of a second: milliseconds carry across it.
    RunStamp start = RunStamp(std::chrono::seconds(1700000000) + 700ms);
    for (const Case& c : cases) {
        durationLogs.clear();
        engine.DisplayTime(start, start + c.elapsed, c.code);
        ASSERT_EQ(durationLogs.size(), 1u);
        // "dd/mm/yy hh:mm:ss" comes first.
        EXPECT_EQ(durationLogs[0].substr(17), c.text) << c.elapsed.count();
    }
}

// ---- states ----------------------------------------------------------------------------

TEST(FacadeScript, RequestsOutOfTurnAreRefusedAndLeaveTheFacadeFree) {
    // With nothing pushed or paused, ContinueRun and CompileRun answer -2 and a compile with no
    // text answers -1.
    ScriptHost host;
    EXPECT_EQ(host.api->ContinueRun(), -2);
    EXPECT_EQ(host.api->CompileRun(), -2);
    EXPECT_EQ(host.api->PushSource(nullptr, "x"), -1);
    // Nothing kept `busy`: a script runs.
    ASSERT_EQ(host.start({"Message(\"ok\")"}), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
    EXPECT_TRUE(host.logged("ok"));
}

TEST(FacadeScript, ACompileErrorAnswersMinusOneAndReturnsToIdle) {
    ScriptHost host;
    // A compile error keeps no unit, so a CompileRun right after has nothing to run and answers
    // -2.
    EXPECT_EQ(host.start({"x = = 1"}), -1);
    EXPECT_EQ(host.api->CompileRun(), -2);
    EXPECT_EQ(host.start({"x = 1"}), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
}

TEST(FacadeScript, PushSourceWhileRunningIsRefusedAndWhileLoadingIsBusy) {
    ScriptHost host;
    std::atomic<int> duringRun{0}, duringLoad{0};
    // The question callback runs during the script, so PushSource there is refused with -2 rather
    // than the busy answer.
    host.onQuestion = [&](std::string_view) { duringRun = host.api->PushSource("a = 1", "x"); };
    host.answers.emplace_back("r");
    ASSERT_EQ(host.start({"x = Saisie(\"q\")"}), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
    EXPECT_EQ(duringRun.load(), -2);
    // A load that fails shows a box through the callback while it holds `busy`.
    host.onBox = [&] {
        // Only the first box records its answer, so later boxes of the same load cannot overwrite
        // it.
        if (duringLoad == 0) duringLoad = host.api->PushSource("a = 1", "x");
    };
    test::TempDir dir;
    // The run's end message comes before `busy` is released: the load waits for it.
    host.whenFree([&] { return host.api->BuildDico(dir.path("absent.txt").c_str(), false); });
    host.onBox = nullptr;
    // -3 is the busy answer: the failing load still held the facade while its box was shown.
    EXPECT_EQ(duringLoad.load(), -3);
}

TEST(FacadeScript, APausedRunKeepsItsStateUntilANewSourceReplacesIt) {
    ScriptHost host;
    // Pause ends the run with code 1 and paused set; the new start drops that state, so the second
    // message never runs.
    ASSERT_EQ(host.start({"Pause(\"p\")", "Message(\"jamais\")"}), 0);
    ScriptHost::End end = host.waitEnd();
    EXPECT_EQ(end.code, 1);
    EXPECT_TRUE(end.paused);
    EXPECT_EQ(host.whenFree([&] { return host.start({"Message(\"nouveau\")"}); }), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
    EXPECT_TRUE(host.logged("nouveau"));
    EXPECT_FALSE(host.logged("jamais"));
}

TEST(FacadeScript, CompileRunWhilePausedStartsTheProgramOver) {
    ScriptHost host;
    // CompileRun while paused starts again from the first line: début is logged twice, the run
    // pauses again at Pause, and only ContinueRun reaches suite.
    ASSERT_EQ(host.start({"Message(\"début\")", "Pause(\"p\")", "Message(\"suite\")"}), 0);
    EXPECT_TRUE(host.waitEnd().paused);
    ASSERT_EQ(host.whenFree([&] { return host.api->CompileRun(); }), 0);
    ScriptHost::End end = host.waitEnd();
    EXPECT_EQ(end.code, 1);
    int starts = 0;
    for (const std::string& line : host.logs()) starts += line == "début" ? 1 : 0;
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(host.logged("suite"));
    ASSERT_EQ(host.whenFree([&] { return host.api->ContinueRun(); }), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
    EXPECT_TRUE(host.logged("suite"));
}

// ---- progress ----------------------------------------------------------------------------

struct ProgressPosts {
    // The engine reports progress through post, a plain function that gets this sink back as ctx;
    // the mutex guards posts against concurrent calls.
    std::mutex mutex;
    std::vector<std::pair<int, int>> posts;  // what, value
    static void post(void* ctx, int what, int value) {
        auto* self = static_cast<ProgressPosts*>(ctx);
        std::lock_guard lock(self->mutex);
        self->posts.emplace_back(what, value);
    }
};

TEST(FacadeScript, DictionaryLoopsOfTheMainProgramReportGrowingPositions) {
    test::TempDir dir;
    std::vector<std::string> words;
    for (int i = 0; i < 500; ++i) words.push_back("MOT" + std::to_string(1000 + i));
    std::string dico = dir.writeList("mots.txt", words);
    ProgressPosts sink;
    ZavProgress progress{&ProgressPosts::post, &sink};
    ScriptHost host(4, dico, &progress);
    sink.posts.clear();  // the load's own progress
    ASSERT_EQ(host.start({"n = 0", "liredico (m)", "    n++", "finliredico", "Message(\"%d\", n)"}), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
    EXPECT_TRUE(host.logged("500"));
    std::vector<int> positions;
    for (auto [what, value] : sink.posts)
        if (what == 0) positions.push_back(value);
    ASSERT_GE(positions.size(), 3u);
    // Positions are percentages of the loop: the first is 0 and the last 100, and at most 53 are
    // posted for 500 words, so there is not one post per word.
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), 100);
    EXPECT_LE(positions.size(), 53u);
    // The last pair is left out of the check, so a final 100 may repeat the value before it.
    for (std::size_t i = 1; i + 1 < positions.size(); ++i) EXPECT_LT(positions[i - 1], positions[i]) << i;
    EXPECT_EQ(sink.posts.front().first, 1);  // shown first
    EXPECT_EQ(sink.posts.back().first, 2);   // hidden at the end
    // A loop of a thread function has no progress bar.
    sink.posts.clear();
    ASSERT_EQ(host.whenFree([&] {
        // The same loop inside a thread function posts nothing at all, not even the show and hide
        // messages.
        return host.start({"%t() thread", "    liredico (m)", "    finliredico", "retour(1)", "x = t()", "Wait(x)"});
    }),
              0);
    EXPECT_EQ(host.waitEnd().code, 0);
    EXPECT_TRUE(sink.posts.empty());
}

// ---- stop requests ------------------------------------------------------------------

TEST(FacadeScript, AStopDuringAnInstructionTakesEffectAfterItAndTheResumeGoesOn) {
    ScriptHost host;
    // The stop is asked while Saisie waits for its answer; it takes effect after that instruction,
    // so x already holds the answer when the run resumes.
    host.onQuestion = [&](std::string_view) { host.api->WantStop(true); };
    host.answers.emplace_back("réponse");
    ASSERT_EQ(host.start({"x = Saisie(\"q\")", "Message(\"après %s\", x)"}), 0);
    ScriptHost::End end = host.waitEnd();
    EXPECT_EQ(end.code, 1);
    EXPECT_TRUE(end.paused);
    EXPECT_FALSE(host.logged("après")) << host.allLogs();
    ASSERT_EQ(host.whenFree([&] { return host.api->ContinueRun(); }), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
    EXPECT_TRUE(host.logged("après réponse")) << host.allLogs();
}

// A stop asked at once after the start may come before the main program has
// its slot: the run is then paused at its first instruction, not abandoned.
TEST(FacadeScript, AStopAskedAsTheRunStartsPausesItAndTheResumeGoesOn) {
    // Twenty rounds because the stop races with the start of the main program; each round must
    // pause rather than abandon the run, and the resume must finish all 200000 steps.
    for (int round = 0; round < 20; ++round) {
        ScriptHost host;
        ASSERT_EQ(host.start({"i = 0", "tantque (i < 200000)", "    i++", "fintantque", "Message(\"fin %d\", i)"}), 0);
        host.api->WantStop(true);
        ScriptHost::End end = host.waitEnd();
        ASSERT_EQ(end.code, 1) << "tour " << round << "\n" << host.allLogs();
        EXPECT_TRUE(end.paused);
        ASSERT_EQ(host.whenFree([&] { return host.api->ContinueRun(); }), 0);
        EXPECT_EQ(host.waitEnd().code, 0) << host.allLogs();
        EXPECT_TRUE(host.logged("fin 200000")) << host.allLogs();
    }
}

TEST(FacadeScript, AStopWhileWaitingForAResultIsResumed) {
    ScriptHost host;
    // The stop comes while the main program waits in x = t() for the thread's Saisie; the thread
    // logs its interruption, and the resume still delivers fils to x.
    host.onQuestion = [&](std::string_view) { host.api->WantStop(true); };
    host.answers.emplace_back("fils");
    ASSERT_EQ(host.start({"%t() thread", "    r = Saisie(\"q\")", "retour(r)", "x = t()", "Message(\"x=%s\", x)"}), 0);
    ScriptHost::End end = host.waitEnd();
    EXPECT_EQ(end.code, 1) << host.allLogs();
    EXPECT_TRUE(end.paused);
    EXPECT_TRUE(host.logged("thread t:1 - Exécution interrompue")) << host.allLogs();
    ASSERT_EQ(host.whenFree([&] { return host.api->ContinueRun(); }), 0);
    EXPECT_EQ(host.waitEnd().code, 0) << host.allLogs();
    EXPECT_TRUE(host.logged("x=fils")) << host.allLogs();
}

TEST(FacadeScript, StoppedRunsLeaveNoThreadAndAFreeFacade) {
    int before = threadCount();
    {
        ScriptHost host(8);
        std::atomic<bool> stopped{false};
        host.onLog = [&](const std::string& line) {
            // The exchange makes only the first tour line ask for the stop; tour lines logged
            // before the pause do nothing.
            if (line == "tour" && !stopped.exchange(true)) host.api->WantStop(true);
        };
        // Threads busy in loops when the stop comes.
        std::vector<std::string> script = {"%t() thread", "    tantque (1)", "    fintantque", "retour(0)"};
        for (int i = 0; i < 3; ++i) script.push_back("x" + std::to_string(i) + " = t()");
        script.insert(script.end(), {"tantque (1)", "    Message(\"tour\")", "fintantque"});
        ASSERT_EQ(host.start(script), 0);
        ScriptHost::End end = host.waitEnd();
        EXPECT_EQ(end.code, 1);
        EXPECT_TRUE(end.paused);
        ASSERT_EQ(host.whenFree([&] { return host.api->ContinueRun(); }), 0);
        // A short wait lets the resumed loops spin again, so the emergency stop meets busy threads
        // and ends the run with code 2.
        std::this_thread::sleep_for(20ms);
        host.api->EmergencyStop(true);
        end = host.waitEnd();
        EXPECT_EQ(end.code, 2) << host.allLogs();
        // The facade is free again and takes a new script.
        EXPECT_EQ(host.whenFree([&] { return host.start({"Message(\"libre\")"}); }), 0);
        EXPECT_EQ(host.waitEnd().code, 0);
        EXPECT_TRUE(host.logged("libre"));
    }
    // Leaving the scope destroys the host; the thread count is back to its value from before the
    // test, so neither stop left a thread behind.
    EXPECT_EQ(threadCount(), before);
}

TEST(FacadeScript, FreeingTheEngineEndsARunningScript) {
    int before = threadCount();
    {
        ScriptHost host;
        ASSERT_EQ(host.start({"%t() thread", "    tantque (1)", "    fintantque", "retour(0)", "x = t()", "tantque (1)",
                              "fintantque"}),
                  0);
        // The host is destroyed while the main program and thread t are both still looping; the
        // count check shows that freeing the engine ended both.
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(threadCount(), before);
}

}  // namespace

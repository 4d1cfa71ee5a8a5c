// The facade's script operations: pushing source lines, compiling and starting
// a run, resuming a paused one, the end of every run (state, end code, the
// duration line, the host's kind 7 message) and the end of the script objects.
#include <chrono>
#include <cstdio>
#include <string_view>

#include "dico/result_set.h"
#include "globals.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "script/front/lxlist.h"
#include "script/runtime/vmthread.h"
#include "script/runtime/zavvm.h"
#include "zav_engine.h"
#include "zav_messages.h"

namespace {

// Takes each line of `text` (CR, LF or CR LF end a line); answers the first
// refusal of the reader, 0 when every line was taken.
int pushLines(LXlist& lexer, std::string_view text, std::string_view name) {
    std::size_t at = 0;
    while (at < text.size()) {
        // A plain scan: find_first_of calls memchr once per byte for a set of two.
        std::size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        int taken = lexer.include(text.substr(at, end - at), name);
        if (taken != 0) return taken;
        if (end == text.size()) break;
        at = end + 1;
        if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
    }
    return 0;
}

// Releases the facade's busy word when a scope ends, unless the run keeps it.
class BusyUntilCommitted {
public:
    explicit BusyUntilCommitted(std::atomic<std::uint32_t>& word) : busy(word) {}
    ~BusyUntilCommitted() {
        if (!kept) busy.store(0);
    }
    BusyUntilCommitted(const BusyUntilCommitted&) = delete;
    BusyUntilCommitted& operator=(const BusyUntilCommitted&) = delete;
    void keep() { kept = true; }

private:
    std::atomic<std::uint32_t>& busy;
    bool kept = false;
};

}  // namespace

void ZavEngine::finishScript() {
    if (vm) vm->FinishAllThreads();
    vmThread.reset();
    vm.reset();  // before the program: the values of its globals live in the machine's heaps
    lexer.reset();
}

void ZavEngine::endScript() {
    if (state == 3) {
        user_emergency_stop = true;
        user_want_stop = true;
    }
    vmThread.reset();  // the run ends at once and reports its end
    finishScript();
    state = 0;
}

int ZavEngine::PushSource(const char* text, const char* name) {
    if (text == nullptr && name != nullptr) return CompileOnly();
    // A run keeps `busy` until its end: the state is what tells the host why.
    if (state == 2 || state == 3) return -2;
    BusyHold hold(*this);
    if (!hold) return -3;
    if (text == nullptr || name == nullptr) return -1;
    if (state == 0 || state == 4) {
        finishScript();
        lexer = std::make_unique<LXlist>(hwndProgress, int(mainVar));
        state = 1;
        char date[18];
        DateHeure(date);
        ::AddLog("%s Compilation de %s en cours...", date, name);
    }
    if (pushLines(*lexer, text, name) != 0) {
        lexer.reset();
        state = 0;
        return -1;
    }
    return 0;
}

std::unique_ptr<ZAVVM> ZavEngine::makeMachine() const {
    return std::make_unique<ZAVVM>(hwndProgress, int(localVar), int(threads), phChunkNb, phChunkNbT, int(stackSz), 0, 0,
                                   letterValues, dumpVarAbend, dumpVarAbort, traceVars, Dico, Rset);
}

int ZavEngine::CompileRun() {
    if (!takeBusy()) return -3;
    BusyUntilCommitted release(busy);
    if (state == 1) {
        vmThread.reset();
        vm.reset();
        vm = makeMachine();
        state = 2;
        user_want_stop = false;
        user_emergency_stop = false;
        if (lexer->compile() != 0) {
            lexer.reset();
            state = 0;
            return -1;
        }
        ::AddLogSimple("Compilation terminée, exécution en cours...");
    } else if (state == 4) {
        // A paused run is ended first: its threads finish and the stop flags are
        // cleared, so that the program starts over on a fresh machine.
        vmThread.reset();
        vm.reset();
        vm = makeMachine();
        user_want_stop = false;
        user_emergency_stop = false;
    } else {
        return -2;
    }
    if (resultSet) resultSet->Clear();
    state = 3;
    vmThread.reset();
    startRun(lexer.get());
    release.keep();
    return 0;
}

int ZavEngine::ContinueRun() {
    if (state != 4) return -2;
    if (!takeBusy()) return -3;
    BusyUntilCommitted release(busy);
    state = 3;
    user_want_stop = false;
    user_emergency_stop = false;
    char date[18];
    DateHeure(date);
    ::AddLog("%s Exécution relancée...", date);
    vmThread.reset();
    startRun(nullptr);
    release.keep();
    return 0;
}

void ZavEngine::startRun(LXlist* program) {
    vmThread = std::make_unique<VMThread>(
        program, *vm, [this](ZavMessage& message) { VmCallBack(message); }, runStart, runEnd);
    vmThread->Start();
}

void ZavEngine::VmCallBack(ZavMessage& message) {
    auto end = zavmsg::fromMessage<zavmsg::RunEnd>(message);
    if (end.paused != 0) {
        state = 4;
    } else {
        user_want_stop = true;
        vm->FinishAllThreads();
        vm.reset();
        lexer.reset();
        state = 0;
    }
    std::int32_t code = 3;
    if (end.code == ZAVVM::kRunFinished) code = 0;
    if (end.code == ZAVVM::kRunPaused) code = user_emergency_stop ? 2 : 1;
    platform::setRunEndCode(message, code);
    DisplayTime(runStart, runEnd, code);
    SendMessage(message);
    releaseBusy();
}

void ZavEngine::DisplayTime(RunStamp start, RunStamp end, int code) {
    using namespace std::chrono;
    auto whole = duration_cast<seconds>(end.time_since_epoch()) - duration_cast<seconds>(start.time_since_epoch());
    auto millis = duration_cast<milliseconds>(end.time_since_epoch() % seconds(1)) -
                  duration_cast<milliseconds>(start.time_since_epoch() % seconds(1));
    float elapsed = float(whole.count() * 1000 + millis.count()) * 0.001f;
    static constexpr const char* kLabels[] = {"Exécution terminée. Durée:", "Exécution interrompue. Durée:",
                                              "Exécution abandonnée. Durée:", "Exécution abandonnée. Durée:"};
    const char* label = kLabels[code >= 0 && code <= 3 ? code : 3];
    int d = int(elapsed / 86400.0f);
    int h = int(elapsed / 3600.0f) - d * 24;
    int m = int(elapsed / 60.0f) - (d * 24 + h) * 60;
    float s = elapsed - float(((d * 24 + h) * 60 + m) * 60);
    auto plural = [](int n) { return n >= 2 ? "s" : ""; };
    char date[18];
    DateHeure(date);
    if (d >= 1)
        AddLog("%s %s %i jour%s %i h %i m\r\n", date, label, d, plural(d), h, m);
    else if (h >= 1)
        AddLog("%s %s %i heure%s %i m %i s\r\n", date, label, h, plural(h), m, int(s));
    else if (m >= 1)
        AddLog("%s %s %i minute%s %i s\r\n", date, label, m, plural(m), int(s));
    else
        AddLog("%s %s %.4g secondes\r\n", date, label, double(s));
}

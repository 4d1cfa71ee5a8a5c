// Runs a small ZAV program in the test's process, as the facade would, and
// keeps what it logged: compile, then the machine's dispatch on a fresh machine
// until the run ends. Sources and log lines are UTF-8 here; the engine reads
// and writes CP1252.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine_flags.h"
#include "platform/log.h"
#include "script/front/lxlist.h"
#include "script/runtime/zavvm.h"
#include "zav_host.h"

namespace harness {

struct Outcome {
    bool compiled = false;
    std::int32_t state = 0;  // the machine's run state: 3 finished, 4 paused, 5 abandoned
    std::vector<std::string> logs;
};

// Log lines of the engine while a capture lives; engine threads write them.
class LogCapture {
public:
    LogCapture() {
        std::lock_guard lock(mutex());
        lines().clear();
        MsgCallBack = &record;
    }
    ~LogCapture() { MsgCallBack = nullptr; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> taken() const {
        std::lock_guard lock(mutex());
        return lines();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
    static void record(ZavMessage* m) {
        if (m->kind == ZAV_MSG_LOG) {
            std::lock_guard lock(mutex());
            lines().push_back(zavhost::cp1252ToUtf8(zavhost::logText(*m)));
        }
        zavhost::acknowledge(*m);
    }
};

// Compiles and runs `source` (lines separated by "\n") under the source name
// "test", on `dictionary` when one is given.
inline Outcome run(std::string_view source, const dico* dictionary = nullptr) {
    Outcome out;
    LogCapture capture;
    user_want_stop = false;
    user_emergency_stop = false;
    dump_flag = false;
    auto unit = std::make_unique<LXlist>(nullptr, 1009);
    std::string text = zavhost::utf8ToCp1252(source).value();
    std::size_t at = 0;
    bool taken = true;
    while (taken && at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        taken = unit->include(std::string_view(text).substr(at, end - at), "test") == 0;
        at = end + 1;
    }
    out.compiled = taken && unit->compile() == 0;
    if (out.compiled) {
        std::array<std::int32_t, 26> letters{};
        letters.fill(1);
        auto vm = std::make_unique<ZAVVM>(nullptr, 101, 4, 4096, 4096, 128, 0, 0, letters.data(), false, false, false,
                                          dictionary);
        RunStamp start, end;
        vm->Dispatch(unit.get(), start, end);
        out.state = vm->runState();
        user_want_stop = true;
        vm.reset();  // before the unit: the globals' values live in the machine's heaps
    }
    user_want_stop = false;
    dump_flag = false;
    out.logs = capture.taken();
    return out;
}

// The log lines of `source` and the run state, in one text for messages.
inline std::string shown(const Outcome& o) {
    std::string text = o.compiled ? "state " + std::to_string(o.state) : std::string("not compiled");
    for (const std::string& line : o.logs) text += "\n  | " + line;
    return text;
}

// What `expression` prints as the value of a variable: the one log line of
// "x = expression" then "Message(x)", or the first line logged when the run
// is abandoned (the error's text).
inline std::string value(std::string_view expression, const dico* dictionary = nullptr) {
    Outcome o = run("x = " + std::string(expression) + "\nMessage(x)", dictionary);
    if (!o.logs.empty()) return o.logs.front();
    return "<" + shown(o) + ">";
}

// The message of a run abandoned on an error: the first line logged, once the
// run has ended with state 5; otherwise what happened instead.
inline std::string failure(std::string_view source, const dico* dictionary = nullptr) {
    Outcome o = run(source, dictionary);
    if (o.compiled && o.state == 5 && !o.logs.empty()) return o.logs.front();
    return "<" + shown(o) + ">";
}

}  // namespace harness

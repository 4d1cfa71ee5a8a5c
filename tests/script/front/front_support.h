// Test helpers of the script front end: compiling script lines (UTF-8, as a
// player types them) through a compilation unit and catching its log lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "script/front/lxlist.h"
#include "zav_host.h"

namespace fronttest {

// Script text of the tests is UTF-8; the engine reads CP1252.
inline std::string cp(std::string_view text) { return zavhost::utf8ToCp1252(text).value(); }
inline std::string utf8(std::string_view text) { return zavhost::cp1252ToUtf8(text); }

// Catches the engine's log lines (UTF-8) while it lives.
class LogCapture {
public:
    LogCapture() {
        active() = this;
        MsgCallBack = record;
    }
    ~LogCapture() {
        MsgCallBack = nullptr;
        active() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string joined() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;

private:
    static LogCapture*& active() {
        static LogCapture* current = nullptr;
        return current;
    }
    static void record(ZavMessage* message) {
        if (active() != nullptr && message->kind == 4) active()->lines.push_back(utf8(zavhost::logText(*message)));
    }
};

struct Compiled {
    int taken = 0;   // OR of the results of include
    int result = 0;  // compile(), when every line was taken
    std::vector<std::string> logs;
    std::string joined() const {
        std::string all;
        for (const std::string& line : logs) all += line + "\n";
        return all;
    }
};

// Feeds the lines to `unit` one by one and compiles them when all were taken.
inline Compiled compileInto(LXlist& unit, const std::vector<std::string>& lines, std::string_view name = "essai.zav") {
    Compiled out;
    LogCapture capture;
    for (const std::string& line : lines) out.taken |= unit.include(cp(line), cp(name));
    if (out.taken == 0) out.result = unit.compile();
    out.logs = capture.lines;
    return out;
}

inline Compiled compileLines(const std::vector<std::string>& lines, std::string_view name = "essai.zav") {
    LXlist unit(nullptr, 1009);
    return compileInto(unit, lines, name);
}

}  // namespace fronttest

// Captures the log lines the engine sends while a LogCapture is alive, in
// place of a host callback; tests of the script front end read them back.
#pragma once

#include <string>
#include <vector>

#include "platform/log.h"
#include "zav_host.h"

namespace test {

class LogCapture {
public:
    LogCapture() {
        lines().clear();
        MsgCallBack = &record;
    }
    ~LogCapture() { MsgCallBack = nullptr; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }

private:
    static void record(ZavMessage* m) {
        if (m->kind == ZAV_MSG_LOG) lines().emplace_back(zavhost::logText(*m));
        zavhost::acknowledge(*m);
    }
};

}  // namespace test

// A host for script tests: an engine made through GetZAV_I whose callback
// records log lines, selection lines and run ends (thread-safe, as script
// threads call it), answers questions from a queue, and lets a test act on
// each log line or question as the host's interface would.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "zav_api.h"
#include "zav_host.h"

namespace scripttest {

class ScriptHost {
public:
    struct End {
        int code = -1;
        bool paused = false;
    };

    explicit ScriptHost(unsigned threads = 4, std::string dico = {}, ZavProgress* progress = nullptr) {
        current() = this;
        ZavParmlist options = zavhost::defaultOptions();
        options.hwndProgress = progress;
        options.callback = &ScriptHost::callback;
        options.threads = threads;
        options.afficheTailleDico = 0;
        api = GetZAV_I(&options);
        if (api != nullptr && !dico.empty()) api->BuildDico(dico.c_str(), false);
    }
    ~ScriptHost() {
        FreeZAV_I(api);
        current() = nullptr;
    }
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // Pushes the UTF-8 lines as "essai.zav" and starts the run: CompileRun's answer,
    // or PushSource's when it refused.
    int start(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        std::string script = zavhost::utf8ToCp1252(text).value();
        int pushed = api->PushSource(script.c_str(), "essai.zav");
        return pushed != 0 ? pushed : api->CompileRun();
    }

    // The next end of run (kind 7); code -1 when none came within the time.
    End waitEnd(std::chrono::seconds limit = std::chrono::seconds(60)) {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, limit, [&] { return !ends.empty(); })) return {};
        End end = ends.front();
        ends.pop_front();
        return end;
    }

    template <class Call>
    int whenFree(Call&& call) {
        return test::whenFree(call);
    }

    std::vector<std::string> logs() {
        std::lock_guard lock(mutex);
        return logLines;
    }
    std::vector<std::string> selections() {
        std::lock_guard lock(mutex);
        return selectionLines;
    }
    bool logged(std::string_view part) {
        for (const std::string& line : logs())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string allLogs() {
        std::string all;
        for (const std::string& line : logs()) all += line + "\n";
        return all;
    }

    ZAV_API* api = nullptr;
    // Called, outside the recorder's lock, for each log line (UTF-8).
    std::function<void(const std::string&)> onLog;
    // Called for each message box (answered OK).
    std::function<void()> onBox;
    // Called for each question before it is answered from `answers`.
    std::function<void(std::string_view prompt)> onQuestion;
    std::deque<std::optional<std::string>> answers;  // nullopt: cancel; none left: cancel

private:
    static ScriptHost*& current() {
        static ScriptHost* host = nullptr;
        return host;
    }

    static void callback(ZavMessage* message) {
        ScriptHost* host = current();
        zavhost::acknowledge(*message);
        if (host != nullptr) host->receive(*message);
    }

    void receive(ZavMessage& message) {
        switch (message.kind) {
            case ZAV_MSG_LOG: {
                std::string line = zavhost::cp1252ToUtf8(zavhost::logText(message));
                {
                    std::lock_guard lock(mutex);
                    logLines.push_back(line);
                }
                if (onLog) onLog(line);
                break;
            }
            case ZAV_MSG_SEL_LINE: {
                std::lock_guard lock(mutex);
                selectionLines.push_back(zavhost::cp1252ToUtf8(zavhost::selectionLine(message)));
                break;
            }
            case ZAV_MSG_ASK_TEXT:
            case ZAV_MSG_ASK_FILE:
                answer(message);
                break;
            case ZAV_MSG_MESSAGE_BOX:
                if (onBox) onBox();
                zavhost::answerMessageBox(message, ZAV_ANSWER_OK);
                break;
            case ZAV_MSG_RUN_END: {
                zavhost::RunEnd end = zavhost::runEnd(message);
                std::lock_guard lock(mutex);
                ends.push_back({end.code, end.paused});
                ended.notify_all();
                break;
            }
            default:
                break;
        }
    }

    void answer(ZavMessage& message) {
        if (onQuestion) onQuestion(zavhost::inputRequest(message).prompt);
        std::optional<std::string> reply;
        {
            std::lock_guard lock(mutex);
            if (!answers.empty()) {
                reply = answers.front();
                answers.pop_front();
            }
        }
        if (reply)
            zavhost::answerInput(message, zavhost::utf8ToCp1252(*reply).value());
        else
            zavhost::cancelInput(message);
    }

    std::mutex mutex;
    std::condition_variable ended;
    std::vector<std::string> logLines;
    std::vector<std::string> selectionLines;
    std::deque<End> ends;
};

}  // namespace scripttest

// A host for the tests of the search, result and file built-ins: an engine
// made through GetZAV_I whose callback records what a desktop program would
// show (log lines, selection lines and clears, result lists, message boxes
// and questions answered from queues, ends of runs and of anagram searches). Script
// threads call it, so every record is taken under a lock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "zav_api.h"
#include "zav_host.h"

namespace builtintest {

struct HostOptions {
    unsigned threads = 4;
    unsigned capacity = 2000;
    bool selAbort = false;
};

class Host {
public:
    struct Box {
        std::string text, title;
        int buttons;
    };

    explicit Host(const std::string& dico, HostOptions o = {}) {
        current() = this;
        ZavParmlist options = zavhost::defaultOptions();
        options.callback = &Host::callback;
        options.threads = o.threads;
        options.maxResults = o.capacity;
        options.selAbort = o.selAbort ? 1 : 0;
        options.afficheTailleDico = 0;
        api = GetZAV_I(&options);
        if (api != nullptr && !dico.empty()) loaded = api->BuildDico(dico.c_str(), false) == 0;
    }
    ~Host() {
        FreeZAV_I(api);
        current() = nullptr;
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Runs the UTF-8 lines as "essai.zav" to its end or pause: the end code
    // (0 finished, 1 interrupted, 3 abandoned), or -1 when it did not start or
    // did not end within the time.
    int run(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        std::string script = zavhost::utf8ToCp1252(text).value();
        if (whenFree([&] { return api->PushSource(script.c_str(), "essai.zav"); }) != 0) return -1;
        if (whenFree([&] { return api->CompileRun(); }) != 0) return -1;
        return waitEnd();
    }

    // The end code of the run in progress, as run() answers.
    int waitEnd() {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, std::chrono::minutes(5), [&] { return endCode.has_value(); })) return -1;
        int code = *endCode;
        endCode.reset();
        return code;
    }

    // Continues a paused run to its next end or pause, as run() answers.
    int resume() {
        if (whenFree([&] { return api->ContinueRun(); }) != 0) return -1;
        return waitEnd();
    }

    // The words of the last search or selection, in the order the engine keeps
    // them (GetResult answers their number).
    std::vector<std::string> results() {
        int answer = whenFree([&] { return api->GetResult(0); });
        std::lock_guard lock(mutex);
        std::vector<std::string> words;
        if (answer < 0) return words;
        for (std::string_view w : zavhost::resultWords(resultText)) words.push_back(zavhost::cp1252ToUtf8(w));
        return words;
    }

    // Waits for the end of a multi-word anagram search of the facade.
    bool waitAnagramEnd() {
        std::unique_lock lock(mutex);
        bool ended = changed.wait_for(lock, std::chrono::minutes(5), [&] { return anagramEnded; });
        anagramEnded = false;
        return ended;
    }

    template <class Call>
    int whenFree(Call&& call) {
        return test::whenFree(call);
    }

    std::vector<std::string> logs() {
        std::lock_guard lock(mutex);
        return logLines;
    }
    // Selection lines as the results pane sees them; "<vide>" where it is emptied.
    std::vector<std::string> pane() {
        std::lock_guard lock(mutex);
        return paneEvents;
    }
    std::vector<Box> boxes() {
        std::lock_guard lock(mutex);
        return boxList;
    }
    std::string allLogs() {
        std::string all;
        for (const std::string& line : logs()) all += "\n  | " + line;
        return all;
    }
    void clear() {
        std::lock_guard lock(mutex);
        logLines.clear();
        paneEvents.clear();
        boxList.clear();
    }
    // Answers of the next message boxes (ZAV_ANSWER_OK for Yes, _NO, _CANCEL); none left: Cancel.
    void answer(std::deque<int> answers) {
        std::lock_guard lock(mutex);
        boxAnswers = std::move(answers);
    }
    // Answers (UTF-8) of the next questions of Saisie and Saisiefichier; none left: cancelled.
    void type(std::deque<std::string> answers) {
        std::lock_guard lock(mutex);
        typed = std::move(answers);
    }

    ZAV_API* api = nullptr;
    bool loaded = false;

private:
    static Host*& current() {
        static Host* host = nullptr;
        return host;
    }

    static void callback(ZavMessage* message) {
        zavhost::acknowledge(*message);
        if (Host* host = current()) host->receive(*message);
    }

    void receive(ZavMessage& m) {
        std::lock_guard lock(mutex);
        switch (m.kind) {
            case ZAV_MSG_LOG:
                logLines.push_back(zavhost::cp1252ToUtf8(zavhost::logText(m)));
                break;
            case ZAV_MSG_SEL_CLEAR:
                paneEvents.emplace_back("<vide>");
                break;
            case ZAV_MSG_SEL_LINE:
                paneEvents.push_back(zavhost::cp1252ToUtf8(zavhost::selectionLine(m)));
                break;
            case ZAV_MSG_RESULT_TEXT:
                resultText = std::string(zavhost::resultText(m).text);
                break;
            case ZAV_MSG_MESSAGE_BOX: {
                zavhost::MessageBox box = zavhost::messageBox(m);
                boxList.push_back({zavhost::cp1252ToUtf8(box.text), zavhost::cp1252ToUtf8(box.title), box.buttons});
                int reply = ZAV_ANSWER_CANCEL;
                if (!boxAnswers.empty()) {
                    reply = boxAnswers.front();
                    boxAnswers.pop_front();
                }
                zavhost::answerMessageBox(m, reply);
                break;
            }
            case ZAV_MSG_ASK_TEXT:
            case ZAV_MSG_ASK_FILE:
                if (typed.empty()) {
                    zavhost::cancelInput(m);
                } else {
                    zavhost::answerInput(m, zavhost::utf8ToCp1252(typed.front()).value());
                    typed.pop_front();
                }
                break;
            case ZAV_MSG_RUN_END:
                endCode = zavhost::runEnd(m).code;
                changed.notify_all();
                break;
            case ZAV_MSG_ANAG_END:
                anagramEnded = true;
                changed.notify_all();
                break;
            default:
                break;
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> logLines, paneEvents;
    std::vector<Box> boxList;
    std::deque<int> boxAnswers;
    std::deque<std::string> typed;
    std::string resultText;
    std::optional<int> endCode;
    bool anagramEnded = false;
};

}  // namespace builtintest

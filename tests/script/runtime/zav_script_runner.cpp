// The golden-script runner: runs one .zav file through the engine's facade as a
// host does (push, compile and run, answer questions, continue paused runs) and
// prints every message it gets, one line each, in UTF-8. Dates and durations
// are masked so that the output compares byte for byte.
//
// Lines "// golden: KEY VALUE" at the start of the script set up the run:
//   dico FILE        dictionary to load (text or .qor), beside the script
//   saisie TEXT      next answer to Saisie / Saisiefichier ("saisie-annulee": cancel)
//   arret TEXT       WantStop when a log line contains TEXT (once per line)
//   urgence TEXT     EmergencyStop when a log line contains TEXT
//   reprises N       how many times a paused run is continued (default 3)
//   threads N, capacite N, selabort 0|1, trace (traceVars), abort (dumpVarAbort)
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zav_api.h"
#include "zav_host.h"

namespace {

struct Setup {
    std::string dico;
    std::deque<std::optional<std::string>> answers;  // nullopt: cancel
    std::vector<std::string> stopOn, emergencyOn;
    int continues = 3;
    std::uint32_t threads = 4, capacity = 2000;
    bool selAbort = false, trace = false, dumpAbort = false;
};

struct Run {
    Setup setup;
    ZAV_API* engine = nullptr;
    std::mutex mutex;
    std::condition_variable ended;
    bool runEnded = false;
    bool paused = false;
};

Run run;

std::string utf8(std::string_view text) { return zavhost::cp1252ToUtf8(text); }

void emit(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Dates and durations change from run to run; line ends inside a line become
// line breaks of the output.
std::string masked(std::string text) {
    static const std::regex date(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)");
    static const std::regex duration(R"(Durée: .*)");
    text = std::regex_replace(text, date, "<date>");
    text = std::regex_replace(text, duration, "Durée: <durée>");
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        out += text[i];
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

void onLog(std::string_view cp1252) {
    std::string text = utf8(cp1252);
    emit("log: " + masked(text));
    for (const std::string& key : run.setup.stopOn)
        if (text.find(key) != std::string::npos) run.engine->WantStop(true);
    for (const std::string& key : run.setup.emergencyOn)
        if (text.find(key) != std::string::npos) run.engine->EmergencyStop(true);
}

void onQuestion(ZavMessage& message, const char* what) {
    zavhost::InputRequest request = zavhost::inputRequest(message);
    std::optional<std::string> answer;
    if (!run.setup.answers.empty()) {
        answer = run.setup.answers.front();
        run.setup.answers.pop_front();
    }
    if (answer) {
        emit(std::string(what) + ": " + utf8(request.prompt) + " -> " + *answer);
        zavhost::answerInput(message, zavhost::utf8ToCp1252(*answer, '?').value_or(""));
    } else {
        emit(std::string(what) + ": " + utf8(request.prompt) + " -> (annulé)");
        zavhost::cancelInput(message);
    }
}

void callback(ZavMessage* message) {
    std::lock_guard guard(run.mutex);
    zavhost::acknowledge(*message);
    switch (message->kind) {
        case ZAV_MSG_SEL_CLEAR:
            emit("sel-clear");
            break;
        case ZAV_MSG_SEL_LINE:
            emit("sel: " + utf8(zavhost::selectionLine(*message)));
            break;
        case ZAV_MSG_LOG:
            onLog(zavhost::logText(*message));
            break;
        case ZAV_MSG_TRACE:
            emit("trace: " + utf8(zavhost::traceText(*message)));
            break;
        case ZAV_MSG_ASK_FILE:
            onQuestion(*message, "saisie-fichier");
            break;
        case ZAV_MSG_ASK_TEXT:
            onQuestion(*message, "saisie");
            break;
        case ZAV_MSG_MESSAGE_BOX: {
            zavhost::MessageBox box = zavhost::messageBox(*message);
            emit("boite: " + utf8(box.title) + ": " + utf8(box.text));
            zavhost::answerMessageBox(*message, ZAV_ANSWER_OK);
            break;
        }
        case ZAV_MSG_RUN_END: {
            zavhost::RunEnd end = zavhost::runEnd(*message);
            emit("fin: code " + std::to_string(end.code) + (end.paused ? ", en pause" : ""));
            run.runEnded = true;
            run.paused = end.paused;
            run.ended.notify_all();
            break;
        }
        default:
            break;
    }
}

Setup readSetup(const std::string& source) {
    Setup setup;
    std::istringstream lines(source);
    std::string line;
    const std::string prefix = "// golden: ";
    while (std::getline(lines, line) && line.starts_with(prefix)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string rest = line.substr(prefix.size());
        std::string key = rest.substr(0, rest.find(' '));
        std::string value = rest.size() > key.size() ? rest.substr(key.size() + 1) : "";
        if (key == "dico") setup.dico = value;
        if (key == "saisie") setup.answers.emplace_back(value);
        if (key == "saisie-annulee") setup.answers.emplace_back(std::nullopt);
        if (key == "arret") setup.stopOn.push_back(value);
        if (key == "urgence") setup.emergencyOn.push_back(value);
        if (key == "reprises") setup.continues = std::stoi(value);
        if (key == "threads") setup.threads = std::uint32_t(std::stoul(value));
        if (key == "capacite") setup.capacity = std::uint32_t(std::stoul(value));
        if (key == "selabort") setup.selAbort = value == "1";
        if (key == "trace") setup.trace = true;
        if (key == "abort") setup.dumpAbort = true;
    }
    return setup;
}

// Waits for the end of the run in progress; answers whether it paused.
bool waitEnd() {
    std::unique_lock guard(run.mutex);
    run.ended.wait(guard, [] { return run.runEnded; });
    run.runEnded = false;
    return run.paused;
}

// The facade keeps `busy` until it has sent the end message: a request made
// right after that message may find it busy for a moment.
template <class Call>
int whenFree(Call&& call) {
    int answer = call();
    while (answer == -3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        answer = call();
    }
    return answer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zav_script_runner SCRIPT.zav\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    run.setup = readSetup(source);
    std::optional<std::string> script = zavhost::utf8ToCp1252(source);
    if (!script) {
        emit("script: caractère hors CP1252");
        return 1;
    }
    ZavParmlist options = zavhost::defaultOptions();
    options.callback = callback;
    options.threads = run.setup.threads;
    options.maxResults = run.setup.capacity;
    options.selAbort = run.setup.selAbort;
    options.traceVars = run.setup.trace;
    options.dumpVarAbort = run.setup.dumpAbort;
    options.afficheTailleDico = 0;
    run.engine = GetZAV_I(&options);
    if (run.engine == nullptr) return 2;
    if (!run.setup.dico.empty() && run.engine->BuildDico(run.setup.dico.c_str(), false) != 0) emit("dico: échec");
    int rc = 0;
    // The source is named by its file name, so that messages do not depend on where the tree lies.
    std::string name = std::filesystem::path(argv[1]).filename().string();
    if (int pushed = run.engine->PushSource(script->c_str(), name.c_str()); pushed != 0) {
        emit("PushSource: " + std::to_string(pushed));
        rc = 1;
    } else if (int started = run.engine->CompileRun(); started != 0) {
        emit("CompileRun: " + std::to_string(started));
        rc = 1;
    } else {
        int continues = run.setup.continues;
        while (waitEnd() && continues-- > 0) {
            int resumed = whenFree([] { return run.engine->ContinueRun(); });
            if (resumed != 0) {
                emit("ContinueRun: " + std::to_string(resumed));
                break;
            }
        }
    }
    FreeZAV_I(run.engine);
    return rc;
}

// Test helpers: temporary files, the recording host and small engines.
#include "support/test_support.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

#include "zav_host.h"

namespace test {

namespace {

// The recorder that `record` fills. Only one is current, the last one installed, and messages are
// dropped while it is nullptr.
Recorder* target = nullptr;

void record(ZavMessage* m) {
    // Every message is acknowledged first, whatever its kind and whether or not a recorder is
    // installed.
    zavhost::acknowledge(*m);
    if (target == nullptr) return;
    switch (m->kind) {
    case ZAV_MSG_LOG:
        target->logs.emplace_back(zavhost::logText(*m));
        break;
    case ZAV_MSG_RESULT_TEXT:
        // Each result text replaces the previous one, while resultMessages counts every result
        // text and format message since clear().
        target->resultText = zavhost::resultText(*m).text;
        ++target->resultMessages;
        break;
    case ZAV_MSG_RESULT_FORMAT: {
        zavhost::WordFormat f = zavhost::wordFormat(*m);
        // Stored as four ints in the order start, length, dicNum, flag.
        target->formats.push_back({f.start, f.length, f.dicNum, f.flag});
        ++target->resultMessages;
        break;
    }
    case ZAV_MSG_ANAG_END:
        target->anagEnd = zavhost::anagramEnd(*m);
        break;
    case ZAV_MSG_MESSAGE_BOX: {
        zavhost::MessageBox box = zavhost::messageBox(*m);
        target->boxes.push_back({std::string(box.text), std::string(box.title), box.icon});
        // A box whose only button is OK is answered OK; any other set of buttons is answered No.
        zavhost::answerMessageBox(*m, box.buttons == ZAV_BOX_OK ? ZAV_ANSWER_OK : ZAV_ANSWER_NO);
        break;
    }
    default:
        break;
    }
}

}  // namespace

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("zavtest-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    auto p = path(name);
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return p.string();
}

std::string TempDir::writeList(std::string_view name, const std::vector<std::string>& words) const {
    std::string text;
    // The last word gets its "\r\n" too.
    for (const auto& w : words) text += w + "\r\n";
    return write(name, text);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ZavCallback Recorder::install() {
    // The target is shared: installing a second recorder sends the messages of every facade that
    // uses `record` to it.
    target = this;
    return record;
}

void Recorder::clear() {
    logs.clear();
    boxes.clear();
    resultText.clear();
    formats.clear();
    // -1 means no anagram end message has been seen since the last clear.
    anagEnd = -1;
    resultMessages = 0;
}

std::vector<std::string> Recorder::words() const {
    std::vector<std::string> out;
    for (std::string_view w : zavhost::resultWords(resultText)) out.emplace_back(w);
    return out;
}

ZavParmlist defaultOptions(Recorder& recorder, unsigned capacity) {
    ZavParmlist o = zavhost::defaultOptions();
    o.maxResults = capacity;
    o.callback = recorder.install();
    o.afficheTailleDico = 0;  // no box after each load; the tests that want it ask
    return o;
}

Engine::Engine(const std::vector<std::string>& words, unsigned capacity) {
    options = defaultOptions(recorder, capacity);
    // The options, and with them the recorder as callback, must be set before GetZAV_I creates the
    // facade.
    api = GetZAV_I(&options);
    // With no words, BuildDico is never called, so the engine starts without a main dictionary.
    if (!words.empty()) {
        std::string path = dir.writeList("dico.txt", words);
        api->BuildDico(path.c_str(), false);
    }
}

Engine::~Engine() { FreeZAV_I(api); }

std::vector<std::string> Engine::results(int order) {
    // The old text is cleared first so that words() reads only what this GetResult sends, or
    // nothing if no text comes.
    recorder.resultText.clear();
    api->GetResult(order);
    return recorder.words();
}

std::string defaultDico() {
    std::string path = std::string(ZAV_DATA_DIR) + "/francais.qor";
    // When the file does not exist the answer is an empty string, so tests can test for it.
    return std::filesystem::exists(path) ? path : std::string();
}

std::string shellQuote(const std::string& arg) {
    std::string q = "'";
    // Each single quote becomes '\'' (close, escaped quote, reopen): it's gives 'it'\''s'.
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome runShell(const std::string& command, const TempDir& dir) {
    std::string out = dir.path("stdout").string(), err = dir.path("stderr").string();
    // The parentheses make both redirections apply to the whole command line. A command that does
    // not exit normally, for instance one killed by a signal, gives code -1.
    int status = std::system(("(" + command + ") >" + shellQuote(out) + " 2>" + shellQuote(err)).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

std::string zavCommand(const std::vector<std::string>& args) {
    std::string command = shellQuote(std::string(ZAV_BIN_DIR) + "/zav");
    for (const std::string& a : args) command.append(" ").append(shellQuote(a));
    return command;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops only '\n', so a '\r' before it stays in the line.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace test

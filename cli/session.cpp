// Engine session of the command: options record, message handling, results.
#include "session.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "zav_host.h"

namespace cli {

namespace {

// The engine callback carries no context, so messages reach whichever Session was built last. The
// destructor clears this, and messages arriving while it is null are dropped.
Session* current = nullptr;

void callback(ZavMessage* message) {
    if (current != nullptr) current->onMessage(message);
}

}  // namespace

// /proc/self/exe gives the real executable path. If it cannot be read, a bare file name relative
// to the working directory is used. For /usr/bin/zav, /usr/data/francais.qor is tried first, then
// /usr/share/verbolune/francais.qor, whose existence is not checked.
std::string defaultDico() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "francais.qor";
    // In the build tree: <build>/bin/zav and <build>/data; installed: <prefix>/bin/zav
    // and <prefix>/share/verbolune.
    const auto prefix = exe.parent_path().parent_path();
    auto built = prefix / "data" / "francais.qor";
    if (std::filesystem::exists(built, ec)) return built.string();
    return (prefix / "share" / "verbolune" / "francais.qor").string();
}

Session::Session(const SessionOptions& options) : verbose_(options.verbose) {
    // This is set before GetZAV_I so that messages sent during creation and loading reach this
    // session.
    current = this;
    // The desktop program's first-start settings, phoneme sets included, so that
    // phonetic dictionaries load; the command reports dictionary sizes itself.
    parms_ = zavhost::defaultOptions();
    parms_.maxResults = options.capacity;
    parms_.callback = callback;
    parms_.afficheTailleDico = 0;
    parms_.verbose = options.verbose ? 1 : 0;
    engine_ = GetZAV_I(&parms_);
    // Without dictionary loading, ok only says the engine was created; files_ stays empty.
    if (engine_ == nullptr || !options.loadDico) {
        ok_ = engine_ != nullptr;
        return;
    }
    files_ = options.dico.empty() ? defaultDico() : options.dico;
    // File names go to the file system as typed: they are bytes, not engine text.
    auto start = std::chrono::steady_clock::now();
    // BuildDico answers 0 on success; only the load itself is timed.
    ok_ = engine_->BuildDico(files_.c_str(), options.phonetic) == 0;
    loadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Session::~Session() {
    FreeZAV_I(engine_);
    current = nullptr;
}

// lastText_ is cleared so the words come only from the result text that onMessage stores while
// GetResult runs.
std::vector<std::string> Session::fetchResults(int order) {
    lastText_.clear();
    engine_->GetResult(order);
    std::vector<std::string> words;
    for (std::string_view word : zavhost::resultWords(lastText_)) words.emplace_back(word);
    return words;
}

void Session::fetchResultText(int order, const std::function<void(std::string_view text)>& sink) {
    lastText_.clear();
    // The sink is set only for this call. The text goes to it, so lastText_ stays empty on this
    // path.
    textSink_ = &sink;
    engine_->GetResult(order);
    textSink_ = nullptr;
}

int Session::waitAnagramEnd() {
    std::unique_lock lock(mutex_);
    anagDone_.wait(lock, [this] { return anagEnded_; });
    // The flag is reset so that the next search waits for its own end message.
    anagEnded_ = false;
    return anagCount_;
}

void Session::setProgress(ZavProgress* progress) {
    // parms_ keeps every other setting, so SetOptions changes only the progress sink.
    parms_.hwndProgress = progress;
    engine_->SetOptions(&parms_);
}

void Session::onMessage(ZavMessage* m) {
    // Each message is acknowledged before it is handled, whatever its kind.
    zavhost::acknowledge(*m);
    switch (m->kind) {
    case ZAV_MSG_RESULT_TEXT:
        if (textSink_ != nullptr)
            (*textSink_)(zavhost::resultText(*m).text);
        else
            lastText_ = zavhost::resultText(*m).text;
        break;
    case ZAV_MSG_LOG:
    case ZAV_MSG_TRACE:
        if (verbose_) std::fprintf(stderr, "%s\n", zavhost::cp1252ToUtf8(zavhost::messageText(*m)).c_str());
        break;
    case ZAV_MSG_ANAG_END: {
        std::lock_guard lock(mutex_);
        anagEnded_ = true;
        anagCount_ = zavhost::anagramEnd(*m);
        anagDone_.notify_all();
        break;
    }
    case ZAV_MSG_MESSAGE_BOX: {
        zavhost::MessageBox box = zavhost::messageBox(*m);
        std::string text = zavhost::cp1252ToUtf8(box.text);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        std::fprintf(stderr, "%s : %s\n", zavhost::cp1252ToUtf8(box.title).c_str(), text.c_str());
        // A box with only an OK button is answered OK; any other button set is answered No.
        zavhost::answerMessageBox(*m, box.buttons == ZAV_BOX_OK ? ZAV_ANSWER_OK : ZAV_ANSWER_NO);
        break;
    }
    case ZAV_MSG_RESULT_FORMAT: {
        zavhost::WordFormat format = zavhost::wordFormat(*m);
        // A flag of 0 asks for no emphasis, so nothing is recorded.
        if (format.flag == 0) break;
        if (auto word = zavhost::formattedWord(lastText_, format)) flagged_.emplace(*word);
        break;
    }
    case ZAV_MSG_RUN_END:
        break;
    default:
        // Kinds this session does not handle are refused.
        zavhost::refuse(*m);
    }
}

}  // namespace cli

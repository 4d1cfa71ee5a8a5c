// Engine session of the command: options record, message handling, results.
#include "session.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "platform/cp1252.h"

namespace cli {

const std::int32_t kLetterValues[26] = {1, 3, 3, 2, 1, 4, 2, 4, 1, 8, 10, 1, 2,
                                        1, 1, 3, 8, 1, 1, 1, 1, 4, 10, 10, 10, 10};
const std::int32_t kBogglePoints[15] = {0, 0, 1, 1, 2, 3, 5, 11, 11, 11, 11, 11, 11, 11, 11};

namespace {

Session* current = nullptr;

void callback(ZavMessage* message) {
    if (current != nullptr) current->onMessage(message);
}

std::string utf8(const char* text) { return platform::cp1252ToUtf8(text != nullptr ? text : ""); }

}  // namespace

std::string defaultDico() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "francais.qor";
    return (exe.parent_path().parent_path() / "data" / "francais.qor").string();
}

Session::Session(const SessionOptions& options) : verbose_(options.verbose) {
    current = this;
    letterValues_.assign(std::begin(kLetterValues), std::end(kLetterValues));
    points_.assign(std::begin(kBogglePoints), std::end(kBogglePoints));
    parms_.version = ZAV_INTERFACE_VERSION;
    parms_.mainVar = 1000;
    parms_.localVar = 100;
    parms_.threads = 4;
    parms_.maxResults = options.capacity;
    parms_.letterValues = letterValues_.data();
    parms_.tabPoints = points_.data();
    parms_.callback = callback;
    parms_.elimineDoublons = 1;
    parms_.verbose = options.verbose ? 1 : 0;
    engine_ = GetZAV_I(&parms_);
    if (engine_ == nullptr || !options.loadDico) {
        ok_ = engine_ != nullptr;
        return;
    }
    files_ = options.dico.empty() ? defaultDico() : options.dico;
    // File names go to the file system as typed: they are bytes, not engine text.
    auto start = std::chrono::steady_clock::now();
    ok_ = engine_->BuildDico(files_.c_str(), options.phonetic) == 0;
    loadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Session::~Session() {
    FreeZAV_I(engine_);
    current = nullptr;
}

std::vector<std::string> Session::fetchResults(int order) {
    lastText_.clear();
    engine_->GetResult(order);
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < lastText_.size(); ++i) {
        if (lastText_[i] != '\r') continue;
        words.push_back(lastText_.substr(start, i - start));
        start = i + 1;
    }
    return words;
}

int Session::waitAnagramEnd() {
    std::unique_lock lock(mutex_);
    anagDone_.wait(lock, [this] { return anagEnded_; });
    anagEnded_ = false;
    return anagCount_;
}

void Session::setProgress(ZavProgress* progress) {
    parms_.hwndProgress = progress;
    engine_->SetOptions(&parms_);
}

void Session::onMessage(ZavMessage* m) {
    m->status = 0;
    switch (m->kind) {
    case ZAV_MSG_RESULT_TEXT:
        lastText_ = static_cast<const char*>(m->first);
        break;
    case ZAV_MSG_LOG:
    case ZAV_MSG_TRACE:
        if (verbose_) std::fprintf(stderr, "%s\n", utf8(static_cast<const char*>(m->first)).c_str());
        break;
    case ZAV_MSG_ANAG_END: {
        std::lock_guard lock(mutex_);
        anagEnded_ = true;
        anagCount_ = zavMsgInt(m, 8);
        anagDone_.notify_all();
        break;
    }
    case ZAV_MSG_MESSAGE_BOX: {
        std::string text = utf8(static_cast<const char*>(m->first));
        while (!text.empty() && text.back() == '\n') text.pop_back();
        std::fprintf(stderr, "%s : %s\n", utf8(static_cast<const char*>(m->second)).c_str(), text.c_str());
        m->status = zavMsgInt(m, 28) == ZAV_BOX_OK ? ZAV_ANSWER_OK : ZAV_ANSWER_NO;
        break;
    }
    case ZAV_MSG_RESULT_FORMAT:
        if (zavMsgByte(m, 20) != 0) {
            auto start = std::size_t(zavMsgInt(m, 8)), len = std::size_t(zavMsgInt(m, 12));
            if (start + len <= lastText_.size()) flagged_.insert(lastText_.substr(start, len));
        }
        break;
    case ZAV_MSG_RUN_END:
        break;
    default:
        m->status = -1;
    }
}

}  // namespace cli

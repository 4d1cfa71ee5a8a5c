// Engine creation, message hand-over to the user-interface thread, progress.
#include "engine_link.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QThread>

#include "zav_host.h"

namespace qor {

// The engine's callback is a plain function with no context argument, so messages reach a link
// only through this pointer; the constructor and create() point it at their link, and the
// destructor clears it only while it still points at the link being destroyed.
EngineLink* EngineLink::current_ = nullptr;

EngineLink::EngineLink(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {
    options_ = zavhost::defaultOptions();
    options_.callback = &EngineLink::callback;
    // Progress reports carry this link as their own context, so postProgress reaches the right bar
    // without going through current_.
    progress_ = ZavProgress{&EngineLink::postProgress, this};
    options_.hwndProgress = &progress_;
    current_ = this;
}

EngineLink::~EngineLink() {
    release();
    if (current_ == this) current_ = nullptr;
}

bool EngineLink::create() {
    // Set again before GetZAV_I, so the callback targets this link from the engine's first
    // message.
    current_ = this;
    engine_ = GetZAV_I(&options_);
    return engine_ != nullptr;
}

void EngineLink::sendOptions() {
    if (engine_ != nullptr) engine_->SetOptions(&options_);
}

void EngineLink::setProgressBar(QProgressBar* bar) { bar_ = bar; }

void EngineLink::callback(ZavMessage* message) {
    EngineLink* link = current_;
    if (message == nullptr) return;
    // With no link alive, the message is refused rather than left unanswered.
    if (link == nullptr) {
        zavhost::refuse(*message);
        return;
    }
    link->deliver(*message);
}

void EngineLink::deliver(ZavMessage& message) {
    zavhost::acknowledge(message);
    bool onUiThread = QThread::currentThread() == thread();
    if (closing_) {
        answerWhileClosing(message);
        return;
    }
    // On the user-interface thread the handler runs at once; any other thread must hand the
    // message over.
    if (onUiThread) {
        handler_(message);
        return;
    }
    // The engine thread waits here; the record stays valid during the hand-over.
    QMetaObject::invokeMethod(
        this,
        [this, &message] {
            if (closing_)
                answerWhileClosing(message);
            else
                handler_(message);
        },
        Qt::BlockingQueuedConnection);
}

void EngineLink::answerWhileClosing(ZavMessage& message) {
    switch (message.kind) {
        case ZAV_MSG_ASK_FILE:
        case ZAV_MSG_ASK_TEXT:
            zavhost::cancelInput(message);
            break;
        case ZAV_MSG_MESSAGE_BOX:
            // A box offering only OK is answered OK; any other box is answered Cancel.
            zavhost::answerMessageBox(
                message, zavhost::messageBox(message).buttons == ZAV_BOX_OK ? ZAV_ANSWER_OK : ZAV_ANSWER_CANCEL);
            break;
        case ZAV_MSG_ANAG_END:
            // Clearing the flag here is what lets waitAnagramEnd return during closing.
            anagramRunning_ = false;
            break;
        default:
            break;
    }
}

void EngineLink::postProgress(void* ctx, int what, int value) {
    auto* link = static_cast<EngineLink*>(ctx);
    if (QThread::currentThread() == link->thread()) {
        link->applyProgress(what, value);
        return;
    }
    // From another thread progress is queued without blocking, so the engine thread is not held up
    // and the bar updates later.
    QMetaObject::invokeMethod(
        link, [link, what, value] { link->applyProgress(what, value); }, Qt::QueuedConnection);
}

void EngineLink::applyProgress(int what, int value) {
    // bar_ is a QPointer, so it reads null once the bar is destroyed.
    if (bar_ == nullptr || closing_) return;
    // 0 sets the bar's value, 1 shows it, 2 hides it; other codes are ignored.
    switch (what) {
        case 0:
            bar_->setValue(value);
            break;
        case 1:
            bar_->show();
            break;
        case 2:
            bar_->hide();
            break;
        default:
            break;
    }
}

void EngineLink::beginClosing() {
    if (engine_ != nullptr) {
        engine_->WantStop(true);
        engine_->EmergencyStop(true);
    }
    // Set after the stop requests; from here deliver answers messages on the calling thread.
    closing_ = true;
}

bool EngineLink::waitAnagramEnd(int ms) {
    QDeadlineTimer deadline(ms);
    // processEvents serves hand-overs already queued, so an engine thread blocked in one can go on
    // and report the anagram end; returns true only if the flag cleared before the deadline.
    while (anagramRunning_ && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return !anagramRunning_;
}

void EngineLink::release() {
    // A second call does nothing; the destructor calls it again.
    if (engine_ == nullptr) return;
    FreeZAV_I(engine_);
    engine_ = nullptr;
}

}  // namespace qor

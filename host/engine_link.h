// The desktop program's link to the engine: the options record it owns, the
// engine's creation and release, the callback that hands every message to the
// user-interface thread, and the progress sink of the results pane.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

#include "zav_api.h"

class QProgressBar;

namespace qor {

class EngineLink : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(ZavMessage&)>;

    // `handler` runs on the user-interface thread for every message.
    explicit EngineLink(Handler handler, QObject* parent = nullptr);
    ~EngineLink() override;

    // GetZAV_I with the options record; false when the engine refuses.
    bool create();
    ZAV_API* engine() const { return engine_; }
    ZavParmlist& options() { return options_; }
    // SetOptions with the current record.
    void sendOptions();
    void setProgressBar(QProgressBar* bar);

    // Closing: searches are asked to stop, and from now on messages of engine
    // threads are answered on their own thread without a hand-over (questions:
    // Cancel), so nothing waits on a thread that waits on it.
    void beginClosing();
    // Waits at most `ms` for the anagram search to end, serving hand-overs.
    bool waitAnagramEnd(int ms);
    void setAnagramRunning(bool running) { anagramRunning_ = running; }
    bool anagramRunning() const { return anagramRunning_; }
    // FreeZAV_I; the engine is forgotten.
    void release();

private:
    static void callback(ZavMessage* message);
    static void postProgress(void* ctx, int what, int value);
    void deliver(ZavMessage& message);
    void answerWhileClosing(ZavMessage& message);
    void applyProgress(int what, int value);

    static EngineLink* current_;  // the one engine's callback target
    Handler handler_;
    ZAV_API* engine_ = nullptr;
    ZavParmlist options_{};
    ZavProgress progress_{};
    QPointer<QProgressBar> bar_;
    std::atomic<bool> closing_{false};
    std::atomic<bool> anagramRunning_{false};
};

}  // namespace qor

// ZThread: the base of the engine's long-lived worker threads (script slots and
// the run thread): start, the finished flag that `FinishAllThreads` waits for, a
// stop request, and time-stamped log lines.
#pragma once

#include <atomic>
#include <thread>

class ZThread {
public:
    ZThread() = default;
    // Joins the thread: a derived class joins in its own destructor already, so
    // that `Execute` never runs on a half-destroyed object.
    virtual ~ZThread();
    ZThread(const ZThread&) = delete;
    ZThread& operator=(const ZThread&) = delete;

    // Starts the operating-system thread, which runs `Execute` and then sets `finished`.
    void Start();
    // Waits for the thread to end; nothing when it never started or already ended.
    void Join();

    // "hh:mm:ss " and the formatted text (at most 1015 characters) as one log line.
    void SendLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool isFinished() const { return finished.load(std::memory_order_acquire); }

    std::atomic<bool> stopRequest{false};  // the loop ends at its next check
    std::atomic<bool> finished{false};

protected:
    virtual void Execute() = 0;
    // Called on the thread once `finished` is set.
    virtual void Finished() {}

private:
    static void ZThreadFunction(ZThread* self);

    std::thread handle;
};

// Auto-reset event: a waiter is released by one signal, and the signal is
// consumed. Waits are bounded, so a lost signal only delays the waiter.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace platform {

class Event {
public:
    explicit Event(std::string name = {}) : name_(std::move(name)) {}

    void signal() {
        {
            std::lock_guard lock(mutex_);
            signaled_ = true;
        }
        cv_.notify_one();
    }

    // True when the event was signalled before the timeout ran out.
    bool wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        bool got = cv_.wait_for(lock, timeout, [this] { return signaled_; });
        signaled_ = false;
        return got;
    }

    const std::string& name() const { return name_; }

private:
    std::string name_;  // kept for logs only
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signaled_ = false;  // guarded by mutex_
};

}  // namespace platform

// Ctrl-C and the progress bar of the commands whose search may run long: a
// helper thread takes SIGINT (blocked in every other thread) and asks the
// engine to stop, and draws on stderr the progress the engine posts.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "zav_api.h"

namespace cli {

// A helper thread that takes Ctrl-C (blocked in every other thread, engine
// threads included, since they are started later) and draws the progress bar
// the engine posts to. It starts before the dictionary loads, so that Ctrl-C
// then ends the command cleanly too.
class SearchMonitor {
public:
    explicit SearchMonitor(bool showBar) : showBar_(showBar) {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, kWake);
        pthread_sigmask(SIG_BLOCK, &signals_, &previousMask_);
        thread_ = std::thread(&SearchMonitor::loop, this);
    }

    ~SearchMonitor() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        pthread_kill(thread_.native_handle(), kWake);
        thread_.join();
        erase();
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }

    ZavProgress* progress() { return showBar_ ? &sink_ : nullptr; }
    bool interrupted() const { return interrupted_; }
    // The engine that Ctrl-C asks to stop from now on.
    void attach(ZAV_API* engine) { engine_ = engine; }

    // While a page is searched the bar may show; otherwise it is erased so
    // that results print on clean lines.
    void searching(bool on) {
        std::lock_guard lock(mutex_);
        searching_ = on;
        if (!on) erase();
    }

private:
    static void post(void* ctx, int what, int value) {
        if (what == 0) static_cast<SearchMonitor*>(ctx)->percent_ = value;
    }

    void loop() {
        const timespec wait{0, 50'000'000};
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (ending_) return;
                if (searching_) draw();
            }
            if (sigtimedwait(&signals_, nullptr, &wait) == SIGINT) {
                interrupted_ = true;
                if (ZAV_API* engine = engine_) engine->WantStop(true);
            }
        }
    }

    // Caller holds mutex_.
    void draw() {
        int percent = std::clamp(percent_.load(), 0, 100);
        if (!showBar_ || percent == drawn_) return;
        char bar[41];
        std::memset(bar, ' ', 40);
        std::memset(bar, '#', std::size_t(percent * 40 / 100));
        bar[40] = 0;
        std::fprintf(stderr, "\r[%s] %3d %%", bar, percent);
        std::fflush(stderr);
        drawn_ = percent;
    }

    void erase() {
        if (drawn_ < 0) return;
        std::fprintf(stderr, "\r%*s\r", 48, "");
        std::fflush(stderr);
        drawn_ = -1;
    }

    bool showBar_;
    std::atomic<ZAV_API*> engine_{nullptr};
    ZavProgress sink_{&SearchMonitor::post, this};
    std::atomic<int> percent_{0};
    std::atomic<bool> interrupted_{false};
    static constexpr int kWake = SIGUSR1;  // ends the wait at destruction
    sigset_t signals_;                     // SIGINT and kWake, blocked in every thread
    sigset_t previousMask_;
    std::mutex mutex_;
    bool ending_ = false;     // guarded by mutex_
    bool searching_ = false;  // guarded by mutex_
    int drawn_ = -1;          // percent on screen, -1 none; guarded by mutex_
    std::thread thread_;
};

}  // namespace cli

// The worker thread base: the thread function around `Execute` and the
// time-stamped log line.
#include "script/runtime/zthread.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "platform/log.h"

// Join skips a call made on the worker thread itself, because std::thread::join from its own
// thread throws.
ZThread::~ZThread() { Join(); }

void ZThread::Start() {
    // Cleared before the thread exists, so a restarted object never reports the previous run's
    // end.
    finished.store(false, std::memory_order_release);
    handle = std::thread(&ZThread::ZThreadFunction, this);
}

void ZThread::Join() {
    if (handle.joinable() && handle.get_id() != std::this_thread::get_id()) handle.join();
}

void ZThread::ZThreadFunction(ZThread* self) {
    self->Execute();
    // Set only after Execute returns; the release store pairs with the acquire load in isFinished,
    // so a waiter that sees true also sees what Execute wrote.
    self->finished.store(true, std::memory_order_release);
    self->Finished();
}

void ZThread::SendLog(const char* format, ...) {
    char text[1025];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, 10, "%H:%M:%S ", &local);
    va_list args;
    va_start(args, format);
    // The time takes 9 characters, so the text starts at offset 9 with 1016 bytes, terminator
    // included; n is the untruncated length, so a 2000-character message gives a line of 9 + 1015.
    int n = std::vsnprintf(text + 9, 1016, format, args);
    va_end(args);
    if (n < 0) n = 0;
    AddLogSimple(std::string_view(text, 9 + std::size_t(std::min(n, 1015))));
}

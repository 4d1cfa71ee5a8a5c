// Log writers, the message sender and the callback and lock they share.
#include "platform/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "platform/messages.h"

// Atomic, so that SendMessage on any thread can load the callback without taking the log lock.
std::atomic<ZavCallback> MsgCallBack{nullptr};
std::mutex AddLogZC;

int SendMessage(ZavMessage& message) {
    ZavCallback callback = MsgCallBack.load();
    // messageBox reads -1 as "no host" and falls back to stderr.
    if (callback == nullptr) return -1;
    callback(&message);
    // The host writes its status into the message during the call, so it is read only after the
    // callback returns.
    return message.status;
}

void AddLogSimple(std::string_view text) {
    std::lock_guard lock(AddLogZC);
    platform::sendLogText(text);
}

void AddLog(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf answers the untruncated length, so it is clamped to 1023 bytes; a longer line is
    // sent cut off.
    AddLogSimple(std::string_view(buffer, std::min<std::size_t>(std::size_t(n), sizeof buffer - 1)));
}

void fin(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // An encoding error sends an empty line, and the throw below still happens.
    AddLogSimple(std::string_view(buffer, n < 0 ? 0 : std::min<std::size_t>(std::size_t(n), sizeof buffer - 1)));
    throw FatalError{-1};
}

void DateHeure(char* buffer) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // 17 characters plus the zero byte fill exactly 18 bytes.
    std::strftime(buffer, 18, "%d/%m/%y %H:%M:%S", &local);
}

// The host callback and the sender of messages to it, log lines (message kind
// 4) under the log lock, the fatal error path and the date stamp of log lines.
#pragma once

#include <atomic>
#include <mutex>
#include <string_view>

#include "zav_api.h"

extern std::atomic<ZavCallback> MsgCallBack;  // the host callback, or null
extern std::mutex AddLogZC;                   // serialises log-type messages

// Thrown by `fin`: abandons the operation in progress.
struct FatalError {
    int code = -1;
};

void AddLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void AddLogSimple(std::string_view text);
[[noreturn]] void fin(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes "dd/mm/yy hh:mm:ss" and a zero byte into `buffer` (at least 18 bytes).
void DateHeure(char* buffer);

// Sends one message to the host callback; answers the status the host wrote,
// or -1 (nobody answered) when there is no callback.
int SendMessage(ZavMessage& message);

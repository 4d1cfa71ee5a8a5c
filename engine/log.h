// Log lines to the host (message kind 4), the fatal error path and the date
// stamp used at the head of log lines.
#pragma once

#include <string_view>

// Thrown by `fin`: abandons the operation in progress.
struct FatalError {
    int code = -1;
};

void AddLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void AddLogSimple(std::string_view text);
[[noreturn]] void fin(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes "dd/mm/yy hh:mm:ss" and a zero byte into `buffer` (at least 18 bytes).
void DateHeure(char* buffer);

// Sends one message to the host callback when there is one; answers its status.
struct ZavMessage;
int SendMessage(ZavMessage& message);

// Flags that every thread of the engine polls without a lock: the host's stop
// requests and the copies of a few options that the searches read.
#pragma once

#include <atomic>

extern std::atomic<bool> user_want_stop;       // stop requested: long searches and scripts poll it
extern std::atomic<bool> user_emergency_stop;  // emergency stop requested
extern std::atomic<bool> stopSelFull;          // copy of the option selAbort
extern std::atomic<bool> colorermots;          // copy of the option colorerMots
extern std::atomic<bool> dump_flag;            // copy of the option traceVars

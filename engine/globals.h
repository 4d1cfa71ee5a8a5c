// Library-wide state shared by every thread of the engine: the host callback,
// the main dictionary and result set, the log lock and the stop flags.
#pragma once

#include <atomic>
#include <mutex>

#include "zav_api.h"

class dico;
class ResultSet;

extern std::atomic<ZavCallback> MsgCallBack;
extern dico* Dico;        // main dictionary, or null
extern ResultSet* Rset;   // main result set, or null
extern std::mutex AddLogZC;  // serialises log-type messages
extern std::atomic<bool> user_want_stop;
extern std::atomic<bool> user_emergency_stop;
extern std::atomic<bool> stopSelFull;
extern std::atomic<bool> colorermots;
extern std::atomic<bool> dump_flag;

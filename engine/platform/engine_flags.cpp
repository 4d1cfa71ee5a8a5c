// Storage of the engine-wide flags; see engine_flags.h.
#include "platform/engine_flags.h"

std::atomic<bool> user_want_stop{false};
std::atomic<bool> user_emergency_stop{false};
std::atomic<bool> stopSelFull{false};
std::atomic<bool> colorermots{false};
std::atomic<bool> dump_flag{false};

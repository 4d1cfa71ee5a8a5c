// Modal message box requested by the engine: sent to the host as message kind
// 10, or written on stderr when no host answers.
#pragma once

#include <string_view>

namespace platform {

// Returns 1 (OK or Yes), 2 (No) or 3 (Cancel). Icons and buttons are the
// ZavBoxIcon / ZavBoxButtons values of the public header.
int messageBox(std::string_view text, std::string_view title, int icon, int buttons = 0);

}  // namespace platform

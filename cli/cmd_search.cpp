// Sub-commands of this family.
#include "commands.h"

namespace cli {

std::span<const Command> searchCommands() { return {}; }

}  // namespace cli

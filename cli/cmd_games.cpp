// Sub-commands of this family.
#include "commands.h"

namespace cli {

std::span<const Command> gameCommands() { return {}; }

}  // namespace cli

// Sub-commands of this family.
#include "commands.h"

namespace cli {

std::span<const Command> anagramCommands() { return {}; }

}  // namespace cli

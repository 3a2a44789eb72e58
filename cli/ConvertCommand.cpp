#include "cli/CliCommands.h"

// Placeholder until the codec lands.
int RunConvert(std::span<const std::string_view>) { return kExitFailed; }

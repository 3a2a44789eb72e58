#include "cli/CliCommands.h"

// Placeholder until the link lands.
bool IsDeviceCommand(std::string_view) { return false; }
int RunDeviceCommand(std::string_view, std::span<const std::string_view>) { return kExitFailed; }

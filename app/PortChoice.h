#pragma once

#include "app/CommandLine.h"

#include <string>

// The module's port as the user chose it in Module > Port… and the module
// answered on it, kept in the program's settings (key module/port) for the
// starts after.
inline constexpr const char* kPortChoiceKey = "module/port";
// Empty when none was chosen.
std::string RememberedPort();
void RememberPort(const std::string& device);

// The device of the window's module: --port's when given; else, but with
// --simulate (whose virtual module brings its own), the remembered port;
// else COM5's. With --offline it is only the device that Module > Connect
// opens.
std::string ModuleDevice(const CCommandLine& line, const std::string& rememberedPort);

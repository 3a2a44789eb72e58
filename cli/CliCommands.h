#pragma once

#include <span>
#include <string_view>

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Each command takes the arguments after its name and returns the exit code;
// kExitUsage means the arguments were wrong and nothing was done, and the
// caller prints the usage.
int RunConvert(std::span<const std::string_view> args);
int RunPages(std::span<const std::string_view> args);
int RunBurn(std::span<const std::string_view> args);
int RunPlay(std::span<const std::string_view> args);
int RunImport(std::span<const std::string_view> args);
int RunPlan(std::span<const std::string_view> args);
int RunHeader(std::span<const std::string_view> args);
int RunSync(std::span<const std::string_view> args);
bool IsDeviceCommand(std::string_view command);
int RunDeviceCommand(std::string_view command, std::span<const std::string_view> args);

#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

// What the module map needs of the system (MapSystemPosix.cpp,
// MapSystemWin32.cpp).

// The user's folder for the data of programs, under which the maps are kept
// (glyphora/modules): $XDG_DATA_HOME, or ~/.local/share when XDG_DATA_HOME is
// not set, empty or not an absolute path; on Windows %LOCALAPPDATA%. No
// result, and *pReason says why, when no such folder is known.
std::optional<std::filesystem::path> UserDataFolder(std::string* pReason);

// time as the local time; false when it cannot be given as one.
bool LocalTimeOf(std::time_t time, std::tm& local);

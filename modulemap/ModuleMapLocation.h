#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where the module maps are kept: one file per module, NAME.pages, in
// $XDG_DATA_HOME/glyphora/modules, or ~/.local/share/glyphora/modules when
// XDG_DATA_HOME is not set, empty or not an absolute path; on Windows in
// %LOCALAPPDATA%\glyphora\modules.

inline constexpr std::string_view kDefaultModuleName = "default";
// The window's own virtual module (glyphora --simulate).
inline constexpr std::string_view kVirtualModuleName = "virtual";
inline constexpr std::size_t kMaxModuleNameLength = 64;

// Empty when name can name a module: 1 to 64 letters (a-z, A-Z), digits,
// '.', '-' and '_', beginning with a letter, a digit or '_'. Otherwise what
// is wrong, for the user; such a name never reaches the file system, so it
// cannot name a file outside the folder ("../x", "/etc/x", ".", ".."), nor
// a device of Windows ("con", "nul", "com1", ... with any extension).
std::string CheckModuleName(std::string_view name);

// The folder; no result, and *pReason says why, when neither XDG_DATA_HOME
// nor a home folder is known.
std::optional<std::filesystem::path> ModuleMapFolder(std::string* pReason = nullptr);

// The map file of the module called name (which CheckModuleName accepts).
std::optional<std::filesystem::path> ModuleMapPath(std::string_view name,
                                                   std::string* pReason = nullptr);

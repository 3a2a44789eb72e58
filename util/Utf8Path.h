#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// File names as the command line gives them (UTF-8 on every system) and back.
// On Windows they become the system's UTF-16 names, so that a name in any
// script opens, not only those of the ANSI code page; elsewhere the bytes
// stay as they are, whatever their encoding.
inline std::filesystem::path PathFromUtf8(std::string_view name)
{
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

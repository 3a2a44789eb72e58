#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

enum class ReadOutcome
{
    Read,
    Missing,
    NotAFile, // a folder, a pipe, a device
    Failed,   // errno says why
};

// The whole regular file at path into bytes, or, for a file longer than
// limit, its first limit + 1 bytes, so that the caller sees it is too long
// without reading it all. A pipe, a device or a folder is not read.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::size_t limit,
                          std::vector<std::uint8_t>& bytes);

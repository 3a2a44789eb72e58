#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// For the tests of a file changed while it is read. The file's times are set
// an hour back first, so that a rewrite moves them whatever the clock's
// grain.
inline void SetFileTimesBack(const std::filesystem::path& path)
{
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) -
                                               std::chrono::hours(1));
}

// Cuts the file to 1000 bytes, or writes other bytes of the same count over
// it in place: its last byte (bytes as written) turned.
inline void ChangeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                       bool bCut)
{
    if (bCut)
    {
        std::filesystem::resize_file(path, 1000);
        return;
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(bytes.size() - 1));
    file.put(char(bytes.back() ^ 0xFF));
}

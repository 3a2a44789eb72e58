#pragma once

#include "tests/support/TestFiles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

// A 128 x 64 24-bit BMP picture, written from the format's description (the
// 54 bytes of the file and information headers, then the rows from the
// bottom up, 384 bytes each): white where bLit(x, y), else black.
inline void WriteBlackWhiteBmp(const std::filesystem::path& path,
                               const std::function<bool(int x, int y)>& bLit)
{
    constexpr std::uint32_t kWidth = 128;
    constexpr std::uint32_t kHeight = 64;
    constexpr std::uint32_t kPixelBytes = kWidth * kHeight * 3;
    std::vector<std::uint8_t> file;
    const auto put = [&file](std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            file.push_back(std::uint8_t(value >> (8 * i)));
        }
    };
    file = {'B', 'M'};
    put(54 + kPixelBytes, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(kWidth, 4);
    put(kHeight, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(kPixelBytes, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = int(kHeight) - 1; y >= 0; --y)
    {
        for (int x = 0; x < int(kWidth); ++x)
        {
            file.insert(file.end(), 3, bLit(x, y) ? 0xFF : 0x00);
        }
    }
    WriteBytes(path, file);
}

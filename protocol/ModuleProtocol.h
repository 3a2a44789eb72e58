#pragma once

#include "protocol/OledPageImage.h"

#include <cstdint>

// The bytes of the module's command protocol, for the host's link and for
// the virtual module that stands in for the module.
namespace ModuleProtocol
{
constexpr std::uint8_t kProbe = 0xEE;   // probe; the module echoes it
constexpr std::uint8_t kAck = 0x5E;     // the module's answer to every other command
constexpr std::uint8_t kErase = 0x08;   // 08, page high, page low
constexpr std::uint8_t kWrite = 0x05;   // 05, page high, page low, 1024 image bytes
constexpr std::uint8_t kDisplay = 0x06; // 06, page high, page low
constexpr std::uint8_t kClear = 0xFC;   // FC

constexpr std::uint32_t kWriteFrameBytes = 3 + kPageImageSize; // 1027

// The module keeps pages 0 to 511.
constexpr std::int32_t kPageCount = 512;
constexpr std::int32_t kLastPage = kPageCount - 1;
constexpr bool IsValidPage(std::int32_t page)
{
    return 0 <= page && page <= kLastPage;
}
} // namespace ModuleProtocol

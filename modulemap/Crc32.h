#pragma once

#include <cstdint>
#include <span>

// The CRC-32 of IEEE 802.3 (zlib's crc32, PNG's and gzip's): reflected
// polynomial 0xEDB88320, starting from and finished with 0xFFFFFFFF. The
// check value of the nine bytes "123456789" is 0xCBF43926.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

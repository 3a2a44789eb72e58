#include "image/BmpCodec.h"

// Placeholder until the codec lands.
std::optional<CBmpPixels> ParseBmpFile(std::span<const std::uint8_t>) { return std::nullopt; }
std::optional<CBmpPixels> ReadBmpFile(const std::filesystem::path&) { return std::nullopt; }
std::int64_t BmpStride(std::int32_t width) { return (3 * std::int64_t(width) + 3) / 4 * 4; }
std::optional<std::vector<std::uint8_t>> BmpRowsToRgb(std::int32_t, std::span<const std::uint8_t>,
                                                      std::int32_t, bool)
{
    return std::nullopt;
}
std::vector<std::uint8_t> RgbToBmpRows(std::span<const std::uint8_t>) { return {}; }
bool WriteBmpFile(std::span<const std::uint8_t>, const std::filesystem::path&) { return false; }

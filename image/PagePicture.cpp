#include "image/PagePicture.h"

// Placeholder until the codec lands.
std::optional<std::vector<std::uint8_t>> ReadPagePicture(const std::filesystem::path&) { return std::nullopt; }
std::optional<std::vector<std::uint8_t>> ParsePagePicture(std::span<const std::uint8_t>) { return std::nullopt; }

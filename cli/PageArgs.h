#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A page number in decimal, 0 to 511; no result otherwise.
std::optional<std::int32_t> ParsePage(std::string_view text);

// A whole number in decimal, no sign, that fits; no result otherwise.
std::optional<std::uint32_t> ParseCount(std::string_view text);

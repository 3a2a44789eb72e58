#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// A page number in decimal, 0 to 511, digits only (no sign: -0 is refused as
// +5 is); no result otherwise.
std::optional<std::int32_t> ParsePage(std::string_view text);

// A whole number in decimal, no sign, that fits; no result otherwise.
std::optional<std::uint32_t> ParseCount(std::string_view text);

// A command's arguments split at the first "--": before it options and
// operands, after it operands only (a file named "-x").
struct CArgsSplit
{
    std::span<const std::string_view> options;
    std::span<const std::string_view> operands;
};
CArgsSplit SplitAtEndOfOptions(std::span<const std::string_view> args);

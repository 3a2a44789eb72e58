#pragma once

#include "pagemap/CPageMap.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// A picture as burn writes it into a page, and where it came from.
struct CBurnPicture
{
    OledPageImage image{};
    CPageSource source;
};

// Every input as burn takes it, in order: a 128 x 64 24-bit BMP read as
// convert reads it, one page each. No result when an input is refused; the
// refusal is printed on standard error.
std::optional<std::vector<CBurnPicture>> ReadBurnPictures(std::span<const std::string_view> inputs);

#pragma once

#include "pagemap/CPageMap.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Every input as burn takes it, in order: a 128 x 64 24-bit BMP read as
// convert reads it, one page each. No result when an input is refused; the
// refusal is printed on standard error.
std::optional<std::vector<CSourcedPicture>>
ReadBurnPictures(std::span<const std::string_view> inputs);

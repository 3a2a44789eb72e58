#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The pages of a TIFF file as its chain of directories (IFDs) gives them,
// walked once from the header: how many there are, or the first that is
// damaged (its entries, or the link to the next, outside the file, or a
// link back to an earlier one). No result for a file that is no classic
// TIFF ("II*" or "MM*"; BigTIFF is left to the reader).
struct CTiffPages
{
    std::int32_t count = 0;             // the whole pages before the damaged one, or all
    bool bDamaged = false;              // page `count` (numbered from 0) is damaged
    std::vector<std::uint32_t> offsets; // where the directories of the whole pages lie
};

std::optional<CTiffPages> TiffPages(std::span<const std::uint8_t> file);

#pragma once

#include "protocol/OledPageImage.h"

#include <optional>
#include <string>
#include <string_view>

// How bin and c output lay out a page's 1024 bytes.
enum class EPageLayout
{
    Columns, // the module's own: a byte for 8 pixels of a column in a band of 8 rows,
             // bit 0 at the top (as SSD1306 and SH1106 controllers take in page mode)
    Rows,    // 16 bytes a row, row after row; the leftmost pixel in bit 7, or bit 0
             // with bLsbFirst
};

struct CPageLayout
{
    EPageLayout layout = EPageLayout::Columns;
    bool bLsbFirst = false; // rows only

    bool operator==(const CPageLayout&) const = default;
};

// columns or rows.
std::optional<EPageLayout> PageLayoutNamed(std::string_view name);

// The page's bytes in the layout; a lit pixel is 1.
OledPageImage LayOutPage(const OledPageImage& image, const CPageLayout& layout);

// Where pixel (x, y) is, for a comment: "bit y % 8 of byte 128 * (y / 8) + x".
std::string PixelPlaceText(const CPageLayout& layout);

/*
 * Rearranges a page's bytes for output and describes the result. LayOutPage and PixelPlaceText
 * state the same mapping, once as code and once as text, and must change together.
 */
#include "pagefile/PageLayout.h"

namespace
{
constexpr std::int32_t kRowBytes = kPageColumns / 8;
} // namespace

std::optional<EPageLayout> PageLayoutNamed(std::string_view name)
{
    if (name == "columns")
    {
        return EPageLayout::Columns;
    }
    if (name == "rows")
    {
        return EPageLayout::Rows;
    }
    return std::nullopt;
}

OledPageImage LayOutPage(const OledPageImage& image, const CPageLayout& layout)
{
    // The image is already stored in columns; bLsbFirst has no effect here.
    if (layout.layout == EPageLayout::Columns)
    {
        return image;
    }
    OledPageImage rows{};
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        for (std::int32_t x = 0; x < kPageColumns; ++x)
        {
            if (image.Lit(x, y))
            {
                // Pixel (10, 2) lands in byte 16 * 2 + 1 = 33, in bit 7 - 2 = 5, or in bit 2 with
                // bLsbFirst.
                const std::int32_t bit = layout.bLsbFirst ? x % 8 : 7 - x % 8;
                rows[std::size_t(kRowBytes * y + x / 8)] |= std::uint8_t(1u << bit);
            }
        }
    }
    return rows;
}

std::string PixelPlaceText(const CPageLayout& layout)
{
    if (layout.layout == EPageLayout::Columns)
    {
        return "bit y % 8 of byte 128 * (y / 8) + x";
    }
    return std::string(layout.bLsbFirst ? "bit x % 8" : "bit 7 - x % 8") +
           " of byte 16 * y + x / 8";
}

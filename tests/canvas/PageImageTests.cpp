/*
 * Checks the conversion between a picture of 128 by 64 cells and its 1024-byte page, in both
 * directions. The packing tests give the picture as a rule from cell to colour, so they need no
 * canvas, and compare the page with expected bytes. The last test unpacks a page into a real
 * canvas, checks the pixels, and packs that canvas again through the same sampler interface.
 */
#include "canvas/CCanvas.h"
#include "canvas/CCellSampler.h"
#include "canvas/CanvasPage.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace
{
// A picture given as a rule from cell to colour.
class CRuleSampler : public CCellSampler
{
public:
    explicit CRuleSampler(std::function<COLORREF(int, int)> rule) : m_rule(std::move(rule)) {}
    COLORREF SampleCell(std::int32_t column, std::int32_t row) const override
    {
        return m_rule(column, row);
    }

private:
    std::function<COLORREF(int, int)> m_rule;
};

struct PackCase
{
    const char* name;
    std::function<COLORREF(int, int)> picture;
    std::uint8_t otherBytes;                   // the value of every byte not listed
    std::map<std::size_t, std::uint8_t> bytes; // the bytes that differ
};

// A failed ASSERT_EQ leaves only this helper, so the caller's loop still runs the remaining cases.
void ExpectPacksTo(const PackCase& c)
{
    SCOPED_TRACE(c.name);
    OledPageImage image;
    // No case expects 0xA5, so a byte left unwritten fails the comparison.
    image.fill(0xA5); // packing writes every byte
    PackPageImage(CRuleSampler(c.picture), image);
    for (std::size_t i = 0; i < image.size(); ++i)
    {
        const auto it = c.bytes.find(i);
        const std::uint8_t expected = it == c.bytes.end() ? c.otherBytes : it->second;
        ASSERT_EQ(image[i], expected) << "byte " << i;
    }
}

COLORREF BlackAt(int x, int y, int column, int row)
{
    return x == column && y == row ? kBlack : kWhite;
}
} // namespace

TEST(PackPageImage, PatternsPackBandByBandWithTheTopRowInBitZero)
{
    // A cell lands in byte 128 * (row / 8) + column, at bit row % 8. For (5,10) that is byte 128 +
    // 5 = 133 and bit 2; black clears the bit, so 0xFF becomes 0xFB, while white on black leaves
    // 0x04.
    const PackCase cases[] = {
        {"all white", [](int, int) { return kWhite; }, 0xFF, {}},
        {"all black", [](int, int) { return kBlack; }, 0x00, {}},
        {"black (0,0)", [](int x, int y) { return BlackAt(x, y, 0, 0); }, 0xFF, {{0, 0xFE}}},
        {"black (127,63)",
         [](int x, int y) { return BlackAt(x, y, 127, 63); },
         0xFF,
         {{1023, 0x7F}}},
        {"black (5,10)", [](int x, int y) { return BlackAt(x, y, 5, 10); }, 0xFF, {{133, 0xFB}}},
        {"black (3,63)", [](int x, int y) { return BlackAt(x, y, 3, 63); }, 0xFF, {{899, 0x7F}}},
        {"white (5,10) on black",
         [](int x, int y) { return x == 5 && y == 10 ? kWhite : kBlack; },
         0x00,
         {{133, 0x04}}},
    };
    for (const PackCase& c : cases)
    {
        ExpectPacksTo(c);
    }
}

TEST(PackPageImage, RowsAndColumns)
{
    std::map<std::size_t, std::uint8_t> topRows4, topRow, column3, topHalf;
    for (std::size_t i = 0; i < 128; ++i)
    {
        topRows4[i] = 0xF0;
        topRow[i] = 0xFE;
    }
    for (std::size_t band = 0; band < 8; ++band)
    {
        // The same column in the next band lies 128 bytes further on.
        column3[128 * band + 3] = 0x00;
    }
    // Rows 0 to 31 are four whole bands, 4 * 128 = 512 bytes.
    for (std::size_t i = 0; i < 512; ++i)
    {
        topHalf[i] = 0x00;
    }
    const PackCase cases[] = {
        {"rows 0-3 black", [](int, int y) { return y < 4 ? kBlack : kWhite; }, 0xFF, topRows4},
        {"row 0 black", [](int, int y) { return y == 0 ? kBlack : kWhite; }, 0xFF, topRow},
        {"column 3 black", [](int x, int) { return x == 3 ? kBlack : kWhite; }, 0xFF, column3},
        {"rows 0-31 black", [](int, int y) { return y < 32 ? kBlack : kWhite; }, 0xFF, topHalf},
    };
    for (const PackCase& c : cases)
    {
        ExpectPacksTo(c);
    }
}

TEST(PackPageImage, CheckerboardGives55InEvenColumnsAndAAInOdd)
{
    OledPageImage image;
    PackPageImage(CRuleSampler([](int x, int y) { return (x + y) % 2 == 0 ? kWhite : kBlack; }),
                  image);
    for (std::size_t i = 0; i < image.size(); ++i)
    {
        // In an even column the even rows are white, which sets bits 0, 2, 4 and 6, giving 0x55. A
        // band has eight rows, an even number, so the pattern is the same in each band.
        ASSERT_EQ(image[i], (i % 128) % 2 == 0 ? 0x55 : 0xAA) << "byte " << i;
    }
}

// Only the red component decides: 255 packs as 1, anything else as 0.
TEST(PackPageImage, OnlyRed255CountsAsLit)
{
    struct ColorCase
    {
        COLORREF color;
        std::uint8_t packed;
    };
    // Red is the lowest byte of a COLORREF. 0xFFFFFFFF shows that a set top byte does not matter,
    // and 0xFFFFFE that full green and blue do not make up for a red of 254.
    const ColorCase cases[] = {
        {0x0000FF, 0xFF}, // pure red
        {0xFFFF00, 0x00}, // cyan: no red
        {0xFFFFFFFF, 0xFF}, {0xFFFFFE, 0x00}, {0x0000FE, 0x00},
    };
    for (const ColorCase& c : cases)
    {
        OledPageImage image;
        PackPageImage(CRuleSampler([&](int, int) { return c.color; }), image);
        EXPECT_EQ(image[0], c.packed) << std::hex << c.color;
        EXPECT_EQ(image[1023], c.packed) << std::hex << c.color;
    }
}

// The way back: a lit pixel fills its cell white, a dark one black, all 25
// pixels of the cell; packing gives the page again.
TEST(FillCellsFromPage, LitPixelsFillWhiteCellsAndPackBack)
{
    OledPageImage page{};
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        // The cast keeps the low eight bits. Since 256 * 37 is a multiple of 256, the first term
        // alone would repeat every two bands; adding i / 128 makes byte 256 equal 2 where byte 0
        // is 0.
        page[i] = std::uint8_t(i * 37 + i / 128);
    }
    CCanvas canvas;
    ASSERT_TRUE(canvas.SetUpCanvas(0, 0));
    canvas.FillCell(0, 0, 0x123456); // a colour the page does not hold
    FillCellsFromPage(canvas, page);
    const CCanvasRaster& raster = canvas.Raster();
    for (std::int32_t y = 0; y < kCanvasHeight; ++y)
    {
        for (std::int32_t x = 0; x < kCanvasWidth; ++x)
        {
            // Dividing by 5 turns pixels into cells. Pixel (27,53) is in cell (5,10), so it is
            // checked against bit 2 of byte 133.
            const bool bLit = (page[std::size_t(128 * (y / 5 / 8) + x / 5)] >> (y / 5 % 8)) & 1;
            ASSERT_EQ(raster.PixelAt(x, y), bLit ? kWhite : kBlack) << "pixel " << x << ", " << y;
        }
    }
    OledPageImage packed;
    PackPageImage(canvas, packed);
    EXPECT_EQ(packed, page);
}

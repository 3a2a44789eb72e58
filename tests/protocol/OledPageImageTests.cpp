/*
 * Checks how OledPageImage packs 128 by 64 pixels into 1024 bytes: pixel (x, y) is bit y % 8 of
 * byte y / 8 * 128 + x, and 1 means lit. SetLit is compared with bytes worked out beforehand, and
 * Lit is tried on bytes set by hand. A mistake that the two share would cancel out if one were
 * only checked through the other. The remaining tests cover a new page and Invert.
 */
#include "protocol/OledPageImage.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace
{
// A page made by SetLit from a rule, starting from all dark or all lit.
OledPageImage PageOf(bool bStartLit, const std::function<bool(int, int)>& bLit)
{
    OledPageImage page{};
    page.fill(bStartLit ? 0xFF : 0x00);
    for (int y = 0; y < kPageRows; ++y)
    {
        for (int x = 0; x < kPageColumns; ++x)
        {
            // Called for every pixel, also where the value does not change, so the result must not
            // depend on the fill above.
            page.SetLit(x, y, bLit(x, y));
        }
    }
    return page;
}

struct CLayoutCase
{
    const char* name;
    std::function<bool(int, int)> bLit;
    std::uint8_t otherBytes;                   // the value of every byte not listed
    std::map<std::size_t, std::uint8_t> bytes; // the bytes that differ
};

// Gives value to every step-th byte from first to last, both included. Bytes(3, 899, 128, 0x00)
// lists 3, 131 and so on to 7 * 128 + 3 = 899, column 3 in each of the 8 bands. The step must not
// be 0, or the loop would not end.
std::map<std::size_t, std::uint8_t> Bytes(std::size_t first, std::size_t last, std::size_t step,
                                          std::uint8_t value)
{
    std::map<std::size_t, std::uint8_t> bytes;
    for (std::size_t i = first; i <= last; i += step)
    {
        bytes[i] = value;
    }
    return bytes;
}
} // namespace

// The module's layout, from the pictures whose bytes are known: a dark pixel
// is 0, the top row of a band of 8 is bit 0.
TEST(OledPageImage, SetLitWritesTheModulesLayout)
{
    // For (5, 10) the byte is 10 / 8 * 128 + 5 = 133 and the bit 10 % 8 = 2, so a dark pixel there
    // leaves 0xFB and a lit one alone gives 0x04. In the checkerboard even columns have rows 0, 2,
    // 4 and 6 of a band lit, 0x55, and odd columns the other four, 0xAA.
    const CLayoutCase cases[] = {
        {"all lit", [](int, int) { return true; }, 0xFF, {}},
        {"all dark", [](int, int) { return false; }, 0x00, {}},
        {"dark (0, 0)", [](int x, int y) { return x != 0 || y != 0; }, 0xFF, {{0, 0xFE}}},
        {"dark (127, 63)", [](int x, int y) { return x != 127 || y != 63; }, 0xFF, {{1023, 0x7F}}},
        {"dark (5, 10)", [](int x, int y) { return x != 5 || y != 10; }, 0xFF, {{133, 0xFB}}},
        {"lit (5, 10) on dark",
         [](int x, int y) { return x == 5 && y == 10; },
         0x00,
         {{133, 0x04}}},
        {"rows 0-3 dark", [](int, int y) { return y >= 4; }, 0xFF, Bytes(0, 127, 1, 0xF0)},
        {"row 0 dark", [](int, int y) { return y != 0; }, 0xFF, Bytes(0, 127, 1, 0xFE)},
        {"column 3 dark", [](int x, int) { return x != 3; }, 0xFF, Bytes(3, 899, 128, 0x00)},
        {"rows 0-31 dark", [](int, int y) { return y >= 32; }, 0xFF, Bytes(0, 511, 1, 0x00)},
        {"checkerboard, lit where x + y is even", [](int x, int y) { return (x + y) % 2 == 0; },
         0x55, Bytes(1, 1023, 2, 0xAA)},
    };
    for (const CLayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // From all dark SetLit has to set bits, from all lit it has to clear them; one start alone
        // would miss a SetLit that can do only one of the two.
        for (const bool bStartLit : {false, true})
        {
            const OledPageImage page = PageOf(bStartLit, c.bLit);
            for (std::size_t i = 0; i < page.size(); ++i)
            {
                const auto it = c.bytes.find(i);
                ASSERT_EQ(page[i], it == c.bytes.end() ? c.otherBytes : it->second)
                    << "byte " << i << (bStartLit ? ", from all lit" : ", from all dark");
            }
            for (int y = 0; y < kPageRows; ++y)
            {
                for (int x = 0; x < kPageColumns; ++x)
                {
                    ASSERT_EQ(page.Lit(x, y), c.bLit(x, y)) << "pixel " << x << ", " << y;
                }
            }
        }
    }
}

TEST(OledPageImage, LitReadsTheBitOfItsPixelAlone)
{
    OledPageImage page{};
    page[133] = 0x04;  // (5, 10): band 1, column 5, bit 2
    page[1023] = 0x80; // (127, 63)
    int lit = 0;
    for (int y = 0; y < kPageRows; ++y)
    {
        for (int x = 0; x < kPageColumns; ++x)
        {
            lit += page.Lit(x, y) ? 1 : 0;
        }
    }
    // The count over the whole page shows that no other pixel reads either of the two bits.
    EXPECT_EQ(lit, 2);
    EXPECT_TRUE(page.Lit(5, 10));
    EXPECT_TRUE(page.Lit(127, 63));
    EXPECT_FALSE(page.Lit(5, 9));
    EXPECT_FALSE(page.Lit(5, 11));
    // Column 5 of the top band, the same column as byte 133 but another byte, so this fails if the
    // band is left out of the index.
    EXPECT_FALSE(page.Lit(133 % 128, 0));
}

TEST(OledPageImage, SetLitChangesOnlyItsPixel)
{
    OledPageImage page{};
    page.fill(0xA5);
    page.SetLit(5, 10, false); // 0xA5 has bit 2 set
    // 0xA5 is 1010 0101; without bit 2 it is 1010 0001, 0xA1.
    EXPECT_EQ(page[133], 0xA1);
    page.SetLit(5, 10, true);
    EXPECT_EQ(page[133], 0xA5);
    page.SetLit(5, 10, true); // lit again: no change
    EXPECT_EQ(page[133], 0xA5);
    page.SetLit(0, 62, true); // bit 6 of byte 896
    // Row 62 is in band 62 / 8 = 7, which starts at byte 896, and bit 6 adds 0x40 to 0xA5.
    EXPECT_EQ(page[896], 0xE5);
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        if (i != 133 && i != 896)
        {
            ASSERT_EQ(page[i], 0xA5) << "byte " << i;
        }
    }
}

TEST(OledPageImage, ANewPageIsDarkAllOver)
{
    const OledPageImage page{};
    for (const std::uint8_t byte : page)
    {
        ASSERT_EQ(byte, 0x00);
    }
}

TEST(OledPageImage, InvertSwapsLitAndDark)
{
    OledPageImage page{};
    page[0] = 0x0F;
    page[1023] = 0xFF;
    page.Invert();
    EXPECT_EQ(page[0], 0xF0);
    // A byte that was all dark turns all lit, so Invert covers the whole page and not just the
    // bytes that hold something.
    EXPECT_EQ(page[1], 0xFF);
    EXPECT_EQ(page[1023], 0x00);
    page.Invert();
    OledPageImage back{};
    back[0] = 0x0F;
    back[1023] = 0xFF;
    // Inverting twice gives the first page again, compared over all its bytes.
    EXPECT_EQ(page, back);
}

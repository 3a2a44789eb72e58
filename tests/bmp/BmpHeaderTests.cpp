#include "bmp/BmpHeader.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace
{
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
    {
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    }
}

// The two headers as the format lays them out, cut to length bytes: a
// 14-byte file header, an information header of infoSize bytes (its fields
// at their places in the 40-byte header, or in the 12-byte OS/2 one), then
// four masks.
std::vector<std::uint8_t> Headers(std::uint32_t infoSize, std::size_t length)
{
    std::vector<std::uint8_t> bytes(70);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, 24630, 4); // bfSize
    Put(bytes, 10, 54, 4);   // bfOffBits
    Put(bytes, 14, infoSize, 4);
    if (infoSize == 12)
    {
        Put(bytes, 18, 200, 2); // width
        Put(bytes, 20, 100, 2); // height
        Put(bytes, 22, 1, 2);   // planes
        Put(bytes, 24, 8, 2);   // bit count
    }
    else
    {
        Put(bytes, 18, 128, 4);
        Put(bytes, 22, std::uint32_t(-64), 4); // rows from the top
        Put(bytes, 26, 1, 2);
        Put(bytes, 28, 32, 2);
        Put(bytes, 30, 3, 4); // bit fields
        for (std::size_t i = 0; i < 4; ++i)
        {
            Put(bytes, 54 + 4 * i, 0xFF000000u >> (8 * i), 4);
        }
    }
    bytes.resize(length);
    return bytes;
}
} // namespace

TEST(BmpHeader, ReadsTheFieldsOfTheWindowsHeader)
{
    const std::vector<std::uint8_t> bytes = Headers(40, 70);
    for (const EBmpInfoReading reading : {EBmpInfoReading::Windows, EBmpInfoReading::BySize})
    {
        const std::optional<CBmpHeader> header = ReadBmpHeader(bytes, reading);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->fileSize, 24630u);
        EXPECT_EQ(header->pixelOffset, 54u);
        EXPECT_EQ(header->infoSize, 40u);
        EXPECT_EQ(header->width, 128);
        EXPECT_EQ(header->height, -64);
        EXPECT_EQ(header->bitCount, 32);
        EXPECT_EQ(header->compression, 3u);
        ASSERT_TRUE(header->colourMasks);
        EXPECT_EQ(*header->colourMasks,
                  (std::array<std::uint32_t, 3>{0xFF000000u, 0x00FF0000u, 0x0000FF00u}));
        EXPECT_EQ(header->alphaMask, 0x000000FFu);
    }
}

TEST(BmpHeader, ReadsByTheSizeOrAsTheWindowsHeader)
{
    // The OS/2 header by its size: 16-bit fields.
    const std::vector<std::uint8_t> os2 = Headers(12, 54);
    const std::optional<CBmpHeader> bySize = ReadBmpHeader(os2, EBmpInfoReading::BySize);
    ASSERT_TRUE(bySize);
    EXPECT_EQ(bySize->width, 200);
    EXPECT_EQ(bySize->height, 100);
    EXPECT_EQ(bySize->bitCount, 8);
    EXPECT_EQ(bySize->compression, 0u);
    // The codec's reading takes the 40-byte header's places whatever biSize says.
    const std::optional<CBmpHeader> windows = ReadBmpHeader(os2, EBmpInfoReading::Windows);
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->width, 200 | 100 << 16);
    EXPECT_EQ(windows->height, 1 | 8 << 16);
    // A 16-byte header ends before the compression.
    std::vector<std::uint8_t> short16 = Headers(16, 54);
    EXPECT_EQ(ReadBmpHeader(short16, EBmpInfoReading::BySize)->compression, 0u);
    EXPECT_EQ(ReadBmpHeader(short16, EBmpInfoReading::Windows)->compression, 3u);
}

TEST(BmpHeader, RefusesWhatItCannotRead)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool bWindows; // read by the Windows layout
        bool bBySize;  // read by the size
    };
    std::vector<std::uint8_t> notBm = Headers(40, 54);
    notBm[1] = 'A';
    const Case cases[] = {
        {"whole headers", Headers(40, 54), true, true},
        {"not BM", notBm, false, false},
        {"53 bytes", Headers(40, 53), false, true},
        {"33 bytes of a 40-byte header", Headers(40, 33), false, false},
        {"biSize 14", Headers(14, 54), true, false},
        {"an OS/2 header of 26 bytes", Headers(12, 26), false, true},
        {"an OS/2 header cut at 25 bytes", Headers(12, 25), false, false},
        {"no masks in 65 bytes", Headers(40, 65), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) == "no masks in 65 bytes")
        {
            EXPECT_FALSE(ReadBmpHeader(c.bytes, EBmpInfoReading::BySize)->colourMasks);
            continue;
        }
        EXPECT_EQ(ReadBmpHeader(c.bytes, EBmpInfoReading::Windows).has_value(), c.bWindows);
        EXPECT_EQ(ReadBmpHeader(c.bytes, EBmpInfoReading::BySize).has_value(), c.bBySize);
    }
}

// A stored row is padded to a multiple of 4 bytes; the last row needs its
// pixels only.
TEST(BmpHeader, RowsFitExactlyAndNeverOverflow)
{
    struct Case
    {
        const char* name;
        std::uint64_t width;
        std::uint32_t bitCount;
        std::uint64_t rows;
        std::uint64_t available;
        bool bFit;
    };
    const Case cases[] = {
        {"3 x 2 at 24 bits: 12 + 9 bytes", 3, 24, 2, 21, true},
        {"3 x 2 at 24 bits, a byte short", 3, 24, 2, 20, false},
        {"5 x 3 at 1 bit: 4 + 4 + 1 bytes", 5, 1, 3, 9, true},
        {"5 x 3 at 1 bit, a byte short", 5, 1, 3, 8, false},
        {"no rows", 3, 24, 0, 0, true},
        {"no bits", 3, 0, 2, 0, true},
        {"the largest header: 2^31 - 1 rows of 2^31 - 1 pixels of 65535 bits", INT32_MAX, 65535,
         INT32_MAX, UINT64_MAX / 2, false},
        // 2^30 rows of 4 (2^32 - 1) bytes: 2^64 - 2^32 bytes.
        {"2^30 rows of 2^32 - 1 pixels of 32 bits in 2^64 - 1 bytes", UINT32_MAX, 32, 1ull << 30,
         UINT64_MAX, true},
        {"a row more", UINT32_MAX, 32, (1ull << 30) + 1, UINT64_MAX, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BmpRowsFit(c.width, c.bitCount, c.rows, c.available), c.bFit) << c.name;
    }
    EXPECT_EQ(BmpRowStride(3, 24), 12u);
    EXPECT_EQ(BmpRowStride(5, 1), 4u);
    EXPECT_EQ(BmpRowStride(128, 24), 384u);
}

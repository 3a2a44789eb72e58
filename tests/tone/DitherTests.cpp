#include "tests/support/CaseName.h"
#include "tests/tone/ExactDitherModel.h"
#include "tests/tone/PictureTestSupport.h"
#include "tone/Dither.h"

#include <gtest/gtest.h>

namespace
{
// The share of lit pixels each method gives on flat greys 0, 64, 128, 192
// and 255, at the default threshold of 128:
// - the error-diffusion methods that pass on all of the error: within 2 % of
//   level / 255 (errors falling off the page are lost, hence the margin);
// - Atkinson passes on six eighths, so the share moves away from the middle:
//   about 18 % for 64 and 82 % for 192;
// - Bayer n x n: the share of matrix entries m with n^2 * level > (2m + 1) * 128,
//   a quarter for 64 on every size (4 of 16 on 4 x 4).
struct CMethodCase
{
    const char* name;
    EDither method;
    double share64, share128, share192;
    double tolerance;
};

const CMethodCase kMethodCases[] = {
    {"FloydSteinberg", EDither::FloydSteinberg, 64 / 255.0, 128 / 255.0, 192 / 255.0, 0.02},
    {"JarvisJudiceNinke", EDither::JarvisJudiceNinke, 64 / 255.0, 128 / 255.0, 192 / 255.0, 0.02},
    {"Stucki", EDither::Stucki, 64 / 255.0, 128 / 255.0, 192 / 255.0, 0.02},
    {"Burkes", EDither::Burkes, 64 / 255.0, 128 / 255.0, 192 / 255.0, 0.02},
    {"Sierra", EDither::Sierra, 64 / 255.0, 128 / 255.0, 192 / 255.0, 0.02},
    {"SierraLite", EDither::SierraLite, 64 / 255.0, 128 / 255.0, 192 / 255.0, 0.02},
    {"Atkinson", EDither::Atkinson, 0.18, 0.50, 0.82, 0.02},
    {"Bayer2", EDither::Bayer2, 1 / 4.0, 2 / 4.0, 3 / 4.0, 0.0},
    {"Bayer4", EDither::Bayer4, 4 / 16.0, 8 / 16.0, 12 / 16.0, 0.0},
    {"Bayer8", EDither::Bayer8, 16 / 64.0, 32 / 64.0, 48 / 64.0, 0.0},
};

class DitherMethodTest : public ::testing::TestWithParam<CMethodCase>
{
};
} // namespace

TEST_P(DitherMethodTest, FlatGreysGiveTheSharesOfTheirLevel)
{
    const CMethodCase& c = GetParam();
    for (const bool bSerpentine : {false, true})
    {
        SCOPED_TRACE(bSerpentine ? "serpentine" : "left to right");
        EXPECT_EQ(LitShare(DitherPage(FlatPage(0), c.method, 128, bSerpentine)), 0.0);
        EXPECT_EQ(LitShare(DitherPage(FlatPage(255), c.method, 128, bSerpentine)), 1.0);
        EXPECT_NEAR(LitShare(DitherPage(FlatPage(64), c.method, 128, bSerpentine)), c.share64,
                    c.tolerance);
        EXPECT_NEAR(LitShare(DitherPage(FlatPage(128), c.method, 128, bSerpentine)), c.share128,
                    c.tolerance);
        EXPECT_NEAR(LitShare(DitherPage(FlatPage(192), c.method, 128, bSerpentine)), c.share192,
                    c.tolerance);
    }
}

// The error of the mid-grey last column must not reach the start of the next
// row: with the first column white and everything between black, columns 1
// to 124 stay dark (the widest kernels reach two columns back, to 125).
TEST_P(DitherMethodTest, NoErrorCrossesTheEndOfARow)
{
    const CMethodCase& c = GetParam();
    PageGrey page = FlatPage(0);
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        page[std::size_t(y) * kPageColumns] = 255;
        page[std::size_t(y) * kPageColumns + kPageColumns - 1] = 128;
    }
    for (const bool bSerpentine : {false, true})
    {
        const RowBits bits = RowBitsOf(DitherPage(page, c.method, 128, bSerpentine));
        for (std::int32_t y = 0; y < kPageRows; ++y)
        {
            const std::size_t row = std::size_t(y) * kPageColumns;
            EXPECT_EQ(bits[row], 1) << "row " << y;
            for (std::int32_t x = 1; x <= 124; ++x)
            {
                ASSERT_EQ(bits[row + std::size_t(x)], 0)
                    << "pixel " << x << ", " << y << (bSerpentine ? " serpentine" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, DitherMethodTest, ::testing::ValuesIn(kMethodCases), CaseName());

TEST(Dither, ThresholdMovesTheDecisionLevelOfEveryMethod)
{
    // Bayer 4 x 4 at threshold 64: lit when 16 * level > (2m + 1) * 128 - 64 * 16,
    // so flat 64 lights 8 of 16 instead of 4.
    EXPECT_EQ(LitShare(DitherPage(FlatPage(64), EDither::Bayer4, 64, false)), 0.5);
    // Bayer 2 x 2 at 192: flat 128 lights m = 0 only (4 * 128 > 128 + 64 * 4).
    EXPECT_EQ(LitShare(DitherPage(FlatPage(128), EDither::Bayer2, 192, false)), 0.25);
    // Error diffusion and the plain threshold: a lower level, more lit pixels.
    for (const EDither method : {EDither::None, EDither::FloydSteinberg, EDither::Atkinson})
    {
        const double atDefault = LitShare(DitherPage(FlatPage(100), method, 128, false));
        const double lower = LitShare(DitherPage(FlatPage(100), method, 60, false));
        EXPECT_GT(lower, atDefault) << int(method);
    }
    EXPECT_EQ(LitShare(DitherPage(FlatPage(100), EDither::None, 99, false)), 1.0);
    EXPECT_EQ(LitShare(DitherPage(FlatPage(100), EDither::None, 100, false)), 0.0);
}

// Floyd-Steinberg on a page that is black but for four pixels in the top
// left corner, worked out by hand. (0, 0) = 100 is dark and leaves +100:
// 43.75 to (1, 0), 31.25 to (0, 1), 6.25 to (1, 1). (1, 0) = 120 holds 163.75,
// is lit and leaves -91.25: -39.921875 to (2, 0), -17.109375 to (0, 1),
// -28.515625 to (1, 1), -5.703125 to (2, 1). (0, 1) = 250 holds
// 250 + 31.25 - 17.109375 = 264.140625, clamped to 255 only now: lit, no
// error. (1, 1) = 155 holds 155 + 6.25 - 28.515625 = 132.734375: lit.
// Clamping after each addition would have held 255 - 17.109375 at (0, 1) and
// passed 7/16 of -17.109375 on, leaving (1, 1) at 125.25: dark.
TEST(Dither, ClampsTheErrorOnlyWhereThePixelIsDecided)
{
    PageGrey page = FlatPage(0);
    page[0] = 100;
    page[1] = 120;
    page[kPageColumns] = 250;
    page[kPageColumns + 1] = 155;
    const RowBits bits = RowBitsOf(DitherPage(page, EDither::FloydSteinberg, 128, false));
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 1);
    EXPECT_EQ(bits[kPageColumns], 1);
    EXPECT_EQ(bits[kPageColumns + 1], 1);
    // Nothing else lights: every other error is zero or negative.
    EXPECT_EQ(LitShare(bits) * double(kPagePixelCount), 3.0);
}

// Serpentine runs the odd rows from the right, so the error goes left there.
// Row 1 holds 100 at x = 64 and 65. Left to right: 64 is dark and passes
// 7/16 of 100 to 65, which holds 143.75 and is lit. From the right: 65 is
// dark and passes 43.75 to 64, which is lit.
TEST(Dither, SerpentineRunsOddRowsFromTheRight)
{
    PageGrey page = FlatPage(0);
    page[kPageColumns + 64] = 100;
    page[kPageColumns + 65] = 100;
    const RowBits forward = RowBitsOf(DitherPage(page, EDither::FloydSteinberg, 128, false));
    const RowBits serpentine = RowBitsOf(DitherPage(page, EDither::FloydSteinberg, 128, true));
    EXPECT_EQ(forward[kPageColumns + 64], 0);
    EXPECT_EQ(forward[kPageColumns + 65], 1);
    EXPECT_EQ(serpentine[kPageColumns + 64], 1);
    EXPECT_EQ(serpentine[kPageColumns + 65], 0);
    EXPECT_EQ(LitShare(forward), LitShare(serpentine));
    EXPECT_EQ(LitShare(forward) * double(kPagePixelCount), 1.0);
}

namespace
{
// Pages of pseudo-random levels (the C library's old rand from a seed:
// x = 1103515245 x + 12345 mod 2^31, the level is bits 16-23).
PageGrey NoisePage(std::uint32_t seed)
{
    PageGrey page{};
    std::uint32_t x = seed;
    for (std::uint8_t& level : page)
    {
        x = (1103515245u * x + 12345u) & 0x7FFFFFFFu;
        level = std::uint8_t(x >> 16);
    }
    return page;
}

// The published kernels, written out again here: weight at (dx, dy) from the
// pixel, over the divisor.
CModelKernel ModelKernel(EDither method)
{
    switch (method)
    {
    case EDither::FloydSteinberg:
        return {16, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
    case EDither::Atkinson:
        return {8, {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}};
    case EDither::JarvisJudiceNinke:
        return {48,
                {{1, 0, 7},
                 {2, 0, 5},
                 {-2, 1, 3},
                 {-1, 1, 5},
                 {0, 1, 7},
                 {1, 1, 5},
                 {2, 1, 3},
                 {-2, 2, 1},
                 {-1, 2, 3},
                 {0, 2, 5},
                 {1, 2, 3},
                 {2, 2, 1}}};
    case EDither::Stucki:
        return {42,
                {{1, 0, 8},
                 {2, 0, 4},
                 {-2, 1, 2},
                 {-1, 1, 4},
                 {0, 1, 8},
                 {1, 1, 4},
                 {2, 1, 2},
                 {-2, 2, 1},
                 {-1, 2, 2},
                 {0, 2, 4},
                 {1, 2, 2},
                 {2, 2, 1}}};
    case EDither::Burkes:
        return {32,
                {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}};
    case EDither::Sierra:
        return {32,
                {{1, 0, 5},
                 {2, 0, 3},
                 {-2, 1, 2},
                 {-1, 1, 4},
                 {0, 1, 5},
                 {1, 1, 4},
                 {2, 1, 2},
                 {-1, 2, 2},
                 {0, 2, 3},
                 {1, 2, 2}}};
    case EDither::SierraLite:
        return {4, {{1, 0, 2}, {-1, 1, 1}, {0, 1, 1}}};
    default:
        return {};
    }
}

// FNV-1a of the 8192 bits (0 or 1, by rows).
std::uint32_t BitsHash(const RowBits& bits)
{
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t bit : bits)
    {
        hash = (hash ^ bit) * 16777619u;
    }
    return hash;
}

// Each case with the hash of its page as a separate program worked it out
// with exact fractions from the rule (FNV-1a of its bits, by rows): the
// test's own exact model must give that page, and the code its pixels.
struct CExactCase
{
    const char* name;
    std::uint32_t seed;
    EDither method;
    std::int32_t threshold;
    bool bSerpentine;
    std::uint32_t exactHash;
};

const CExactCase kExactCases[] = {
    {"FloydSteinberg77", 1, EDither::FloydSteinberg, 77, false, 0x89873D8E},
    {"FloydSteinberg128Serpentine", 1, EDither::FloydSteinberg, 128, true, 0x68288193},
    {"FloydSteinberg200", 1, EDither::FloydSteinberg, 200, false, 0xB978BD88},
    {"Atkinson77", 1, EDither::Atkinson, 77, false, 0xD7C54FB4},
    {"Atkinson128Serpentine", 1, EDither::Atkinson, 128, true, 0xED4166E3},
    {"Atkinson200", 1, EDither::Atkinson, 200, false, 0xAA7E94FD},
    {"JarvisJudiceNinke77", 1, EDither::JarvisJudiceNinke, 77, false, 0x4EC8B969},
    {"JarvisJudiceNinke128Serpentine", 1, EDither::JarvisJudiceNinke, 128, true, 0xD2CF1B67},
    {"JarvisJudiceNinke200", 1, EDither::JarvisJudiceNinke, 200, false, 0x4183C6F9},
    {"Stucki77", 1, EDither::Stucki, 77, false, 0xB3AD8531},
    {"Stucki128Serpentine", 1, EDither::Stucki, 128, true, 0xCC41C104},
    {"Stucki200", 1, EDither::Stucki, 200, false, 0xA59EFEDC},
    {"Burkes77", 1, EDither::Burkes, 77, false, 0x482799BC},
    {"Burkes128Serpentine", 1, EDither::Burkes, 128, true, 0x4BC5FEBF},
    {"Burkes200", 1, EDither::Burkes, 200, false, 0x0F9F2E40},
    {"Sierra77", 1, EDither::Sierra, 77, false, 0xF2A87D68},
    {"Sierra128Serpentine", 1, EDither::Sierra, 128, true, 0x75E87573},
    {"Sierra200", 1, EDither::Sierra, 200, false, 0x9AE1FF9C},
    {"SierraLite77", 1, EDither::SierraLite, 77, false, 0x7909B685},
    {"SierraLite128Serpentine", 1, EDither::SierraLite, 128, true, 0x1D84525A},
    {"SierraLite200", 1, EDither::SierraLite, 200, false, 0x213CA057},
    // Where weights rounded to 65536ths gave other pixels.
    {"Stucki77Seed5", 5, EDither::Stucki, 77, false, 0xF72AB54F},
    {"JarvisJudiceNinke77Seed5", 5, EDither::JarvisJudiceNinke, 77, false, 0x6C0171CB},
    {"Stucki128SerpentineSeed7", 7, EDither::Stucki, 128, true, 0x72D6D9FC},
    {"JarvisJudiceNinke77SerpentineSeed3", 3, EDither::JarvisJudiceNinke, 77, true, 0x0D1A9BF7},
};

class DitherExactTest : public ::testing::TestWithParam<CExactCase>
{
};
} // namespace

// Weights whose divisor is no power of two (Stucki's 42, Jarvis's 48) must
// not be rounded: a share of 8 / 42 taken as 12483 / 65536 moved values that
// lie near the threshold to its other side.
TEST_P(DitherExactTest, NoisePageGivesTheExactResult)
{
    const CExactCase& c = GetParam();
    const PageGrey page = NoisePage(c.seed);
    const RowBits expected =
        ExactDiffusion(page, ModelKernel(c.method), c.threshold, c.bSerpentine);
    ASSERT_EQ(BitsHash(expected), c.exactHash) << "the model disagrees with the exact fractions";
    EXPECT_EQ(PageBitsDifferences(expected, DitherPage(page, c.method, c.threshold, c.bSerpentine)),
              "");
}

INSTANTIATE_TEST_SUITE_P(Methods, DitherExactTest, ::testing::ValuesIn(kExactCases), CaseName());

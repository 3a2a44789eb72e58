/*
 * Turns a page of grey levels into a page of bits, 1 for lit, by a plain threshold, an ordered
 * Bayer matrix or error diffusion. The table kMethods describes each method as data, and
 * DitherPage picks one of the three routines from the fields of its row: a matrix size means
 * Ordered, no taps Threshold, and the rest Diffused. A further diffusion kernel therefore needs a
 * row and no new code. In all three a level must be strictly above its limit to be lit.
 */
#include "picture/Dither.h"

#include <algorithm>

namespace
{
// One share of a pixel's error: to the pixel dx to the right and dy below,
// weight / divisor of it.
struct CTap
{
    // For a row read from left to right; Diffused mirrors dx on a row read backwards. A tap must
    // point at a pixel not yet visited, to the right in the same row or anywhere in a later one,
    // or its share would be lost.
    std::int8_t dx;
    std::int8_t dy;
    std::uint8_t weight;
};

struct CMethod
{
    EDither method;
    std::int32_t divisor;   // error diffusion: the weights' denominator
    std::size_t tapCount;   // error diffusion: the taps used
    CTap taps[12];          // error diffusion: the kernel, X being the pixel itself
    std::int32_t bayerSize; // Bayer: the matrix's side; 0 otherwise
};

// clang-format off
constexpr CMethod kMethods[] = {
    {EDither::None, 1, 0, {}, 0},
    //        X 7
    //    3 5 1        / 16
    {EDither::FloydSteinberg, 16, 4, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 0},
    //        X 1 1
    //    1 1 1
    //      1          / 8 (two eighths are not passed on)
    {EDither::Atkinson, 8, 6,
     {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}, 0},
    //        X 7 5
    //    3 5 7 5 3
    //    1 3 5 3 1    / 48
    {EDither::JarvisJudiceNinke, 48, 12,
     {{1, 0, 7}, {2, 0, 5},
      {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
      {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}, 0},
    //        X 8 4
    //    2 4 8 4 2
    //    1 2 4 2 1    / 42
    {EDither::Stucki, 42, 12,
     {{1, 0, 8}, {2, 0, 4},
      {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
      {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}, 0},
    //        X 8 4
    //    2 4 8 4 2    / 32
    {EDither::Burkes, 32, 7,
     {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}, 0},
    //        X 5 3
    //    2 4 5 4 2
    //      2 3 2      / 32
    {EDither::Sierra, 32, 10,
     {{1, 0, 5}, {2, 0, 3},
      {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
      {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}, 0},
    //      X 2
    //    1 1          / 4
    {EDither::SierraLite, 4, 3, {{1, 0, 2}, {-1, 1, 1}, {0, 1, 1}}, 0},
    {EDither::Bayer2, 1, 0, {}, 2},
    {EDither::Bayer4, 1, 0, {}, 4},
    {EDither::Bayer8, 1, 0, {}, 8},
};
// clang-format on

const CMethod& MethodOf(EDither method)
{
    // The result of find is used without a test for the end, so a method must have its row in
    // kMethods before it is passed here.
    return *std::ranges::find(kMethods, method, &CMethod::method);
}

// The Bayer matrix of side n (a power of two up to 8), built from the 1 x 1
// matrix {0} by M(2k) = [4M 4M+2; 4M+3 4M+1].
struct CBayerMatrix
{
    std::int32_t size = 1;
    // Filled in the top left size x size corner; the rest stays 0.
    std::int32_t entry[8][8] = {};
};

// Doubles the side until it reaches n, with each number from 0 to n * n - 1 appearing once. For n
// = 4 the step from {0 2; 3 1} gives the first row 0 8 2 10 and the second 12 4 14 6.
constexpr CBayerMatrix BayerMatrix(std::int32_t n)
{
    CBayerMatrix matrix;
    while (matrix.size < n)
    {
        CBayerMatrix next;
        next.size = 2 * matrix.size;
        const std::int32_t quadrant[2][2] = {{0, 2}, {3, 1}};
        for (std::int32_t y = 0; y < next.size; ++y)
        {
            for (std::int32_t x = 0; x < next.size; ++x)
            {
                // The modulo repeats the smaller matrix in all four quadrants, and the division
                // tells which quadrant the cell is in.
                next.entry[y][x] = 4 * matrix.entry[y % matrix.size][x % matrix.size] +
                                   quadrant[y / matrix.size][x / matrix.size];
            }
        }
        matrix = next;
    }
    return matrix;
}

PageBits Threshold(const PageGrey& page, std::int32_t threshold)
{
    PageBits bits{};
    for (std::size_t i = 0; i < kPagePixelCount; ++i)
    {
        // A level equal to the threshold stays dark: at 128, 128 gives 0 and 129 gives 1.
        bits[i] = page[i] > threshold ? 1 : 0;
    }
    return bits;
}

PageBits Ordered(const PageGrey& page, std::int32_t size, std::int32_t threshold)
{
    const CBayerMatrix matrix = BayerMatrix(size);
    const std::int32_t cells = size * size;
    PageBits bits{};
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        for (std::int32_t x = 0; x < kPageColumns; ++x)
        {
            const std::size_t i = std::size_t(y) * kPageColumns + std::size_t(x);
            // level > (2m + 1) * 128 / cells + threshold - 128, in whole numbers.
            const std::int32_t m = matrix.entry[y % size][x % size];
            // With size 2 and threshold 128, cells 0, 1, 2 and 3 light above 32, 96, 160 and 224,
            // so a flat grey of 128 lights two cells of four. A threshold of 138 raises all four
            // limits by 10. Multiplying by cells avoids rounding the limits.
            bits[i] = cells * page[i] > (2 * m + 1) * 128 + (threshold - 128) * cells ? 1 : 0;
        }
    }
    return bits;
}

// Visits the pixels in reading order, or with every second row reversed when bSerpentine is set.
// Each pixel adds what its neighbours have passed on to its own level, is decided, and hands its
// remaining error on through the method's taps.
PageBits Diffused(const PageGrey& page, const CMethod& method, std::int32_t threshold,
                  bool bSerpentine)
{
    std::array<float, kPagePixelCount> error{};
    PageBits bits{};
    const float divisor = float(method.divisor);
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        const bool bBackwards = bSerpentine && y % 2 == 1;
        const std::int32_t direction = bBackwards ? -1 : 1;
        for (std::int32_t step = 0; step < kPageColumns; ++step)
        {
            const std::int32_t x = bBackwards ? kPageColumns - 1 - step : step;
            const std::size_t i = std::size_t(y) * kPageColumns + std::size_t(x);
            // Clamped so that collected error cannot pile up beyond black or white; what lies
            // outside 0 to 255 is dropped and not passed on.
            const float value = std::clamp(float(page[i]) + error[i], 0.0f, 255.0f);
            const bool bLit = value > float(threshold);
            bits[i] = bLit ? 1 : 0;
            // The error for a weight of 1, positive after a dark pixel and negative after a lit
            // one. With Floyd-Steinberg and threshold 128, a level of 100 stays dark and gives 100
            // / 16 = 6.25, so the next pixel gets 7 * 6.25 = 43.75; a level of 200 is lit and
            // gives -55 / 16 = -3.4375.
            const float spread = (value - (bLit ? 255.0f : 0.0f)) / divisor;
            for (std::size_t t = 0; t < method.tapCount; ++t)
            {
                const CTap& tap = method.taps[t];
                // On a backward row the next pixel is at x - 1, so the kernel is mirrored to keep
                // pointing ahead.
                const std::int32_t tx = x + direction * tap.dx;
                const std::int32_t ty = y + tap.dy;
                // Shares that fall off the sides or the bottom are lost, not given to other
                // pixels. No tap points upwards, so ty needs no lower check.
                if (tx >= 0 && tx < kPageColumns && ty < kPageRows)
                {
                    error[std::size_t(ty) * kPageColumns + std::size_t(tx)] +=
                        spread * float(tap.weight);
                }
            }
        }
    }
    return bits;
}
} // namespace

bool IsErrorDiffusion(EDither method)
{
    // The plain threshold and the Bayer methods have no taps in the table.
    return MethodOf(method).tapCount != 0;
}

PageBits DitherPage(const PageGrey& page, EDither method, std::int32_t threshold, bool bSerpentine)
{
    const CMethod& entry = MethodOf(method);
    // Asked before tapCount, because the Bayer rows have no taps either and would otherwise end up
    // as a plain threshold.
    if (entry.bayerSize != 0)
    {
        return Ordered(page, entry.bayerSize, threshold);
    }
    if (entry.tapCount == 0)
    {
        return Threshold(page, threshold);
    }
    // The one branch where bSerpentine matters; the other two decide each pixel on its own,
    // whatever the order.
    return Diffused(page, entry, threshold, bSerpentine);
}

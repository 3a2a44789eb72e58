#include "tone/Dither.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace
{
// One share of a pixel's error: to the pixel dx to the right and dy below,
// weight / divisor of it.
struct CTap
{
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
    return *std::ranges::find(kMethods, method, &CMethod::method);
}

// The Bayer matrix of side n (a power of two up to 8), built from the 1 x 1
// matrix {0} by M(2k) = [4M 4M+2; 4M+3 4M+1].
struct CBayerMatrix
{
    std::int32_t size = 1;
    std::int32_t entry[8][8] = {};
};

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
                next.entry[y][x] = 4 * matrix.entry[y % matrix.size][x % matrix.size] +
                                   quadrant[y / matrix.size][x / matrix.size];
            }
        }
        matrix = next;
    }
    return matrix;
}

// Row y of the page's bytes: the band that holds it, and its bit in them.
struct CPageRow
{
    std::uint8_t* pBand;
    std::uint8_t mask;
};
CPageRow PageRow(OledPageImage& bits, std::int32_t y)
{
    return {&bits[PageByteIndex(0, y)], PageBitMask(y)};
}

// The page of the pixels whose level is above their limit: limit(x, y),
// rowLimits(y) giving the limits of row y as a function of x. A band's byte
// of a column is gathered from its 8 rows at once in a local array, which
// the levels cannot alias, so that the sweep along the band vectorises.
template <typename TRowLimits>
OledPageImage PixelsAboveLimits(const PageGrey& page, TRowLimits rowLimits)
{
    OledPageImage bits;
    for (std::int32_t band = 0; band < kPageRows / 8; ++band)
    {
        const std::uint8_t* pRows = &page[std::size_t(8 * band) * kPageColumns];
        const auto limits = [&]<std::size_t... kBit>(std::index_sequence<kBit...>)
        {
            return std::tuple{rowLimits(8 * band + std::int32_t(kBit))...};
        }
        (std::make_index_sequence<8>{});
        std::array<std::uint8_t, kPageColumns> bytes{};
        for (std::int32_t x = 0; x < kPageColumns; ++x)
        {
            // No branch: each row's comparison, all ones or zero, masked.
            bytes[std::size_t(x)] = [&]<std::size_t... kBit>(std::index_sequence<kBit...>)
            {
                return std::uint8_t(
                    ((std::uint8_t(0u - unsigned(pRows[kBit * kPageColumns + std::size_t(x)] >
                                                 std::get<kBit>(limits)(x))) &
                      (1u << kBit)) |
                     ...));
            }
            (std::make_index_sequence<8>{});
        }
        std::copy(bytes.begin(), bytes.end(), &bits[PageByteIndex(0, 8 * band)]);
    }
    return bits;
}

OledPageImage Threshold(const PageGrey& page, std::int32_t threshold)
{
    if (threshold < 0)
    {
        OledPageImage bits;
        bits.fill(0xFF); // every level is above
        return bits;
    }
    // Levels and limit in bytes: sixteen pixels a step.
    const auto limit = std::uint8_t(std::min(threshold, 255));
    return PixelsAboveLimits(page, [limit](std::int32_t)
                             { return [limit](std::int32_t) { return limit; }; });
}

OledPageImage Ordered(const PageGrey& page, std::int32_t size, std::int32_t threshold)
{
    // level > (2m + 1) * 128 / cells + threshold - 128 holds for a whole
    // level exactly when level > floor(((2m + 1) * 128 + (threshold - 128) * cells) / cells).
    const CBayerMatrix matrix = BayerMatrix(size);
    const std::int32_t cells = size * size;
    std::int32_t limits[8][8] = {};
    for (std::int32_t y = 0; y < size; ++y)
    {
        for (std::int32_t x = 0; x < size; ++x)
        {
            const std::int32_t scaled =
                (2 * matrix.entry[y][x] + 1) * 128 + (threshold - 128) * cells;
            limits[y][x] = scaled >= 0 ? scaled / cells : -((-scaled + cells - 1) / cells);
        }
    }
    return PixelsAboveLimits(page,
                             [&](std::int32_t y)
                             {
                                 const std::int32_t* pLimits = limits[y & (size - 1)];
                                 return [pLimits, size](std::int32_t x)
                                 { return pLimits[x & (size - 1)]; };
                             });
}

// Error diffusion with the kernel of kMethods[kIndex], its taps known at
// compile time. Levels and errors are whole numbers of 1/65536 of a level
// (an int32 holds any sum that can arise, and error * weight too), every
// share rounded to that, so the result is the same on every machine. The shares for the next two
// pixels of the row stay in registers; those for the rows below wait in two
// rows with two spare places at each end, where the shares beyond a row's
// ends land and are never read.
constexpr std::int32_t kOne = 1 << 16;
constexpr std::int32_t kSpare = 2;
using ErrorRow = std::array<std::int32_t, kPageColumns + 2 * kSpare>;

// The tap's share of an error, error * weight / divisor rounded to the
// nearest unit (halves up). Dividing, not multiplying by a rounded weight /
// divisor: with a divisor that is no power of two (42, 48) such a factor is
// off by a fraction of the whole error, not of a unit.
// An error lies within +-255 levels; shifted up by kBias divisors it is
// never negative, so the rounding is one unsigned division by a constant.
template <std::int32_t kWeight, std::int32_t kDivisor> std::int32_t Share(std::int32_t error)
{
    constexpr std::uint32_t kBias = (255u * kOne * kWeight + kDivisor - 1) / kDivisor;
    const auto shifted = std::uint32_t(error * kWeight + kDivisor / 2) + kBias * kDivisor;
    return std::int32_t(shifted / kDivisor) - std::int32_t(kBias);
}

// One tap's share, to the pixels ahead in this row (kept in registers) or
// to a row below.
template <CTap kTap, std::int32_t kDivisor, std::int32_t kDirection>
void Spread(std::int32_t error, std::int32_t x, std::int32_t& next, std::int32_t& afterNext,
            std::int32_t* pBelow, std::int32_t* pBelowNext)
{
    const std::int32_t share = Share<kTap.weight, kDivisor>(error);
    if constexpr (kTap.dy == 0)
    {
        (kTap.dx == 1 ? next : afterNext) += share;
    }
    else
    {
        (kTap.dy == 1 ? pBelow : pBelowNext)[x + kDirection * kTap.dx] += share;
    }
}

template <std::size_t kIndex, std::int32_t kDirection>
void DiffuseRow(const std::uint8_t* pLevels, CPageRow out, ErrorRow& below, ErrorRow& belowNext,
                const ErrorRow& here, std::int32_t threshold)
{
    constexpr CMethod method = kMethods[kIndex];
    std::int32_t* pBelow = below.data() + kSpare;
    std::int32_t* pBelowNext = belowNext.data() + kSpare;
    const std::int32_t* pHere = here.data() + kSpare;
    std::int32_t next = 0;      // spread so far to the next pixel of this row
    std::int32_t afterNext = 0; // and to the one after it
    const std::int32_t limit = threshold * kOne;
    for (std::int32_t step = 0; step < kPageColumns; ++step)
    {
        const std::int32_t x = kDirection > 0 ? step : kPageColumns - 1 - step;
        const std::int32_t value =
            std::clamp(std::int32_t(pLevels[x]) * kOne + pHere[x] + next, 0, 255 * kOne);
        const bool bLit = value > limit;
        out.pBand[x] = std::uint8_t(out.pBand[x] | (bLit ? out.mask : 0));
        const std::int32_t error = value - (bLit ? 255 * kOne : 0);
        next = afterNext;
        afterNext = 0;
        [&]<std::size_t... kTap>(std::index_sequence<kTap...>)
        {
            (Spread<method.taps[kTap], method.divisor, kDirection>(error, x, next, afterNext,
                                                                   pBelow, pBelowNext),
             ...);
        }
        (std::make_index_sequence<method.tapCount>{});
    }
}

template <std::size_t kIndex>
OledPageImage Diffused(const PageGrey& page, std::int32_t threshold, bool bSerpentine)
{
    // The errors for this row, the next one and the one after it, in turn.
    std::array<ErrorRow, 3> rows{};
    OledPageImage bits{};
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        ErrorRow& here = rows[std::size_t(y % 3)];
        ErrorRow& below = rows[std::size_t((y + 1) % 3)];
        ErrorRow& belowNext = rows[std::size_t((y + 2) % 3)];
        belowNext.fill(0);
        const std::size_t row = std::size_t(y) * kPageColumns;
        if (bSerpentine && y % 2 == 1)
        {
            DiffuseRow<kIndex, -1>(&page[row], PageRow(bits, y), below, belowNext, here, threshold);
        }
        else
        {
            DiffuseRow<kIndex, 1>(&page[row], PageRow(bits, y), below, belowNext, here, threshold);
        }
    }
    return bits;
}

using Diffuser = OledPageImage (*)(const PageGrey&, std::int32_t, bool);

template <std::size_t... kIndex>
constexpr std::array<Diffuser, sizeof...(kIndex)> DiffusersFor(std::index_sequence<kIndex...>)
{
    return {&Diffused<kIndex>...};
}

constexpr auto kDiffusers = DiffusersFor(std::make_index_sequence<std::size(kMethods)>{});
} // namespace

bool IsErrorDiffusion(EDither method)
{
    return MethodOf(method).tapCount != 0;
}

OledPageImage DitherPage(const PageGrey& page, EDither method, std::int32_t threshold,
                         bool bSerpentine)
{
    const auto index =
        std::size_t(std::ranges::find(kMethods, method, &CMethod::method) - std::begin(kMethods));
    const CMethod& entry = kMethods[index];
    if (entry.bayerSize != 0)
    {
        return Ordered(page, entry.bayerSize, threshold);
    }
    if (entry.tapCount == 0)
    {
        return Threshold(page, threshold);
    }
    return kDiffusers[index](page, threshold, bSerpentine);
}

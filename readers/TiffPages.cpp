#include "readers/TiffPages.h"

#include <algorithm>
#include <unordered_set>

namespace
{
std::uint32_t Read(std::span<const std::uint8_t> file, std::size_t at, std::size_t bytes,
                   bool bBigEndian)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
    {
        const std::uint8_t byte = file[at + (bBigEndian ? i : bytes - 1 - i)];
        value = value << 8 | byte;
    }
    return value;
}

constexpr std::int64_t kMostPixels = std::int64_t(1) << 61;

// ImageWidth x ImageLength of the directory at at with its entries (all in
// the file), of SHORT or LONG values; 0 without both. At most kMostPixels.
std::int64_t PagePixels(std::span<const std::uint8_t> file, std::uint64_t at, std::uint64_t entries,
                        bool bBigEndian)
{
    std::uint64_t side[2] = {0, 0}; // width, length
    for (std::uint64_t i = 0; i < entries; ++i)
    {
        const auto entry = std::size_t(at + 2 + 12 * i);
        const std::uint32_t tag = Read(file, entry, 2, bBigEndian);
        const std::uint32_t type = Read(file, entry + 2, 2, bBigEndian);
        if ((tag == 256 || tag == 257) && (type == 3 || type == 4))
        {
            side[tag - 256] = Read(file, entry + 8, type == 3 ? 2 : 4, bBigEndian);
        }
    }
    // Each side below 2^32: the product fits.
    return std::int64_t(std::min<std::uint64_t>(side[0] * side[1], std::uint64_t(kMostPixels)));
}
} // namespace

std::optional<CTiffPages> TiffPages(std::span<const std::uint8_t> file)
{
    if (file.size() < 8)
    {
        return std::nullopt;
    }
    const bool bLittle = file[0] == 'I' && file[1] == 'I';
    const bool bBig = file[0] == 'M' && file[1] == 'M';
    if ((!bLittle && !bBig) || Read(file, 2, 2, bBig) != 42)
    {
        return std::nullopt;
    }
    CTiffPages pages;
    std::unordered_set<std::uint32_t> seen;
    for (std::uint32_t offset = Read(file, 4, 4, bBig); offset != 0; ++pages.count)
    {
        const std::uint64_t at = offset;
        if (at + 2 > file.size() || !seen.insert(offset).second)
        {
            pages.bDamaged = true;
            return pages;
        }
        const std::uint64_t entries = Read(file, std::size_t(at), 2, bBig);
        const std::uint64_t link = at + 2 + 12 * entries;
        if (entries == 0 || link + 4 > file.size())
        {
            pages.bDamaged = true;
            return pages;
        }
        pages.offsets.push_back(offset);
        pages.pixels = std::min(kMostPixels, pages.pixels + PagePixels(file, at, entries, bBig));
        offset = Read(file, std::size_t(link), 4, bBig);
    }
    return pages;
}

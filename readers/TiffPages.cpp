/*
 * Finds a TIFF's page directories by following their links until one is zero, checking the bounds
 * of each part before Read, which checks nothing itself, touches it.
 */
#include "readers/TiffPages.h"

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
    // The count rises only after a whole directory, so on a damaged one it is already that page's
    // number.
    for (std::uint32_t offset = Read(file, 4, 4, bBig); offset != 0; ++pages.count)
    {
        const std::uint64_t at = offset;
        // An offset seen before means a loop, which would never reach zero.
        if (at + 2 > file.size() || !seen.insert(offset).second)
        {
            pages.bDamaged = true;
            return pages;
        }
        const std::uint64_t entries = Read(file, std::size_t(at), 2, bBig);
        // In 64 bits, so that a large offset cannot wrap past the check below. At offset 8 with 10
        // entries the link lies at 8 + 2 + 120 = 130.
        const std::uint64_t link = at + 2 + 12 * entries;
        if (entries == 0 || link + 4 > file.size())
        {
            pages.bDamaged = true;
            return pages;
        }
        pages.offsets.push_back(offset);
        offset = Read(file, std::size_t(link), 4, bBig);
    }
    return pages;
}

#include "sim/ModulePageStore.h"

#include "util/SafeFileWrite.h"

#include <fstream>

// The pages lie back to back in memory just as in the file.
static_assert(sizeof(OledPageImage) == kPageImageSize);

std::optional<std::vector<OledPageImage>> ReadPageStore(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return std::nullopt;
    }
    std::vector<OledPageImage> pages(kStoredPageCount);
    for (OledPageImage& page : pages)
    {
        if (!file.read(reinterpret_cast<char*>(page.data()), std::streamsize(page.size())))
        {
            return std::nullopt;
        }
    }
    if (file.peek() != std::ifstream::traits_type::eof())
    {
        return std::nullopt;
    }
    return pages;
}

bool WritePageStore(const std::vector<OledPageImage>& pages, const std::filesystem::path& path)
{
    if (pages.size() != kStoredPageCount)
    {
        return false;
    }
    const std::span<const std::uint8_t> bytes(pages.front().data(), pages.size() * kPageImageSize);
    return WriteFileSafely(path, {bytes});
}

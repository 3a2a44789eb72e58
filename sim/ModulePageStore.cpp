#include "sim/ModulePageStore.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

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

namespace
{
bool WriteAll(int hFile, const std::uint8_t* pBytes, std::size_t count)
{
    while (count > 0)
    {
        const ssize_t written = ::write(hFile, pBytes, count);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return false;
        }
        pBytes += written;
        count -= std::size_t(written);
    }
    return true;
}
} // namespace

bool WritePageStore(const std::vector<OledPageImage>& pages, const std::filesystem::path& path)
{
    if (pages.size() != kStoredPageCount)
    {
        return false;
    }
    // A name of its own for every write, so that two writers never share one.
    static std::atomic<std::uint32_t> s_writeNumber{0};
    const std::string temporary = path.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(++s_writeNumber);
    const int hFile = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (hFile < 0)
    {
        return false;
    }
    bool bWritten = true;
    for (const OledPageImage& page : pages)
    {
        bWritten = bWritten && WriteAll(hFile, page.data(), page.size());
    }
    bWritten = bWritten && ::fsync(hFile) == 0;
    bWritten = ::close(hFile) == 0 && bWritten;
    if (bWritten && std::rename(temporary.c_str(), path.c_str()) == 0)
    {
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

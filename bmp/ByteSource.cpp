/*
 * Reads bytes at an offset in the same way whether they lie in memory or in an open regular file.
 * A negative m_hFile marks a source in memory, and ReadAt chooses by it. A file source owns its
 * descriptor until its destructor closes it.
 */
#include "bmp/ByteSource.h"

#include "util/ReadOnlyFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
void SetReason(std::string* pReason, const char* reason)
{
    if (pReason != nullptr)
    {
        *pReason = reason;
    }
}
} // namespace

CByteSource::CByteSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes), m_size(bytes.size())
{
}

CByteSource::CByteSource(int hFile, std::uint64_t size) : m_hFile(hFile), m_size(size) {}

// The source moved from gives up its descriptor, so that only the new owner closes it.
CByteSource::CByteSource(CByteSource&& other) noexcept
    : m_hFile(std::exchange(other.m_hFile, -1)), m_bytes(other.m_bytes), m_size(other.m_size)
{
}

CByteSource::~CByteSource()
{
    if (m_hFile >= 0)
    {
        close(m_hFile);
    }
}

std::optional<CByteSource> CByteSource::OpenFile(const std::filesystem::path& path,
                                                 std::string* pReason)
{
    // A pipe with no writer does not hold the open; it is refused below.
    const int hFile = OpenReadOnly(path);
    if (hFile < 0)
    {
        SetReason(pReason, std::strerror(errno));
        return std::nullopt;
    }
    struct stat status
    {
    };
    const char* refusal = nullptr;
    if (fstat(hFile, &status) != 0)
    {
        refusal = std::strerror(errno);
    }
    else if (S_ISDIR(status.st_mode))
    {
        refusal = std::strerror(EISDIR);
    }
    else if (!S_ISREG(status.st_mode))
    {
        refusal = "not a regular file";
    }
    // No CByteSource owns the descriptor yet, so a refusal must close it here.
    if (refusal != nullptr)
    {
        SetReason(pReason, refusal);
        close(hFile);
        return std::nullopt;
    }
    // This is the size at opening; a file that shrinks later shows in ReadAt as a short count.
    return CByteSource(hFile, std::uint64_t(status.st_size));
}

std::optional<std::size_t> CByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> to,
                                               std::string* pReason) const
{
    if (m_hFile < 0)
    {
        // Also keeps m_size - offset below from wrapping.
        if (offset >= m_size)
        {
            return 0;
        }
        const auto count = std::size_t(std::min<std::uint64_t>(to.size(), m_size - offset));
        std::copy_n(m_bytes.begin() + std::ptrdiff_t(offset), count, to.begin());
        return count;
    }
    std::size_t got = 0;
    while (got < to.size())
    {
        // One call may give fewer bytes than asked for, so the next goes on at offset + got.
        const std::int64_t n = ReadFileAt(m_hFile, offset + got, to.data() + got, to.size() - got);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            SetReason(pReason, std::strerror(errno));
            return std::nullopt;
        }
        // The end of the file is no failure: the count so far is returned, and the caller compares
        // it with what it needs.
        if (n == 0)
        {
            break;
        }
        got += std::size_t(n);
    }
    return got;
}

bool CByteSource::Stamp(CFileStamp* pStamp) const
{
    return m_hFile >= 0 && StampFile(m_hFile, pStamp);
}

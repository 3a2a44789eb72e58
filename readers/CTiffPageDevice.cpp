/*
 * Reads a file held in memory as if its header linked to another directory: OpenAt prepares the
 * link's four bytes, and readData lays them over the copied bytes.
 */
#include "readers/CTiffPageDevice.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kLinkAt = 4; // where the header's link to the first directory lies
}

CTiffPageDevice::CTiffPageDevice(std::span<const std::uint8_t> file) : m_file(file) {}

bool CTiffPageDevice::OpenAt(std::uint32_t offset)
{
    const bool bBigEndian = m_file.size() >= 2 && m_file[0] == 'M';
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::size_t shift = 8 * (bBigEndian ? 3 - i : i);
        // Offset 0x1234 is stored as 00 00 12 34 in a big-endian file, otherwise as 34 12 00 00.
        m_link[i] = std::uint8_t(offset >> shift);
    }
    if (isOpen())
    {
        close();
    }
    return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 CTiffPageDevice::readData(char* pData, qint64 maxSize)
{
    const auto at = std::size_t(pos());
    if (at >= m_file.size() || maxSize <= 0)
    {
        return 0;
    }
    const std::size_t count = std::min(std::size_t(maxSize), m_file.size() - at);
    std::memcpy(pData, m_file.data() + at, count);
    // The part of the link that this read covers.
    for (std::size_t i = std::max(at, kLinkAt); i < std::min(at + count, kLinkAt + 4); ++i)
    {
        // Reading 4 bytes at 2 covers m_link[0] and m_link[1], which go to pData[2] and pData[3].
        pData[i - at] = char(m_link[i - kLinkAt]);
    }
    return qint64(count);
}

qint64 CTiffPageDevice::writeData(const char*, qint64)
{
    return -1;
}

#include "link/CLineTrace.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

CLineTrace& CLineTrace::None()
{
    static CLineTrace none;
    return none;
}

bool CLineTrace::Open(const std::filesystem::path& path, std::string* pReason)
{
    errno = 0;
    m_file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_file.is_open())
    {
        if (pReason != nullptr)
        {
            *pReason = errno != 0 ? std::generic_category().message(errno) : "cannot be written";
        }
        return false;
    }
    m_bFailed = false;
    m_file << "# glyphora line trace: seconds of the monotonic clock, > sent, < received\n";
    m_file.flush();
    m_bFailed = !m_file.good();
    return true;
}

void CLineTrace::Sent(const std::uint8_t* pBytes, std::size_t count)
{
    Bytes('>', pBytes, count);
}

void CLineTrace::Received(const std::uint8_t* pBytes, std::size_t count)
{
    Bytes('<', pBytes, count);
}

void CLineTrace::Discarded(const std::uint8_t* pBytes, std::size_t count)
{
    Bytes('<', pBytes, count, " discarded");
}

void CLineTrace::NothingReceived()
{
    Line('<', "none within the read's wait");
}

void CLineTrace::Event(std::string_view what)
{
    Line('=', what);
}

void CLineTrace::Bytes(char direction, const std::uint8_t* pBytes, std::size_t count,
                       std::string_view after)
{
    std::string text;
    text.reserve(3 * count + after.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        char hex[4];
        std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", unsigned(pBytes[i]));
        text += hex;
    }
    text += after;
    Line(direction, text);
}

void CLineTrace::Line(char direction, std::string_view text)
{
    if (!m_file.is_open())
    {
        return;
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    char time[40];
    std::snprintf(time, sizeof time, "%lld.%06lld %c ", static_cast<long long>(micros / 1000000),
                  static_cast<long long>(micros % 1000000), direction);
    m_file << time << text << '\n';
    m_file.flush();
    m_bFailed = m_bFailed || !m_file.good();
}

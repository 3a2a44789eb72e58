/*
 * Appends time-stamped text lines to a trace file. Sent, Received and Discarded turn their bytes
 * into hexadecimal in Bytes, which passes the text to Line; NothingReceived and Event call Line
 * directly. Line alone stamps, writes and flushes an entry and updates the failure flag, and it
 * does nothing while no file is open, so callers need not check first. Open writes the header
 * itself.
 */
#include "link/CLineTrace.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace
{
// RefusalOfExisting compares an existing file with this text, so after a change here the traces
// already on disk are refused.
constexpr std::string_view kTraceHeader =
    "# glyphora line trace: seconds of the monotonic clock, > sent, < received\n";

// Why an existing file at path may not become the trace, or nothing: only a
// trace (or an empty file) is replaced, so that a module map, a picture, a
// page set or a device named by mistake is left as it is and nothing goes
// onto a line through it.
std::string RefusalOfExisting(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing file is no obstacle, and a path that cannot be examined is left for the open to
    // explain.
    if (error || !std::filesystem::exists(status))
    {
        return {};
    }
    if (!std::filesystem::is_regular_file(status))
    {
        return "it is not a regular file";
    }
    std::ifstream existing(path, std::ios::binary);
    std::string head(kTraceHeader.size(), '\0');
    existing.read(head.data(), std::streamsize(head.size()));
    // Cut to what was read, so that a trace broken off inside its header still counts: 10 bytes
    // are compared with the header's first 10.
    head.resize(std::size_t(existing.gcount()));
    if (!head.empty() && head != kTraceHeader.substr(0, head.size()))
    {
        return "it holds something other than a line trace, which is not replaced";
    }
    return {};
}
} // namespace

CLineTrace& CLineTrace::None()
{
    static CLineTrace none;
    return none;
}

bool CLineTrace::Open(const std::filesystem::path& path, std::string* pReason)
{
    if (const std::string refusal = RefusalOfExisting(path); !refusal.empty())
    {
        if (pReason != nullptr)
        {
            *pReason = refusal;
        }
        return false;
    }
    // Cleared so that a nonzero value afterwards comes from this open; the stream need not set
    // errno, hence the fixed text as a fallback.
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
    m_file << kTraceHeader;
    m_file.flush();
    // A header that cannot be written shows in HasFailed, not in the result, which tells only that
    // the file is open.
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
    // Two digits and a space for each byte, one character more than needed: 08 00 05 takes 8 of 9.
    text.reserve(3 * count + after.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        // Holds a space, two digits and the terminating null.
        char hex[4];
        std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", unsigned(pBytes[i]));
        text += hex;
    }
    text += after;
    Line(direction, text);
}

void CLineTrace::Line(char direction, std::string_view text)
{
    // Returns before touching any member, so the shared None() object is only read here.
    if (!m_file.is_open())
    {
        return;
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    char time[40];
    // The fraction is padded to six digits: 5123001220 microseconds must give 5123.001220, not
    // 5123.1220.
    std::snprintf(time, sizeof time, "%lld.%06lld %c ", static_cast<long long>(micros / 1000000),
                  static_cast<long long>(micros % 1000000), direction);
    m_file << time << text << '\n';
    m_file.flush();
    // Once set, the flag stays until the next successful Open.
    m_bFailed = m_bFailed || !m_file.good();
}

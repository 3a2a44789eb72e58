#include "link/CComPort.h"

#include "link/CCloseEvent.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One character at 1200 baud with a start bit, 8 data bits and a stop bit.
constexpr auto kCharTime = std::chrono::nanoseconds(1'000'000'000 / 120);
constexpr auto kReadTimeout = 20ms;
constexpr auto kWriteTimeoutPerByte = 10ms;
constexpr auto kWriteTimeoutConstant = 10ms;
constexpr auto kWriteOuterBound = 1000ms;
constexpr auto kCloseSettle = 200ms;
// A sleep wakes about a tenth of a millisecond late; over the 1027 writes of
// a page that would add a second percent to a burn, so the last stretch
// before a write's end is waited out by watching the clock. (Yielding there
// instead lets a busy machine take the processor away for milliseconds.)
constexpr auto kWakeUpMargin = 200us;
// Reads of stale input that DiscardInput makes at most, so that a device
// that keeps sending cannot hold it.
constexpr int kMaxDiscardReads = 64;

bool IsRetry(int errorNumber)
{
    return errorNumber == EINTR || errorNumber == EAGAIN || errorNumber == EWOULDBLOCK;
}

void SleepUntilPrecisely(Clock::time_point until)
{
    std::this_thread::sleep_until(until - kWakeUpMargin);
    while (Clock::now() < until)
    {
    }
}

Clock::duration LineTime(std::uint32_t count)
{
    return kCharTime * count;
}

Clock::duration WriteTimeout(std::uint32_t count)
{
    return std::min<Clock::duration>(kWriteTimeoutPerByte * count + kWriteTimeoutConstant,
                                     kWriteOuterBound);
}

// Output still queued at this point belongs to a write whose wait ran out;
// it is thrown away because a real serial driver would otherwise hold the
// close until it has gone, for half a minute on a stuck line. The exclusive
// flag is cleared before the close, since a pseudo-terminal keeps it after
// its holder has gone and would refuse every later open.
void ReleaseDevice(int hPort)
{
    ::tcflush(hPort, TCOFLUSH);
    ::ioctl(hPort, TIOCNXCL);
    ::close(hPort);
}
} // namespace

std::string CComPort::DeviceForComNumber(int comNumber)
{
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

CComPort::CComPort(std::string device, CCloseEvent* pCloseEvent)
    : m_device(std::move(device)), m_pCloseEvent(pCloseEvent)
{
}

CComPort::~CComPort()
{
    Close();
}

bool CComPort::Open()
{
    if (m_bOpen)
    {
        return true;
    }
    // Non-blocking, so that every wait is a poll with a deadline of its own.
    m_hPort = ::open(m_device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_hPort < 0)
    {
        return false;
    }
    if (::ioctl(m_hPort, TIOCEXCL) != 0 || !ApplyLineSettings())
    {
        ReleaseDevice(m_hPort);
        m_hPort = -1;
        return false;
    }
    m_bOpen = true;
    m_bLineLost = false;
    m_lineFreeAt = Clock::now();
    return true;
}

bool CComPort::ApplyLineSettings()
{
    termios line{};
    if (::tcgetattr(m_hPort, &line) != 0)
    {
        return false;
    }
    // Raw: whatever an earlier program left (echo, line editing, CR/LF
    // translation, XON/XOFF, signal characters) would change binary frames.
    line.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                           ICRNL | IXON | IXOFF | IXANY | INPCK);
    line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // 8N1, receiver on, modem status lines ignored; CRTSCTS stays as it was.
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    line.c_cflag |= CS8 | CREAD | CLOCAL;
    // With one byte as the minimum a non-blocking read of an empty queue
    // fails with EAGAIN, so a read that returns nothing means a hang-up.
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    if (::cfsetispeed(&line, B1200) != 0 || ::cfsetospeed(&line, B1200) != 0 ||
        ::tcsetattr(m_hPort, TCSANOW, &line) != 0)
    {
        return false;
    }
    // tcsetattr succeeds when any one of the changes took; check the ones the
    // module cannot do without.
    termios applied{};
    return ::tcgetattr(m_hPort, &applied) == 0 && ::cfgetospeed(&applied) == B1200 &&
           (applied.c_cflag & (CSIZE | PARENB | CSTOPB)) == CS8;
}

void CComPort::Close()
{
    if (!m_bOpen || m_hPort < 0)
    {
        return;
    }
    std::this_thread::sleep_for(kCloseSettle);
    ReleaseDevice(m_hPort);
    m_hPort = -1;
    m_bOpen = false;
    m_bLineLost = false;
    if (m_pCloseEvent != nullptr)
    {
        m_pCloseEvent->Post();
    }
}

void CComPort::ReleaseExclusiveUse() const noexcept
{
    // m_hPort holds the device from the open on, before the port counts as open.
    if (m_hPort >= 0)
    {
        ::ioctl(m_hPort, TIOCNXCL);
    }
}

std::uint32_t CComPort::Write(const std::uint8_t* pBytes, std::uint32_t count)
{
    if (!IsUsable() || count == 0)
    {
        return 0;
    }
    // Bytes of an earlier write whose wait ran out may still be on the line;
    // this write's time starts when they have gone.
    const auto deadline = std::max(Clock::now(), m_lineFreeAt) + WriteTimeout(count);
    std::uint32_t sent = 0;
    while (sent < count)
    {
        const ssize_t written = ::write(m_hPort, pBytes + sent, count - sent);
        if (written > 0)
        {
            m_lineFreeAt = std::max(Clock::now(), m_lineFreeAt) +
                           LineTime(static_cast<std::uint32_t>(written));
            sent += static_cast<std::uint32_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written < 0 && !IsRetry(errno))
        {
            m_bLineLost = true;
            return sent;
        }
        // The driver's queue is full, or flow control holds the line.
        if (!WaitReady(POLLOUT, deadline))
        {
            return m_bLineLost ? sent : 0;
        }
    }
    if (!DrainOutput(deadline))
    {
        return m_bLineLost ? sent : 0;
    }
    // A pseudo-terminal or an adapter with a buffer of its own reports the
    // bytes gone at once; the module's reply waits must start only after the
    // bytes have really left the line.
    if (m_lineFreeAt > deadline)
    {
        std::this_thread::sleep_until(deadline);
        return 0;
    }
    SleepUntilPrecisely(m_lineFreeAt);
    return count;
}

bool CComPort::DrainOutput(Clock::time_point deadline)
{
    for (;;)
    {
        int queued = 0;
        if (::ioctl(m_hPort, TIOCOUTQ, &queued) != 0)
        {
            m_bLineLost = true;
            return false;
        }
        if (queued <= 0)
        {
            return true;
        }
        const auto now = Clock::now();
        if (now >= deadline)
        {
            return false;
        }
        // tcdrain has no time-out and blocks for good on a stuck line, so the
        // queue is watched instead, once per character time.
        std::this_thread::sleep_until(std::min(now + kCharTime, deadline));
    }
}

void CComPort::ReadByte(std::uint8_t& byte)
{
    if (!IsUsable())
    {
        return;
    }
    const auto deadline = Clock::now() + kReadTimeout;
    bool bReported = false; // poll said the device has something for us
    for (;;)
    {
        std::uint8_t received = 0;
        const ssize_t got = ::read(m_hPort, &received, 1);
        if (got == 1)
        {
            byte = received;
            return;
        }
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        // An error other than an empty queue, or end of file on a terminal
        // that poll reported readable: the device has hung up.
        if ((got < 0 && !IsRetry(errno)) || (got == 0 && bReported))
        {
            m_bLineLost = true;
            return;
        }
        if (!WaitReady(POLLIN, deadline))
        {
            return;
        }
        bReported = true;
    }
}

void CComPort::DiscardInput()
{
    if (!IsUsable())
    {
        return;
    }
    if (::tcflush(m_hPort, TCIFLUSH) != 0)
    {
        m_bLineLost = true;
        return;
    }
    // Bytes that the driver was still passing on while the queue was flushed.
    std::uint8_t scrap[64];
    for (int i = 0; i < kMaxDiscardReads; ++i)
    {
        const ssize_t got = ::read(m_hPort, scrap, sizeof scrap);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got < 0 && !IsRetry(errno))
        {
            m_bLineLost = true;
        }
        if (got <= 0)
        {
            return;
        }
    }
}

bool CComPort::WaitReady(short events, Clock::time_point deadline)
{
    for (;;)
    {
        const auto now = Clock::now();
        if (now >= deadline)
        {
            return false;
        }
        pollfd ready{m_hPort, events, 0};
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        const int result = ::poll(&ready, 1, static_cast<int>(waitMs));
        if (result < 0 && errno != EINTR)
        {
            m_bLineLost = true;
            return false;
        }
        if (result <= 0)
        {
            continue;
        }
        // Input that came before a hang-up can still be read; output cannot
        // go anywhere after one.
        if ((ready.revents & events & POLLIN) != 0)
        {
            return true;
        }
        if ((ready.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        {
            m_bLineLost = true;
            return false;
        }
        if ((ready.revents & events) != 0)
        {
            return true;
        }
    }
}

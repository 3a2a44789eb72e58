#include "link/CComPort.h"

#include "link/CCloseEvent.h"
#include "link/CLinePacer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Reads of stale input that DiscardInput makes at most, so that a device
// that keeps sending cannot hold it.
constexpr int kMaxDiscardReads = 64;

constexpr const char* kNotATerminalReason = "not a terminal";
constexpr const char* kRefusesSettingsReason =
    "the device does not take 1200 baud, 8 data bits, no parity, 1 stop bit";

bool IsRetry(int errorNumber)
{
    return errorNumber == EINTR || errorNumber == EAGAIN || errorNumber == EWOULDBLOCK;
}

// What a failed call's errno means, in the system's words; a device that
// another port holds exclusively refuses with EBUSY.
std::string Reason(int errorNumber)
{
    if (errorNumber == EBUSY)
    {
        return CComPort::kInUseReason;
    }
    return std::generic_category().message(errorNumber);
}

enum class Readiness
{
    Ready,
    TimedOut,
    Lost, // the device went away
};

// Waits for the descriptor to become ready for events until the deadline.
Readiness WaitReady(int hPort, short events, Clock::time_point deadline)
{
    for (;;)
    {
        const auto now = Clock::now();
        if (now >= deadline)
        {
            return Readiness::TimedOut;
        }
        pollfd ready{hPort, events, 0};
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        const int result = ::poll(&ready, 1, static_cast<int>(waitMs));
        if (result < 0 && errno != EINTR)
        {
            return Readiness::Lost;
        }
        if (result <= 0)
        {
            continue;
        }
        // Input that came before a hang-up can still be read; output cannot
        // go anywhere after one.
        if ((ready.revents & events & POLLIN) != 0)
        {
            return Readiness::Ready;
        }
        if ((ready.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        {
            return Readiness::Lost;
        }
        if ((ready.revents & events) != 0)
        {
            return Readiness::Ready;
        }
    }
}

// Waits until the device's output queue is empty or the deadline passes,
// looking once per character time.
Readiness DrainOutput(int hPort, Clock::time_point deadline, CLineTiming::Duration charTime)
{
    for (;;)
    {
        int queued = 0;
        if (::ioctl(hPort, TIOCOUTQ, &queued) != 0)
        {
            return Readiness::Lost;
        }
        if (queued <= 0)
        {
            return Readiness::Ready;
        }
        const auto now = Clock::now();
        if (now >= deadline)
        {
            return Readiness::TimedOut;
        }
        // tcdrain has no time-out and blocks for good on a stuck line, so the
        // queue is watched instead.
        std::this_thread::sleep_until(std::min(now + charTime, deadline));
    }
}

// The subsidiary side of a pseudo-terminal (the virtual module's line):
// Linux gives those the device numbers 136 to 143.
bool IsPseudoTerminal(int hDevice)
{
    constexpr unsigned kFirstPtyMajor = 136;
    constexpr unsigned kLastPtyMajor = 143;
    struct stat status
    {
    };
    return ::fstat(hDevice, &status) == 0 && S_ISCHR(status.st_mode) &&
           major(status.st_rdev) >= kFirstPtyMajor && major(status.st_rdev) <= kLastPtyMajor;
}

// Sets the module's line up on top of what the device had (found).
bool ApplyLineSettings(int hPort, termios line, std::string& reason)
{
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
    if (::cfsetispeed(&line, B1200) != 0 || ::cfsetospeed(&line, B1200) != 0)
    {
        reason = kRefusesSettingsReason;
        return false;
    }
    if (::tcsetattr(hPort, TCSANOW, &line) != 0)
    {
        reason = Reason(errno);
        return false;
    }
    // tcsetattr succeeds when any one of the changes took; check the ones the
    // module cannot do without.
    termios applied{};
    if (::tcgetattr(hPort, &applied) != 0 || ::cfgetospeed(&applied) != B1200 ||
        (applied.c_cflag & (CSIZE | PARENB | CSTOPB)) != CS8)
    {
        reason = kRefusesSettingsReason;
        return false;
    }
    return true;
}
} // namespace

struct CComPort::CNative
{
    // The device, held under this port's lock; -1 while the port has none.
    // Atomic, as are the flag below, since a signal handler on any thread
    // may read them (ReleaseExclusiveUse).
    std::atomic<int> hPort{-1};
    // The line settings found at open, put back when the device is given up;
    // meaningful once bSavedLine is set.
    termios savedLine{};
    std::atomic<bool> bSavedLine{false};
    // When the bytes written will have left the line.
    CLinePacer pacer;

    bool Take(const std::string& device, std::string& reason);
    void GiveBack() const noexcept;
    void Release();
};

bool CComPort::CNative::Take(const std::string& device, std::string& reason)
{
    // Non-blocking, so that every wait is a poll with a deadline of its own.
    const int hDevice = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (hDevice < 0)
    {
        reason = Reason(errno);
        return false;
    }
    // The lock comes at once, before anything is sent or changed, and holds
    // for every user, root included. It belongs to this open of the device,
    // so a second port on the same device is refused even in this program,
    // and the system releases it however the holder ends.
    if (::flock(hDevice, LOCK_EX | LOCK_NB) != 0)
    {
        reason = errno == EWOULDBLOCK ? kInUseReason : Reason(errno);
        ::close(hDevice);
        return false;
    }
    hPort = hDevice;
    if (::tcgetattr(hDevice, &savedLine) != 0)
    {
        reason = errno == ENOTTY ? kNotATerminalReason : Reason(errno);
        Release();
        return false;
    }
    bSavedLine = true;
    // Exclusive use keeps out programs that do not take the lock (but not
    // root).
    if (::ioctl(hDevice, TIOCEXCL) != 0)
    {
        reason = Reason(errno);
        Release();
        return false;
    }
    if (!ApplyLineSettings(hDevice, savedLine, reason))
    {
        Release();
        return false;
    }
    return true;
}

// The exclusive flag is cleared, since a pseudo-terminal keeps it after its
// holder has gone and would refuse every later open.
void CComPort::CNative::GiveBack() const noexcept
{
    const int hDevice = hPort.load();
    if (hDevice < 0)
    {
        return;
    }
    if (bSavedLine.load())
    {
        ::tcsetattr(hDevice, TCSANOW, &savedLine);
    }
    ::ioctl(hDevice, TIOCNXCL);
}

// Output still queued at this point belongs to a write whose wait ran out;
// it is thrown away because a real serial driver would otherwise hold the
// close until it has gone, for half a minute on a stuck line. Closing the
// device drops the lock.
void CComPort::CNative::Release()
{
    const int hDevice = hPort.load();
    if (hDevice < 0)
    {
        return;
    }
    ::tcflush(hDevice, TCOFLUSH);
    GiveBack();
    bSavedLine = false;
    hPort = -1;
    ::close(hDevice);
}

std::string CComPort::DeviceForComNumber(int comNumber)
{
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

std::string CComPort::DefaultPortName()
{
    return DefaultDevice() + " (COM5)";
}

std::string CComPort::DeviceForPortName(std::string_view name)
{
    return std::string(name);
}

CComPort::CComPort(std::string device, CCloseEvent* pCloseEvent, CLineTiming timing)
    : m_device(std::move(device)), m_pCloseEvent(pCloseEvent), m_askedTiming(timing),
      m_timing(timing), m_pNative(std::make_unique<CNative>())
{
}

CComPort::~CComPort()
{
    Close();
}

bool CComPort::Open(std::string* pReason)
{
    if (m_bOpen)
    {
        return true;
    }
    std::string reason;
    if (!m_pNative->Take(m_device, reason))
    {
        m_pTrace->Event("open " + m_device + " failed: " + reason);
        if (pReason != nullptr)
        {
            *pReason = std::move(reason);
        }
        return false;
    }
    m_bOpen = true;
    m_bLineLost = false;
    // A real module is never driven faster than its own pace.
    m_timing = IsPseudoTerminal(m_pNative->hPort) ? m_askedTiming : CLineTiming();
    m_pNative->pacer.Reset(m_timing);
    m_pTrace->Event("open " + m_device);
    return true;
}

void CComPort::Close()
{
    if (!m_bOpen)
    {
        return;
    }
    std::this_thread::sleep_for(m_timing.CloseSettle());
    m_pTrace->Event("close");
    m_pNative->Release();
    m_bOpen = false;
    m_timing = m_askedTiming;
    m_bLineLost = false;
    if (m_pCloseEvent != nullptr)
    {
        m_pCloseEvent->Post();
    }
}

void CComPort::ReleaseExclusiveUse() const noexcept
{
    // The device is held from the lock on, before the port counts as open.
    m_pNative->GiveBack();
}

std::uint32_t CComPort::Write(const std::uint8_t* pBytes, std::uint32_t count)
{
    if (!IsUsable() || count == 0)
    {
        return 0;
    }
    const int hPort = m_pNative->hPort;
    CLinePacer& pacer = m_pNative->pacer;
    const auto began = Clock::now();
    const auto deadline = pacer.DeadlineFor(count);
    // The bytes' own line time counts from when the device took them: a
    // thread that a busy machine held up before its first write makes the
    // call late, not the line (the wait for a full queue still counts).
    auto lineDeadline = deadline;
    bool bFirstTry = true;
    std::uint32_t sent = 0;
    // A write cut short by a lost line tells how much the device took; one
    // whose wait ran out tells nothing.
    const auto cutShort = [&](Readiness readiness)
    {
        m_bLineLost = readiness == Readiness::Lost;
        m_pTrace->Event(m_bLineLost ? "line lost" : "the write's wait ran out");
        return m_bLineLost ? sent : 0u;
    };
    while (sent < count)
    {
        const ssize_t written = ::write(hPort, pBytes + sent, count - sent);
        if (written > 0 && std::exchange(bFirstTry, false))
        {
            lineDeadline = deadline + std::max(Clock::duration(0), Clock::now() - began);
        }
        if (written > 0)
        {
            m_pTrace->Sent(pBytes + sent, std::size_t(written));
            pacer.Sent(static_cast<std::uint32_t>(written));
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
            m_pTrace->Event("line lost");
            return sent;
        }
        // The driver's queue is full, or flow control holds the line.
        bFirstTry = false;
        const Readiness readiness = WaitReady(hPort, POLLOUT, deadline);
        if (readiness != Readiness::Ready)
        {
            return cutShort(readiness);
        }
    }
    const Readiness drained = DrainOutput(hPort, deadline, m_timing.CharTime());
    if (drained != Readiness::Ready)
    {
        return cutShort(drained);
    }
    // A pseudo-terminal or an adapter with a buffer of its own reports the
    // bytes gone at once; the module's reply waits must start only after the
    // bytes have really left the line.
    if (!pacer.WaitUntilLineFree(lineDeadline))
    {
        m_pTrace->Event("the write's wait ran out");
        return 0;
    }
    return count;
}

CComPort::ReadOutcome CComPort::ReadByte(std::uint8_t& byte)
{
    if (!m_bOpen)
    {
        return ReadOutcome::NotOpen;
    }
    if (m_bLineLost)
    {
        return ReadOutcome::LineLost;
    }
    const int hPort = m_pNative->hPort;
    const auto deadline = Clock::now() + CLineTiming::kReadTimeout;
    bool bReported = false; // poll said the device has something for us
    for (;;)
    {
        std::uint8_t received = 0;
        const ssize_t got = ::read(hPort, &received, 1);
        if (got == 1)
        {
            m_pTrace->Received(&received, 1);
            byte = received;
            return ReadOutcome::Byte;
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
            m_pTrace->Event("line lost");
            return ReadOutcome::LineLost;
        }
        switch (WaitReady(hPort, POLLIN, deadline))
        {
        case Readiness::Ready:
            bReported = true;
            break;
        case Readiness::TimedOut:
            m_pTrace->NothingReceived();
            return ReadOutcome::TimedOut;
        case Readiness::Lost:
            m_bLineLost = true;
            m_pTrace->Event("line lost");
            return ReadOutcome::LineLost;
        }
    }
}

void CComPort::DiscardInput()
{
    if (!IsUsable())
    {
        return;
    }
    const int hPort = m_pNative->hPort;
    m_pTrace->Event("receive queue discarded");
    if (::tcflush(hPort, TCIFLUSH) != 0)
    {
        m_bLineLost = true;
        m_pTrace->Event("line lost");
        return;
    }
    // Bytes that the driver was still passing on while the queue was flushed.
    std::uint8_t scrap[64];
    for (int i = 0; i < kMaxDiscardReads; ++i)
    {
        const ssize_t got = ::read(hPort, scrap, sizeof scrap);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got < 0 && !IsRetry(errno))
        {
            m_bLineLost = true;
            m_pTrace->Event("line lost");
        }
        if (got <= 0)
        {
            return;
        }
        m_pTrace->Discarded(scrap, std::size_t(got));
    }
}

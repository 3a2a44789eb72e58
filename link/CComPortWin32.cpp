#include "link/CComPort.h"

#include "link/CCloseEvent.h"
#include "link/CLinePacer.h"
#include "link/Win32Text.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <thread>
#include <vector>
#include <windows.h>

namespace
{
using Clock = CLinePacer::Clock;
using namespace std::chrono_literals;

constexpr DWORD kTimeoutMs = 10; // each of the five time-outs
constexpr const char* kNotASerialPortReason = "not a serial port";
constexpr DWORD kQueueSize = 120;
constexpr DWORD kReadWaitMs = 2000;
// How long a transfer may take to end once it has been cancelled at close.
constexpr DWORD kCancelWaitMs = 1000;
// Sleeps of the link and of the pacer end within a millisecond, not at the
// next tick of the system's 15.6 ms timer.
constexpr UINT kTimerResolutionMs = 1;

DWORD MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return DWORD(std::max<std::int64_t>(0, left.count()));
}

void SetReason(std::string* pReason, std::string reason)
{
    if (pReason != nullptr)
    {
        *pReason = std::move(reason);
    }
}

// A port that another program holds is refused with "access denied".
std::string OpenFailureText(DWORD errorCode)
{
    if (errorCode == ERROR_ACCESS_DENIED || errorCode == ERROR_SHARING_VIOLATION)
    {
        return CComPort::kInUseReason;
    }
    return SystemErrorText(errorCode);
}

// One direction's overlapped transfer: its completion record with its
// manual-reset event, and the buffer it reads into or writes from. A transfer
// whose wait ran out keeps running on both, so they are the port's, not the
// caller's, and the next transfer waits for it or cancels it first.
struct CTransfer
{
    OVERLAPPED overlapped{};
    std::vector<std::uint8_t> buffer;
    bool bRunning = false;

    bool HasEvent() const { return overlapped.hEvent != nullptr; }

    // Starts afresh on the same event: every field but the event is zero.
    void Clear()
    {
        const HANDLE hEvent = overlapped.hEvent;
        overlapped = OVERLAPPED{};
        overlapped.hEvent = hEvent;
    }

    // Waits at most waitMs for a running transfer to end. True when none runs
    // (any more); *pCount, when given, gets what the ended one moved, and
    // *pError its error (0 when it succeeded).
    bool Finish(HANDLE hPort, DWORD waitMs, DWORD* pCount = nullptr, DWORD* pError = nullptr)
    {
        if (!bRunning)
        {
            return true;
        }
        if (::WaitForSingleObject(overlapped.hEvent, waitMs) != WAIT_OBJECT_0)
        {
            return false;
        }
        DWORD count = 0;
        const BOOL bDone = ::GetOverlappedResult(hPort, &overlapped, &count, FALSE);
        bRunning = false;
        if (pCount != nullptr)
        {
            *pCount = count;
        }
        if (pError != nullptr)
        {
            *pError = bDone ? 0 : ::GetLastError();
        }
        return true;
    }
};

// Errors that end a transfer without the device having failed: it was
// cancelled, or its time-out ran out (Wine reports a read that timed out so,
// with whatever bytes came, where Windows reports success).
bool IsEndOfWait(DWORD errorCode)
{
    return errorCode == ERROR_OPERATION_ABORTED || errorCode == ERROR_TIMEOUT ||
           errorCode == ERROR_SEM_TIMEOUT;
}
} // namespace

// The device handle and the two completion records. Only one thread uses a
// port, so at most one read and one write run at a time.
struct CComPort::CNative
{
    HANDLE hPort = INVALID_HANDLE_VALUE;
    // On the heap, so that a transfer that never ends can be left its record.
    std::unique_ptr<CTransfer> pRead = std::make_unique<CTransfer>();
    std::unique_ptr<CTransfer> pWrite = std::make_unique<CTransfer>();
    bool bTimerResolution = false;
    // When the bytes written will have left the line.
    CLinePacer pacer;

    // Line settings and queues as the module needs them; false with the
    // reason when the device refuses them.
    bool SetUpLine(std::string& reason) const;
    // Waits until the driver's transmit queue is empty or the deadline
    // passes; false when the deadline passed first or the device failed
    // (then bLineLost is set). Looks once per character time.
    bool DrainOutput(Clock::time_point deadline, bool& bLineLost) const;
    // Ends both transfers: cancels what still runs and waits for it to end.
    // A transfer that does not end even so keeps its record and buffer for
    // good, since the system may still write to them.
    void EndTransfers();
    // Closes the events and the device handle, once each.
    void Release();
};

std::string CComPort::DeviceForComNumber(int comNumber)
{
    return "\\\\.\\COM" + std::to_string(comNumber);
}

std::string CComPort::DefaultPortName()
{
    return "COM5";
}

std::string CComPort::DeviceForPortName(std::string_view name)
{
    const bool bComName =
        name.size() > 3 &&
        std::equal(name.begin(), name.begin() + 3, "COM",
                   [](char a, char b)
                   { return std::toupper(static_cast<unsigned char>(a)) == b; }) &&
        std::all_of(name.begin() + 3, name.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    return bComName ? "\\\\.\\" + std::string(name) : std::string(name);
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
    // Exclusive (share mode 0), the device must exist, overlapped so that
    // every wait has a bound of its own.
    CNative& system = *m_pNative;
    system.hPort =
        ::CreateFileW(WideFromUtf8(m_device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (system.hPort == INVALID_HANDLE_VALUE)
    {
        const std::string reason = OpenFailureText(::GetLastError());
        m_pTrace->Event("open " + m_device + " failed: " + reason);
        SetReason(pReason, reason);
        return false;
    }
    system.pRead = std::make_unique<CTransfer>();
    system.pWrite = std::make_unique<CTransfer>();
    system.pRead->buffer.resize(1);
    system.pRead->overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    system.pWrite->overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::string reason;
    if (!system.pRead->HasEvent() || !system.pWrite->HasEvent())
    {
        reason = "no event for its transfers: " + SystemErrorText(::GetLastError());
    }
    if (!reason.empty() || !system.SetUpLine(reason))
    {
        m_pTrace->Event("open " + m_device + " failed: " + reason);
        SetReason(pReason, reason);
        system.Release();
        return false;
    }
    system.bTimerResolution = ::timeBeginPeriod(kTimerResolutionMs) == TIMERR_NOERROR;
    m_bOpen = true;
    m_bLineLost = false;
    // No COM port can be told from a module's: each keeps the module's pace.
    m_timing = CLineTiming();
    m_pNative->pacer.Reset(m_timing);
    m_pTrace->Event("open " + m_device);
    return true;
}

bool CComPort::CNative::SetUpLine(std::string& reason) const
{
    // A read of n bytes ends 10 ms after a byte with none following, or
    // 10 * n + 10 ms after it began; a write of n bytes 10 * n + 10 ms after.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = kTimeoutMs;
    timeouts.ReadTotalTimeoutMultiplier = kTimeoutMs;
    timeouts.ReadTotalTimeoutConstant = kTimeoutMs;
    timeouts.WriteTotalTimeoutMultiplier = kTimeoutMs;
    timeouts.WriteTotalTimeoutConstant = kTimeoutMs;
    ::SetCommTimeouts(hPort, &timeouts);

    // A handle without a line state (a file, the null device) is no port.
    DCB line{};
    line.DCBlength = sizeof line;
    if (!::GetCommState(hPort, &line))
    {
        reason = kNotASerialPortReason;
        return false;
    }
    line.BaudRate = CBR_1200;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    // Raw: with XON/XOFF the bytes 11 and 13 of a page would hold and free
    // the line instead of reaching the module, null stripping would drop
    // every 00, an error character would replace bytes, and after a line
    // error every transfer would fail until the error is cleared. DSR is not
    // required for receiving. Hardware flow control stays as the port had it.
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE;
    line.fAbortOnError = FALSE;
    line.fDsrSensitivity = FALSE;
    if (!::SetCommState(hPort, &line))
    {
        reason = "the port refused the line settings (1200 baud, 8N1): " +
                 SystemErrorText(::GetLastError());
        return false;
    }
    if (!::SetupComm(hPort, kQueueSize, kQueueSize))
    {
        reason = "the port refused its queue sizes: " + SystemErrorText(::GetLastError());
        return false;
    }
    return true;
}

void CComPort::CNative::EndTransfers()
{
    ::PurgeComm(hPort, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    for (std::unique_ptr<CTransfer>* ppTransfer : {&pRead, &pWrite})
    {
        CTransfer& transfer = **ppTransfer;
        if (transfer.Finish(hPort, 0))
        {
            continue;
        }
        ::CancelIoEx(hPort, &transfer.overlapped);
        if (!transfer.Finish(hPort, kCancelWaitMs))
        {
            // Left to the system, which may still complete into its record,
            // its buffer and its event: none of them is ever released.
            (void)ppTransfer->release();
            *ppTransfer = std::make_unique<CTransfer>();
        }
    }
}

void CComPort::CNative::Release()
{
    for (CTransfer* pTransfer : {pRead.get(), pWrite.get()})
    {
        if (pTransfer->HasEvent())
        {
            ::CloseHandle(pTransfer->overlapped.hEvent);
            pTransfer->overlapped.hEvent = nullptr;
        }
    }
    ::CloseHandle(hPort);
    hPort = INVALID_HANDLE_VALUE;
    if (bTimerResolution)
    {
        ::timeEndPeriod(kTimerResolutionMs);
        bTimerResolution = false;
    }
}

void CComPort::Close()
{
    if (!m_bOpen || m_pNative->hPort == INVALID_HANDLE_VALUE)
    {
        return;
    }
    std::this_thread::sleep_for(m_timing.CloseSettle());
    m_pTrace->Event("close");
    m_pNative->EndTransfers();
    m_pNative->Release();
    m_bOpen = false;
    m_timing = m_askedTiming;
    m_bLineLost = false;
    if (m_pCloseEvent != nullptr)
    {
        m_pCloseEvent->Post();
    }
}

void CComPort::ReleaseExclusiveUse() const noexcept {}

std::uint32_t CComPort::Write(const std::uint8_t* pBytes, std::uint32_t count)
{
    if (!IsUsable() || count == 0)
    {
        return 0;
    }
    CNative& system = *m_pNative;
    CTransfer& write = *system.pWrite;
    const auto deadline = m_pNative->pacer.DeadlineFor(count);
    // A write whose wait ran out still owns the record: this one starts only
    // after it.
    DWORD earlierError = 0;
    if (!write.Finish(system.hPort, MillisecondsUntil(deadline), nullptr, &earlierError))
    {
        return 0;
    }
    if (earlierError != 0 && !IsEndOfWait(earlierError))
    {
        m_bLineLost = true;
        return 0;
    }
    write.buffer.assign(pBytes, pBytes + count);
    write.Clear();
    DWORD written = 0;
    m_pNative->pacer.Sent(count);
    if (!::WriteFile(system.hPort, write.buffer.data(), count, &written, &write.overlapped))
    {
        if (::GetLastError() != ERROR_IO_PENDING)
        {
            m_bLineLost = true;
            return 0;
        }
        write.bRunning = true;
        DWORD error = 0;
        if (!write.Finish(system.hPort, MillisecondsUntil(deadline), &written, &error))
        {
            return 0; // it goes on by itself; the next write waits for it
        }
        if (error != 0 && !IsEndOfWait(error))
        {
            m_bLineLost = true;
            return written;
        }
    }
    // The write time-out ended it with bytes left: flow control held the line.
    if (written < count)
    {
        return 0;
    }
    m_pTrace->Sent(pBytes, count);
    // The driver has taken the bytes; they are on the line once its queue is
    // empty and their line time has passed.
    if (!system.DrainOutput(deadline, m_bLineLost) || !m_pNative->pacer.WaitUntilLineFree(deadline))
    {
        return 0;
    }
    return count;
}

bool CComPort::CNative::DrainOutput(Clock::time_point deadline, bool& bLineLost) const
{
    for (;;)
    {
        DWORD errors = 0;
        COMSTAT status{};
        if (!::ClearCommError(hPort, &errors, &status))
        {
            bLineLost = true;
            return false;
        }
        if (status.cbOutQue == 0)
        {
            return true;
        }
        const auto now = Clock::now();
        if (now >= deadline)
        {
            return false;
        }
        std::this_thread::sleep_until(std::min(now + CLineTiming().CharTime(), deadline));
    }
}

// (Not named byte here: the system headers declare a type of that name.)
CComPort::ReadOutcome CComPort::ReadByte(std::uint8_t& received)
{
    if (!m_bOpen)
    {
        return ReadOutcome::NotOpen;
    }
    if (m_bLineLost)
    {
        return ReadOutcome::LineLost;
    }
    CNative& system = *m_pNative;
    CTransfer& read = *system.pRead;
    // Clears the port's error state, so that reading can go on after a line
    // error; a port that cannot even say that has gone away.
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(system.hPort, &errors, &status))
    {
        m_bLineLost = true;
        return ReadOutcome::LineLost;
    }
    DWORD got = 0;
    DWORD error = 0;
    // A read whose wait ran out may have ended since; its byte is the next one.
    if (read.bRunning)
    {
        if (!read.Finish(system.hPort, kReadWaitMs, &got, &error))
        {
            return ReadOutcome::TimedOut;
        }
    }
    else
    {
        read.Clear();
        const BOOL bDone = ::ReadFile(system.hPort, read.buffer.data(), 1, &got, &read.overlapped);
        const DWORD started = bDone ? 0 : ::GetLastError();
        if (started != ERROR_IO_PENDING)
        {
            error = started;
        }
        else
        {
            read.bRunning = true;
            if (!read.Finish(system.hPort, kReadWaitMs, &got, &error))
            {
                return ReadOutcome::TimedOut; // it goes on; the next read takes its byte
            }
        }
    }
    if (error != 0 && !IsEndOfWait(error))
    {
        m_bLineLost = true;
        return ReadOutcome::LineLost;
    }
    if (got != 1)
    {
        m_pTrace->NothingReceived();
        return ReadOutcome::TimedOut;
    }
    received = read.buffer[0];
    m_pTrace->Received(&received, 1);
    return ReadOutcome::Byte;
}

void CComPort::DiscardInput()
{
    if (!IsUsable())
    {
        return;
    }
    CNative& system = *m_pNative;
    // A read still running would take a byte that comes after the discard.
    CTransfer& read = *system.pRead;
    m_pTrace->Event("receive queue discarded");
    const DWORD purge = read.bRunning ? PURGE_RXABORT | PURGE_RXCLEAR : PURGE_RXCLEAR;
    if (!::PurgeComm(system.hPort, purge))
    {
        m_bLineLost = true;
        return;
    }
    if (!read.Finish(system.hPort, kCancelWaitMs))
    {
        ::CancelIoEx(system.hPort, &read.overlapped);
    }
}

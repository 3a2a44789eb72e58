#pragma once

#include "link/CLineTrace.h"
#include "protocol/CLineTiming.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CCloseEvent;

// The serial port on which the display module hangs: 1200 baud, 8 data bits,
// no parity, 1 stop bit, raw, opened for exclusive use. All waits are bounded,
// and every time of the line is its CLineTiming's.
//
// Every operation runs on the caller's thread and returns when it has
// finished or its wait has run out. A port whose device went away (unplugged,
// the other end of a pseudo-terminal closed) stays "open" until Close, but
// it knows the line is lost and every read and write on it fails at once.
//
// The header holds for every platform; each platform's device handling lives
// in a file of its own: CComPortPosix.cpp on a terminal device,
// CComPortWin32.cpp on a Windows COM port.
class CComPort
{
public:
    // The reason Open gives when another program holds the device.
    static constexpr const char* kInUseReason = "in use by another program";

    // The device that the module's COM port number n names on this system:
    // on Windows \\.\COMn; elsewhere COM n is /dev/ttyS(n-1), so COM5 is
    // /dev/ttyS4.
    static std::string DeviceForComNumber(int comNumber);
    static std::string DefaultDevice() { return DeviceForComNumber(5); }
    // The default port as the user knows it: "/dev/ttyS4 (COM5)", or "COM5"
    // on Windows.
    static std::string DefaultPortName();
    // The device that a port name given by the user (--port) opens. On
    // Windows "COMn" (any case, any number) becomes \\.\COMn, which COM10
    // and up need; every other name is used as it stands.
    static std::string DeviceForPortName(std::string_view name);

    // A closed port for the given device. pCloseEvent, when given, is posted
    // once every time an open port is closed; it must outlive the port.
    // timing's speed-up (CLineTiming::FromEnvironment unless given) holds
    // only while the port is closed or open on a pseudo-terminal: open on any
    // other device the port keeps the module's pace.
    explicit CComPort(std::string device = DefaultDevice(), CCloseEvent* pCloseEvent = nullptr,
                      CLineTiming timing = CLineTiming::FromEnvironment());
    ~CComPort(); // closes the port if it is open
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    const std::string& Device() const { return m_device; }
    // The times of the line as they hold now (see the constructor).
    const CLineTiming& Timing() const { return m_timing; }
    // Every byte written and read from now on, and what the port does, go to
    // the trace (CLineTrace); nullptr for none. It must outlive its use.
    void SetTrace(CLineTrace* pTrace)
    {
        m_pTrace = pTrace != nullptr ? pTrace : &CLineTrace::None();
    }

    // Opens the device for this port alone and sets the line up: raw binary,
    // receiver on, modem lines ignored, hardware flow control left as the
    // device had it. The line settings found at open are kept, to be put
    // back by Close. True when the port is open afterwards; on an open port
    // true at once and nothing is applied again.
    // On failure false, the port stays closed, nothing is left open, and
    // *pReason (when given) says why in the system's words, e.g. "No such
    // file or directory", "Permission denied", "in use by another program"
    // (kInUseReason: another port, in this program or another, holds the
    // device; root included), "not a terminal" ("not a serial port" on
    // Windows), or that the device refuses the line settings.
    bool Open(std::string* pReason = nullptr);

    // Waits 200 ms (CLineTiming::CloseSettle) for the line to settle, puts back the line settings
    // found at open, closes the device and posts the close event. Does nothing on a port that is
    // not open. The device is closed once and not retried: a close releases the device even when it
    // reports an error, and closing the same handle again could close one that another thread has
    // opened meanwhile. Output still queued then (a stuck line) is thrown away, so the close cannot
    // hang on it.
    void Close();

    bool IsOpen() const { return m_bOpen; }

    // The device went away (hang-up, I/O error) while the port was open; true
    // from then until Close. Reads, writes and discards fail at once then.
    bool IsLineLost() const { return m_bOpen && m_bLineLost; }

    // For a signal handler that ends the program while the port may be open:
    // gives the device up to the next program as it was found, ending the
    // exclusive use (which a pseudo-terminal keeps after its holder has gone,
    // refusing every later open) and putting back the line settings found at
    // open (a terminal is left as it was). Makes only async-signal-safe calls
    // and changes nothing else; the port is still to be closed. On Windows the
    // system gives the port up with the process, and this does nothing.
    void ReleaseExclusiveUse() const noexcept;

    // Writes count bytes and returns when they have gone out on the line: not
    // before count characters take at 1200 baud (8.33 ms each, the timing's
    // CharTime), at the latest 10 * count + 10 ms (outer bound 1000 ms) after
    // the line was free.
    // Returns count when all went out in time; 0 on a closed port, a lost
    // line, or a write whose wait ran out (bytes the device accepted still
    // go out; the next write starts after them). If the device goes away in
    // the middle, returns the number of bytes it took before that.
    std::uint32_t Write(const std::uint8_t* pBytes, std::uint32_t count);

    enum class ReadOutcome
    {
        Byte,     // a byte came; it is in byte
        TimedOut, // nothing came within the wait
        LineLost, // the device has gone (now or before): IsLineLost
        NotOpen,  // the port is closed; nothing was read
    };
    // Takes one byte if one arrives within 20 ms (CLineTiming::kReadTimeout;
    // outer bound 2000 ms).
    // Bytes that arrived earlier wait in the receive queue and are returned
    // first, in order of arrival; bytes that came before a hang-up are still
    // returned until the port has found the line lost, and from then on
    // every read gives LineLost at once. byte is set only on
    // ReadOutcome::Byte.
    ReadOutcome ReadByte(std::uint8_t& byte);

    // Throws away whatever waits in the receive queue. Does nothing on a
    // closed port or a lost line.
    void DiscardInput();

private:
    bool IsUsable() const { return m_bOpen && !m_bLineLost; }

    // The platform's device handle and what it keeps beside it.
    struct CNative;

    std::string m_device;
    CCloseEvent* m_pCloseEvent;
    CLineTiming m_askedTiming; // as given
    CLineTiming m_timing;      // as it holds
    CLineTrace* m_pTrace = &CLineTrace::None();
    std::unique_ptr<CNative> m_pNative;
    bool m_bOpen = false;
    // The device went away; every transfer fails at once until Close.
    bool m_bLineLost = false;
};

#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class CCloseEvent;

// The serial port on which the display module hangs: 1200 baud, 8 data bits,
// no parity, 1 stop bit, raw, opened for exclusive use. All waits are bounded.
//
// Every operation runs on the caller's thread and returns when it has
// finished or its wait has run out. A port whose device went away (unplugged,
// the other end of a pseudo-terminal closed) stays "open" until Close, but
// every read and write on it fails at once.
class CComPort
{
public:
    // The device that the module's COM port number n names on this system:
    // COM n is /dev/ttyS(n-1), so COM5 is /dev/ttyS4.
    static std::string DeviceForComNumber(int comNumber);
    static std::string DefaultDevice() { return DeviceForComNumber(5); }

    // A closed port for the given device. pCloseEvent, when given, is posted
    // once every time an open port is closed; it must outlive the port.
    explicit CComPort(std::string device = DefaultDevice(), CCloseEvent* pCloseEvent = nullptr);
    ~CComPort(); // closes the port if it is open
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    const std::string& Device() const { return m_device; }

    // Opens the device with the line settings above: raw binary, receiver on,
    // modem lines ignored, hardware flow control left as the device had it.
    // True when the port is open afterwards; on an open port true at once and
    // nothing is applied again. False when the device is missing, is not a
    // terminal, is held exclusively by another port, or refuses the settings;
    // the port stays closed then.
    bool Open();

    // Waits 200 ms for the line to settle, closes the device and posts the
    // close event. Does nothing on a port that is not open. The device is
    // closed once and not retried: a POSIX close releases the descriptor even
    // when it reports an error, and closing the same number again could close
    // a file that another thread has opened meanwhile. Output still queued
    // then (a stuck line) is thrown away, so the close cannot hang on it.
    void Close();

    bool IsOpen() const { return m_bOpen; }

    // For a signal handler that ends the program while the port may be open:
    // gives up the exclusive use of the device, which a pseudo-terminal keeps
    // after its holder has gone, refusing every later open. Makes only an
    // async-signal-safe call and changes nothing else.
    void ReleaseExclusiveUse() const noexcept;

    // Writes count bytes and returns when they have gone out on the line: not
    // before count characters take at 1200 baud (8.33 ms each), at the latest
    // 10 * count + 10 ms (outer bound 1000 ms) after the line was free.
    // Returns count when all went out in time; 0 on a closed port, a lost
    // device, or a write whose wait ran out (bytes the device accepted still
    // go out; the next write starts after them). If the device goes away in
    // the middle, returns the number of bytes it took before that.
    std::uint32_t Write(const std::uint8_t* pBytes, std::uint32_t count);

    // Takes one byte into byte if one arrives within 20 ms (outer bound
    // 2000 ms); otherwise byte is left unchanged. Bytes that arrived earlier
    // wait in the receive queue and are returned first, in order of arrival.
    // Does nothing on a closed port or a lost device.
    void ReadByte(std::uint8_t& byte);

    // Throws away whatever waits in the receive queue. Does nothing on a
    // closed port or a lost device.
    void DiscardInput();

private:
    bool IsUsable() const { return m_bOpen && m_hPort >= 0 && !m_bLineLost; }
    bool ApplyLineSettings();
    // Waits until the device's output queue is empty or the deadline passes;
    // false when the deadline passed first or the device went away.
    bool DrainOutput(std::chrono::steady_clock::time_point deadline);
    // Waits for the descriptor to become ready for events until the deadline;
    // false on time-out or when the device went away (then marked lost).
    bool WaitReady(short events, std::chrono::steady_clock::time_point deadline);

    std::string m_device;
    CCloseEvent* m_pCloseEvent;
    int m_hPort = -1;
    bool m_bOpen = false;
    // The device went away (hang-up, I/O error); every transfer fails at once
    // until the port is closed.
    bool m_bLineLost = false;
    // When the last byte written will have left the line at 1200 baud.
    std::chrono::steady_clock::time_point m_lineFreeAt{};
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A record of what went over a port's line, for a bug report: one line for
// every write and every read, with its time, its direction and its bytes in
// hexadecimal, the way libserialport's debug handler tells them:
//
//   # glyphora line trace: seconds of the monotonic clock, > sent, < received
//   5123.401220 = open /dev/ttyUSB0
//   5123.412338 > 08 00 05
//   5124.437911 < 5E
//   5124.438017 < none within the read's wait
//   5124.452003 = close
//
// A write's line comes when the device has taken its bytes, a read's when its
// byte came (or its wait ended without one); bytes thrown away from the
// receive queue are received bytes too ("< 5E discarded"). "=" lines tell
// what the port did: open, close, the receive queue discarded, the line lost.
// The times are those of the clock the virtual module's frame log keeps. Each
// line is written out at once, a few microseconds against the 8.33 ms of a
// character, so that the trace does not change the line's timing and holds
// everything up to a crash. Used by one thread at a time, whichever drives
// the port.
class CLineTrace
{
public:
    // Creates the file, or empties an empty file or an earlier trace; false,
    // with why in *pReason (when given), when it cannot be written or is
    // something else (a device, a folder, a file that holds other data).
    bool Open(const std::filesystem::path& path, std::string* pReason = nullptr);
    // A trace that records nothing (it is never opened), for a port without
    // one; safe from any thread.
    static CLineTrace& None();
    bool IsOpen() const { return m_file.is_open(); }
    // True once a line could not be written (a full disk, say).
    bool HasFailed() const { return m_bFailed; }

    void Sent(const std::uint8_t* pBytes, std::size_t count);
    void Received(const std::uint8_t* pBytes, std::size_t count);
    void Discarded(const std::uint8_t* pBytes, std::size_t count);
    void NothingReceived();
    void Event(std::string_view what); // an "=" line

private:
    void Line(char direction, std::string_view text);
    void Bytes(char direction, const std::uint8_t* pBytes, std::size_t count,
               std::string_view after = {});

    std::ofstream m_file;
    bool m_bFailed = false;
};

#pragma once

#include "protocol/CLineTiming.h"
#include "protocol/ModuleProtocol.h"
#include "protocol/OledPageImage.h"

#include <cstdint>
#include <functional>
#include <string>

class CComPort;

enum class ConnectOutcome
{
    PortOpenFailed,  // the serial port cannot be opened
    ModuleNotFound,  // the port is open but the probe got no echo
    ModuleConnected, // the module echoed the probe
};

// The module's command protocol on a CComPort. Each command writes its frame
// and waits for the module's one-byte reply; it returns true when the
// expected byte came. Whatever waited in the receive queue before a frame is
// sent is discarded, and for the page's frame of 1027 single writes again
// right before its last byte, so a reply is credited only to the command
// that asked, and only when it came after the frame.
// A page number goes as two bytes, bits 8-15 first, then bits 0-7; the range
// 0-511 is the caller's to keep. Write results are not looked at: the reply
// alone decides. Every wait is the port's CLineTiming. On a closed port
// nothing is sent and a command fails after its three reply waits (about
// 300 ms, or 3000 ms for erase and write, at the module's pace). Once
// the port knows that the line is lost (CComPort::IsLineLost), the reply
// waits end at once: the command in progress and every later one fail
// without waiting.
class CModuleLink
{
public:
    static constexpr std::uint32_t kWritePageBytes = ModuleProtocol::kWriteFrameBytes;

    // Told, after each single write of a page, the number of bytes of the
    // frame written so far: 1 to 1027.
    using ProgressHandler = std::function<void(std::uint32_t bytesSent)>;

    explicit CModuleLink(CComPort& port) : m_pPort(&port) {}

    bool Probe();                      // EE, expects EE
    bool ErasePage(std::int32_t page); // 08 hi lo, expects 5E
    bool WritePage(std::int32_t page, const OledPageImage& image,
                   const ProgressHandler& progress = {}); // 05 hi lo + 1024 single writes
    bool DisplayPage(std::int32_t page);                  // 06 hi lo, expects 5E
    bool ClearScreen();                                   // FC, expects 5E

    // Up to three attempts of: sleep wait, read one byte, compare. Any other
    // byte uses up its attempt. False at once on a lost line.
    bool WaitForReply(CLineTiming::Duration wait, std::uint8_t expected);

    // The times of the line that the link waits by: its port's.
    const CLineTiming& Timing() const;

    // Closes and reopens the port and probes for the module. The port stays
    // open when the module does not answer. On PortOpenFailed *pReason (when
    // given) says why the port did not open (CComPort::Open).
    ConnectOutcome ConnectModule(std::string* pReason = nullptr);

private:
    // Empties the receive queue, then writes the frame with one write.
    void SendFrame(const std::uint8_t* pFrame, std::uint32_t size);
    CComPort* m_pPort;
};

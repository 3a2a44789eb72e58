#pragma once

#include "canvas/OledPageImage.h"

#include <cstdint>
#include <functional>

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
// sent is discarded, so a reply is credited only to the command that asked.
class CModuleLink
{
public:
    static constexpr std::uint8_t kProbeByte = 0xEE;
    static constexpr std::uint8_t kAckByte = 0x5E;
    static constexpr std::uint32_t kWritePageBytes = 3 + kPageImageSize; // 1027

    // Called while a command waits: between the single writes of a page and
    // in short slices of every sleep, so that a window can repaint meanwhile.
    using IdleHandler = std::function<void()>;
    // Told the number of bytes of the frame sent so far, out of 1027.
    using ProgressHandler = std::function<void(std::uint32_t bytesSent)>;

    explicit CModuleLink(CComPort& port) : m_pPort(&port) {}

    void SetIdleHandler(IdleHandler handler) { m_idleHandler = std::move(handler); }

    bool Probe();                                       // EE, expects EE
    bool ErasePage(std::int32_t page);                  // 08 hi lo, expects 5E
    bool WritePage(std::int32_t page, const OledPageImage& image,
                   const ProgressHandler& progress = {}); // 05 hi lo + 1024 single writes
    bool DisplayPage(std::int32_t page);                // 06 hi lo, expects 5E
    bool ClearScreen();                                 // FC, expects 5E

    // Up to three attempts of: sleep waitMs, read one byte, compare.
    bool WaitForReply(std::uint32_t waitMs, std::uint8_t expected);

    // Closes and reopens the port and probes for the module.
    ConnectOutcome ConnectModule();

private:
    CComPort* m_pPort;
    IdleHandler m_idleHandler;
};

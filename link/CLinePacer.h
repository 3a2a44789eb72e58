#pragma once

#include "protocol/CLineTiming.h"

#include <chrono>
#include <cstdint>

// The time that bytes take on the module's line: the character time of its
// CLineTiming (8.33 ms at 1200 baud, the module's pace). Many devices (a
// pseudo-terminal, a USB adapter with a buffer of its own, a Windows driver
// with its transmit queue) report bytes as written long before they have left
// the line; the pacer keeps the time at which they will have, so that a write
// can return only then and a reply's wait starts after the whole frame.
class CLinePacer
{
public:
    using Clock = std::chrono::steady_clock;

    // The line is free now (a port that has just opened), and its bytes take
    // the timing's character time from now on.
    void Reset(const CLineTiming& timing)
    {
        m_charTime = timing.CharTime();
        m_lineFreeAt = Clock::now();
    }

    // When a write of count bytes that starts now must have ended: its write
    // time-out (CLineTiming::WriteTimeout) after the line is free, since
    // bytes of an earlier write whose wait ran out may still be on it.
    Clock::time_point DeadlineFor(std::uint32_t count) const;

    // count bytes were handed to the device just now: they leave the line
    // after those before them.
    void Sent(std::uint32_t count);

    // Waits until the bytes handed to the device have left the line, and
    // returns true then; when that is later than deadline, waits until
    // deadline and returns false. The end of the wait is kept to a few
    // microseconds, so that the 1027 single writes of a page take their line
    // time and not a second percent more.
    bool WaitUntilLineFree(Clock::time_point deadline) const;

private:
    CLineTiming::Duration m_charTime = CLineTiming().CharTime();
    Clock::time_point m_lineFreeAt{};
};

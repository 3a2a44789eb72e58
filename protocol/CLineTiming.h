#pragma once

#include "protocol/ModuleProtocol.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

// Every time of the module's line, in one place: the character time at 1200
// baud (a start bit, 8 data bits and a stop bit: 8.33 ms), the wait before
// each of the three reads of a command's reply, the settling waits of a
// connect and of a close, and the bounds that keep a stuck line or a busy
// machine from holding a transfer.
//
// The module's own pace is the default. The virtual module and the tests may
// run the line a whole number of times faster (the speed-up, 1 to
// kMaxSpeedUp): the character time and the waits are divided by it (a reply
// wait down to kShortestReplyWait), the bounds are not, since they only guard against a line or a
// machine that is slower than it should be. A port takes a speed-up only on a pseudo-terminal, the
// virtual module's line; on a serial device it keeps the module's pace, so that a module is never
// driven faster than it can follow.
class CLineTiming
{
public:
    using Duration = std::chrono::nanoseconds;

    // The environment variable that the programs and the virtual module take
    // their speed-up from (absent: the module's pace).
    static constexpr const char* kSpeedUpVariable = "GLYPHORA_LINE_SPEED_UP";
    static constexpr std::uint32_t kMaxSpeedUp = 1000;
    // Waiting for one byte of a reply ends after this (at most 2000 ms on
    // Windows, whose driver counts the wait by itself).
    static constexpr auto kReadTimeout = std::chrono::milliseconds(20);
    // The shortest reply wait at any speed-up (ReplyWait).
    static constexpr auto kShortestReplyWait = std::chrono::milliseconds(50);

    // The module's pace.
    CLineTiming() = default;

    // The line speedUp times faster; nullopt outside 1 to kMaxSpeedUp.
    static std::optional<CLineTiming> SpedUp(std::uint32_t speedUp)
    {
        if (speedUp < 1 || speedUp > kMaxSpeedUp)
        {
            return std::nullopt;
        }
        CLineTiming timing;
        timing.m_speedUp = speedUp;
        return timing;
    }

    // A speed-up written as a whole number (1 to kMaxSpeedUp); nullopt for
    // anything else.
    static std::optional<CLineTiming> Parse(std::string_view text)
    {
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
        {
            return std::nullopt;
        }
        return SpedUp(value);
    }

    // The speed-up that kSpeedUpVariable names; the module's pace when it is
    // unset or names no valid speed-up.
    static CLineTiming FromEnvironment()
    {
        const char* pText = std::getenv(kSpeedUpVariable);
        return pText == nullptr ? CLineTiming() : Parse(pText).value_or(CLineTiming());
    }

    std::uint32_t SpeedUp() const { return m_speedUp; }
    bool IsModulePace() const { return m_speedUp == 1; }

    // A time of the module's pace at this speed-up.
    Duration Scaled(Duration modulePace) const { return modulePace / m_speedUp; }

    Duration CharTime() const { return Scaled(Duration(1'000'000'000 / 120)); }
    Duration LineTime(std::uint32_t count) const { return CharTime() * count; }

    // The wait before each of the three reads of the reply to the command
    // byte's frame: 100 ms for the probe, Display and Clear Screen, 1000 ms
    // for an erase and for the write of a page. At a speed-up never below
    // kShortestReplyWait: the virtual module answers at once, but a busy
    // machine may hold its thread for tens of milliseconds.
    Duration ReplyWait(std::uint8_t command) const
    {
        using namespace std::chrono_literals;
        const bool bLong = command == ModuleProtocol::kErase || command == ModuleProtocol::kWrite;
        const Duration modulePace = bLong ? 1000ms : 100ms;
        return std::min(modulePace, std::max<Duration>(Scaled(modulePace), kShortestReplyWait));
    }

    // Before the port is closed and after it is opened again by a connect.
    Duration ConnectSettle() const { return Scaled(std::chrono::milliseconds(10)); }
    // Before a port is closed, for the line to settle.
    Duration CloseSettle() const { return Scaled(std::chrono::milliseconds(200)); }

    // A page's erase with a prompt answer: its frame and its reply wait
    // (1.025 s at the module's pace).
    Duration PageEraseTime() const { return LineTime(3) + ReplyWait(ModuleProtocol::kErase); }
    // A page's erase and write with prompt answers: the erase frame, its
    // reply wait, the write frame and its reply wait (10.58 s at the module's
    // pace).
    Duration PageBurnTime() const
    {
        return PageEraseTime() + LineTime(ModuleProtocol::kWriteFrameBytes) +
               ReplyWait(ModuleProtocol::kWrite);
    }

    // The longest a write of count bytes may take once the line is free:
    // 10 ms a byte + 10 ms, at most 1000 ms.
    static Duration WriteTimeout(std::uint32_t count)
    {
        using namespace std::chrono_literals;
        return std::min<Duration>(10ms * count + 10ms, 1000ms);
    }

private:
    std::uint32_t m_speedUp = 1;
};

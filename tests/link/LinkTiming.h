#pragma once

#include "protocol/CLineTiming.h"

#include <chrono>
#include <cstddef>

namespace link_timing
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The tests run the line faster than the module (GLYPHORA_LINE_SPEED_UP);
// those that check the line's own times ask for the module's pace.
inline const CLineTiming kModulePace{};

// Room on top of an upper bound for a machine that is busy with other work.
constexpr auto kBusyMachineSlack = 2s;

// What n characters take on a 1200-baud line with 10 bits each (8.33 ms),
// rounded down so that a lower bound holds to the microsecond.
constexpr std::chrono::microseconds LineTime(std::size_t count)
{
    return std::chrono::microseconds(count * 1'000'000 / 120);
}

template <typename Action> Clock::duration TimeOf(Action&& action)
{
    const auto start = Clock::now();
    action();
    return Clock::now() - start;
}
} // namespace link_timing

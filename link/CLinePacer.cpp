#include "link/CLinePacer.h"

#include <algorithm>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using Clock = CLinePacer::Clock;

// A sleep wakes about a tenth of a millisecond late (on Windows up to a
// timer tick), so the last stretch before a write's end is waited out by
// watching the clock. (Yielding there instead lets a busy machine take the
// processor away for milliseconds.)
constexpr auto kWakeUpMargin = 200us;

void SleepUntilPrecisely(Clock::time_point until)
{
    std::this_thread::sleep_until(until - kWakeUpMargin);
    while (Clock::now() < until)
    {
    }
}
} // namespace

Clock::time_point CLinePacer::DeadlineFor(std::uint32_t count) const
{
    return std::max(Clock::now(), m_lineFreeAt) + CLineTiming::WriteTimeout(count);
}

void CLinePacer::Sent(std::uint32_t count)
{
    m_lineFreeAt = std::max(Clock::now(), m_lineFreeAt) + m_charTime * count;
}

bool CLinePacer::WaitUntilLineFree(Clock::time_point deadline) const
{
    if (m_lineFreeAt > deadline)
    {
        std::this_thread::sleep_until(deadline);
        return false;
    }
    SleepUntilPrecisely(m_lineFreeAt);
    return true;
}

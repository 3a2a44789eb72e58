#include "playback/CPagePlayer.h"

#include <algorithm>
#include <thread>

namespace
{
// How soon a stop request is seen while the player waits for a frame.
constexpr std::chrono::milliseconds kStopSlice{20};
} // namespace

CPagePlayer::CTime CPagePlayer::SystemTime()
{
    return {[] { return Clock::now(); },
            [](Clock::time_point due) { std::this_thread::sleep_until(due); }};
}

bool CPagePlayer::WaitUntil(Clock::time_point due, const StopRequested& stopRequested) const
{
    for (Clock::time_point now = m_time.now(); now < due; now = m_time.now())
    {
        if (stopRequested && stopRequested())
        {
            return false;
        }
        m_time.sleepUntil(std::min(due, now + kStopSlice));
    }
    return true;
}

CPlayResult CPagePlayer::Play(std::span<const CPlayFrame> frames,
                              std::optional<std::uint32_t> loops, const DisplayPage& display,
                              const StopRequested& stopRequested,
                              const FrameBegun& frameBegun) const
{
    CPlayResult result;
    if (frames.empty() || (loops && *loops == 0))
    {
        return result;
    }
    const Clock::time_point start = m_time.now();
    Clock::duration offset{0}; // of the next frame from the start
    std::uint64_t number = 0;
    for (std::uint32_t loop = 0; !loops || loop < *loops; ++loop)
    {
        for (const CPlayFrame& frame : frames)
        {
            if ((stopRequested && stopRequested()) || !WaitUntil(start + offset, stopRequested))
            {
                result.bStopped = true;
                return result;
            }
            if (frameBegun)
            {
                frameBegun(frame, number);
            }
            if (!display(frame.page))
            {
                result.failed = frame.page;
                return result;
            }
            ++result.framesShown;
            ++number;
            offset += frame.duration;
        }
    }
    return result;
}

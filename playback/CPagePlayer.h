#pragma once

#include "playback/PlayFrames.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// What a run of frames did.
struct CPlayResult
{
    std::uint64_t framesShown = 0;      // Displays that were answered
    std::optional<std::int32_t> failed; // the page whose Display got no answer; the run ended there
    bool bStopped = false;              // a stop request ended the run early
};

// Shows frames one after the other on a fixed schedule: frame k begins at
// the start time plus the durations of the frames before it, so that the
// time a Display takes is not added to every frame and the rate does not
// drift. A frame that could not begin on time (the one before it took
// longer than its slot) begins at once, and the frames after it keep the
// schedule.
class CPagePlayer
{
public:
    using Clock = std::chrono::steady_clock;

    // Shows one page; true when the module answered.
    using DisplayPage = std::function<bool(std::int32_t page)>;
    // Asked after each frame and while waiting for the next one.
    using StopRequested = std::function<bool()>;
    // Told before each Display: the frame and its number from 0, counted
    // over all loops.
    using FrameBegun = std::function<void(const CPlayFrame& frame, std::uint64_t number)>;

    // Where the time comes from; a test may drive the schedule with a clock
    // of its own. sleepUntil may return early.
    struct CTime
    {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };
    static CTime SystemTime();

    explicit CPagePlayer(CTime time = SystemTime()) : m_time(std::move(time)) {}

    // Shows the frames loops times over (no loops: until a stop request). A
    // stop request ends the run after the frame in progress, and while it
    // waits for the next frame within about 20 ms (one made before the run
    // shows no frame); a Display without an answer ends it at once. Returns
    // when the last frame's Display is done.
    CPlayResult Play(std::span<const CPlayFrame> frames, std::optional<std::uint32_t> loops,
                     const DisplayPage& display, const StopRequested& stopRequested,
                     const FrameBegun& frameBegun = {}) const;

private:
    // Sleeps until due in slices, asking for a stop between them; false
    // when a stop came first.
    bool WaitUntil(Clock::time_point due, const StopRequested& stopRequested) const;

    CTime m_time;
};

/*
 * Checks when CPagePlayer shows each frame and how a run ends, and which frames PlayFrames makes
 * from recorded delays or a given rate. The player takes its clock and its sleep from a
 * CScriptedTime, so no test really waits. The Display callbacks move that clock on by the time
 * they pretend to take, and the player's sleeps move it to the time they are due. Player and
 * callbacks share the one clock, so start times can be compared to the millisecond.
 */
#include "playback/CPagePlayer.h"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using Clock = CPagePlayer::Clock;
using Ms = std::chrono::milliseconds;

// A clock that moves only when the player sleeps or a Display takes time,
// so that the schedule can be checked exactly.
class CScriptedTime
{
public:
    // Gives the player two functions, one that reads the clock and one that sleeps until a given
    // time. Both hold this, so the object must outlive the player and stay where it is.
    CPagePlayer::CTime Time()
    {
        return {[this] { return m_now; },
                [this](Clock::time_point due)
                {
                    ++m_sleeps;
                    // A time that is already past leaves the clock alone, as a real sleep would
                    // return at once. Without max a late frame would turn the clock back.
                    m_now = std::max(m_now, due);
                }};
    }
    // Ms since the start.
    std::int64_t Elapsed() const { return std::chrono::duration_cast<Ms>(m_now - kStart).count(); }
    void Advance(Ms by) { m_now += by; }
    int Sleeps() const { return m_sleeps; }

private:
    // Not the clock's zero, so a schedule counted from zero instead of from the first reading
    // would find every frame overdue and fail the tests.
    static constexpr Clock::time_point kStart{std::chrono::hours(1)};
    Clock::time_point m_now = kStart;
    int m_sleeps = 0;
};

struct CShown
{
    std::int32_t page;
    std::int64_t startMs;
    bool operator==(const CShown&) const = default;
};

// In the same namespace as CShown so that gtest finds it and prints readable values when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const CShown& shown)
{
    return out << "page " << shown.page << " at " << shown.startMs << " ms";
}

std::vector<CPlayFrame> Frames(std::initializer_list<std::pair<std::int32_t, int>> pagesAndMs)
{
    std::vector<CPlayFrame> frames;
    for (const auto& [page, ms] : pagesAndMs)
    {
        frames.push_back({page, Ms(ms)});
    }
    return frames;
}

OledPageImage Blank()
{
    return {};
}
} // namespace

// A frame is due at the sum of the delays before it, however long the Displays took. In the second
// case page 2 starts at 200 and takes 450 ms, so page 3, due at 400, starts at 650. Page 4, due at
// 600, starts at 700 when page 3 is done, and page 5 is back on time at 800.
TEST(PagePlayer, KeepsAFixedScheduleWhateverADisplayTakes)
{
    struct CCase
    {
        const char* name;
        std::vector<CPlayFrame> frames;
        std::uint32_t loops;
        std::vector<int> displayMs; // how long each Display takes, in turn
        std::vector<CShown> shown;
    };
    const CCase cases[] = {
        {"5 frames a second, each Display 130 ms",
         Frames({{10, 200}, {11, 200}, {12, 200}}),
         2,
         {130},
         {{10, 0}, {11, 200}, {12, 400}, {10, 600}, {11, 800}, {12, 1000}}},
        {"a Display longer than its frame delays the next one only",
         Frames({{1, 200}, {2, 200}, {3, 200}, {4, 200}, {5, 200}}),
         1,
         {130, 450, 50, 50, 50},
         {{1, 0}, {2, 200}, {3, 650}, {4, 700}, {5, 800}}},
        {"recorded delays of their own",
         Frames({{7, 300}, {8, 150}, {9, 450}}),
         2,
         {125},
         {{7, 0}, {8, 300}, {9, 450}, {7, 900}, {8, 1200}, {9, 1350}}},
    };
    for (const CCase& c : cases)
    {
        CScriptedTime time;
        std::vector<CShown> shown;
        std::size_t displays = 0;
        const CPagePlayer player(time.Time());
        const CPlayResult result = player.Play(
            c.frames, c.loops,
            [&](std::int32_t page)
            {
                shown.push_back({page, time.Elapsed()});
                // Once the list is used up its last value repeats, so {130} holds for all six
                // Displays of the first case.
                time.Advance(Ms(c.displayMs[std::min(displays++, c.displayMs.size() - 1)]));
                return true;
            },
            [] { return false; });
        EXPECT_EQ(shown, c.shown) << c.name;
        // The count runs over all loops: 3 frames played twice are 6.
        EXPECT_EQ(result.framesShown, c.shown.size()) << c.name;
        EXPECT_FALSE(result.bStopped) << c.name;
        EXPECT_FALSE(result.failed) << c.name;
    }
}

// Without a number of loops the run goes on until it is stopped, so bStop is what ends this test.
TEST(PagePlayer, StopsAfterTheFrameInProgress)
{
    CScriptedTime time;
    std::vector<std::int32_t> shown;
    bool bStop = false;
    std::vector<std::uint64_t> begun;
    const CPagePlayer player(time.Time());
    const CPlayResult result = player.Play(
        Frames({{0, 200}, {1, 200}, {2, 200}}), std::nullopt,
        [&](std::int32_t page)
        {
            shown.push_back(page);
            time.Advance(125ms);
            bStop = shown.size() == 5; // Ctrl+C during the fifth Display
            return true;
        },
        [&] { return bStop; },
        [&](const CPlayFrame&, std::uint64_t number) { begun.push_back(number); });
    EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 2, 0, 1}));
    // The number counts on through the loops instead of starting again with each, and no sixth
    // frame is announced.
    EXPECT_EQ(begun, (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(result.framesShown, 5u);
    EXPECT_TRUE(result.bStopped);
    // The fifth frame is due at 4 * 200 = 800 ms and its Display takes 125. A wait for the sixth
    // would have moved the clock to 1000.
    EXPECT_EQ(time.Elapsed(), 800 + 125) << "no wait for a frame that will not come";
}

// The first Display ends at 125 ms and the next frame is due at 1000, so the stop at 300 falls
// within the wait. In slices of 20 ms the player notices it at 125 + 9 * 20 = 305; a single sleep
// would run to 1000.
TEST(PagePlayer, AStopWhileWaitingEndsTheWaitSoon)
{
    CScriptedTime time;
    int asked = 0;
    const CPagePlayer player(time.Time());
    const CPlayResult result = player.Play(
        Frames({{4, 1000}, {5, 1000}}), 1,
        [&](std::int32_t)
        {
            time.Advance(125ms);
            return true;
        },
        [&] { return ++asked > 1 && time.Elapsed() >= 300; });
    EXPECT_EQ(result.framesShown, 1u);
    EXPECT_TRUE(result.bStopped);
    EXPECT_LE(time.Elapsed(), 300 + 20) << "waits in slices of 20 ms at most";
}

// A Display that returns false ends all the loops at once. Its page is told in failed and is not
// counted as shown, and this is not reported as a stop.
TEST(PagePlayer, ADisplayWithoutAnAnswerEndsTheRun)
{
    CScriptedTime time;
    std::vector<std::int32_t> shown;
    const CPagePlayer player(time.Time());
    const CPlayResult result = player.Play(
        Frames({{20, 200}, {21, 200}, {22, 200}}), 3,
        [&](std::int32_t page)
        {
            shown.push_back(page);
            return page != 21;
        },
        [] { return false; });
    EXPECT_EQ(shown, (std::vector<std::int32_t>{20, 21}));
    EXPECT_EQ(result.framesShown, 1u);
    EXPECT_EQ(result.failed, 21);
    EXPECT_FALSE(result.bStopped);
}

// The player has to ask for a stop before the first Display, not only between frames.
TEST(PagePlayer, AStopBeforeTheRunShowsNothing)
{
    CScriptedTime time;
    int displays = 0;
    const CPagePlayer player(time.Time());
    const CPlayResult result = player.Play(
        Frames({{0, 200}}), 1, [&](std::int32_t) { return ++displays > 0; }, [] { return true; });
    EXPECT_EQ(displays, 0);
    EXPECT_TRUE(result.bStopped);
}

TEST(PlayFrames, TakesTheFramesASecondOrTheRecordedDelays)
{
    // The number after the frame is the recorded delay in milliseconds. Page 101's 143 lies just
    // above the shortest delay allowed, 1/7 s or about 142.857 ms, and page 103's 100 lies below
    // it.
    CPageMap map;
    map.MarkWritten(100, Blank(), {"walk.gif", 0, 300}, 1);
    map.MarkWritten(101, Blank(), {"walk.gif", 1, 143}, 1);
    map.MarkWritten(102, Blank(), {"logo.bmp", std::nullopt, std::nullopt}, 1);
    map.MarkWritten(103, Blank(), {"fast.gif", 0, 100}, 1);
    struct CCase
    {
        const char* name;
        std::int32_t first;
        std::int32_t last;
        std::optional<double> fps;
        std::optional<std::vector<CPlayFrame>> frames; // none: refused
    };
    const std::chrono::microseconds fifth(200000);
    // The limit itself is allowed: 7 a second gives 142857 whole microseconds, slightly less than
    // an exact 1/7 s, and must not be refused for that. A given rate also makes page 103 playable,
    // as its short delay is then not used.
    const CCase cases[] = {
        {"recorded delays, 1/5 s for a page without one", 100, 102, std::nullopt,
         std::vector<CPlayFrame>{{100, Ms(300)}, {101, Ms(143)}, {102, fifth}}},
        {"unknown pages at 5 a second", 7, 8, std::nullopt,
         std::vector<CPlayFrame>{{7, fifth}, {8, fifth}}},
        {"--fps overrides the recorded delays", 100, 103, 2.0,
         std::vector<CPlayFrame>{{100, Ms(500)}, {101, Ms(500)}, {102, Ms(500)}, {103, Ms(500)}}},
        {"7 frames a second", 0, 0, 7.0,
         std::vector<CPlayFrame>{{0, std::chrono::microseconds(142857)}}},
        {"above 7 frames a second", 0, 0, 7.5, std::nullopt},
        {"8 frames a second", 0, 0, 8.0, std::nullopt},
        {"0 frames a second", 0, 0, 0.0, std::nullopt},
        {"a recorded delay shorter than 1/7 s", 102, 103, std::nullopt, std::nullopt},
    };
    for (const CCase& c : cases)
    {
        std::string problem;
        const std::optional<std::vector<CPlayFrame>> frames =
            PlayFrames(map, c.first, c.last, c.fps, &problem);
        EXPECT_EQ(frames, c.frames) << c.name;
        // A problem is told exactly when no frames are returned.
        EXPECT_EQ(problem.empty(), c.frames.has_value()) << c.name << ": " << problem;
    }
}

// The rate must keep enough digits: 7.0000001 rounded to 7 would tell the user that an allowed
// rate is too many.
TEST(PlayFrames, NamesATooHighRateAsItWasGiven)
{
    // The type is deduced from the first element, which is why that one alone spells out
    // std::pair.
    for (const auto& [fps, text] : {std::pair{8.0, "; 8 is too many."},
                                    {7.5, "; 7.5 is too many."},
                                    {7.0000001, "; 7.0000001 is too many."}})
    {
        std::string problem;
        EXPECT_FALSE(PlayFrames(CPageMap(), 0, 0, fps, &problem));
        EXPECT_TRUE(problem.ends_with(text)) << problem;
    }
}

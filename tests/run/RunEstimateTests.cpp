#include "run/RunEstimate.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
// A page's burn with prompt answers, as the protocol has it: the erase frame
// (3 bytes) and the write frame (1027 bytes) at 1200 baud, 10 bits a byte,
// and two reply waits of 1000 ms; at a speed-up the line and the waits go
// that many times faster, a wait no shorter than 50 ms.
double PageSeconds(std::uint32_t speedUp)
{
    return (3.0 + 1027.0) * 10.0 / 1200.0 / speedUp + 2 * std::max(1.0 / speedUp, 0.05);
}

struct CSummaryCase
{
    const char* name;
    std::int32_t first;
    std::vector<CPageSource> sources;
    std::uint32_t speedUp;
    const char* text;
};
} // namespace

TEST(RunEstimate, TheLineTimeIsEachPagesBurnOneAfterTheOther)
{
    for (const std::uint32_t speedUp : {1u, 20u, 1000u})
    {
        const CLineTiming timing = *CLineTiming::SpedUp(speedUp);
        for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(8)})
        {
            SCOPED_TRACE(std::to_string(speedUp) + "x, " + std::to_string(count) + " pages");
            const double seconds =
                std::chrono::duration<double>(BurnLineTime(count, timing)).count();
            // To the millisecond: the character time is counted in whole nanoseconds.
            EXPECT_NEAR(seconds, double(count) * PageSeconds(speedUp), 1e-3);
        }
    }
}

TEST(RunEstimate, TheSummarySaysWhatGoesWhereAndHowLongItTakes)
{
    const CSummaryCase cases[] = {
        {"eight frames of one file", 10,
         std::vector<CPageSource>(8, CPageSource("walk.gif", 0, 100)), 1,
         "8 frames of walk.gif into pages 10-17, about 1 min 25 s."},
        {"one picture", 511, {CPageSource("logo.png")}, 1, "logo.png into page 511, about 11 s."},
        {"a picture a file",
         4,
         {CPageSource("a.png"), CPageSource("b.png"), CPageSource("c.png")},
         1,
         "3 pictures into pages 4-6, about 32 s."},
        {"frames of two files",
         0,
         {CPageSource("spin.gif", 0, 50), CPageSource("spin.gif", 1, 50), CPageSource("end.png")},
         1,
         "3 pictures from 2 files into pages 0-2, about 32 s."},
        {"the canvas", 7, {CPageSource()}, 1, "1 picture into page 7, about 11 s."},
        {"a name with a control character",
         3,
         {CPageSource("a\x1b[2J.png")},
         1,
         "a\\x1B[2J.png into page 3, about 11 s."},
        {"a line run faster", 100, std::vector<CPageSource>(40, CPageSource("f.bmp")), 20,
         "40 frames of f.bmp into pages 100-139, about 21 s."},
        {"over an hour", 0, std::vector<CPageSource>(400, CPageSource("film.gif", 0, 40)), 1,
         "400 frames of film.gif into pages 0-399, about 1 h 10 min 33 s."},
    };
    for (const CSummaryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<CSourcedPicture> pictures;
        for (const CPageSource& source : c.sources)
        {
            pictures.push_back({{}, source});
        }
        std::string problem;
        const std::optional<CRunPlan> plan = CRunPlan::Consecutive(c.first, pictures, &problem);
        ASSERT_TRUE(plan) << problem;
        EXPECT_EQ(BurnSummaryText(*plan, *CLineTiming::SpedUp(c.speedUp)), c.text);
        // The seconds of the text, from the rule.
        const auto seconds = std::lround(double(c.sources.size()) * PageSeconds(c.speedUp));
        const std::string text = c.text;
        const std::string minutesAndSeconds =
            (seconds >= 3600 ? std::to_string(seconds / 3600) + " h " : std::string()) +
            (seconds >= 60 ? std::to_string(seconds / 60 % 60) + " min " : std::string()) +
            std::to_string(seconds % 60) + " s.";
        EXPECT_TRUE(text.ends_with("about " + minutesAndSeconds)) << minutesAndSeconds;
    }
}

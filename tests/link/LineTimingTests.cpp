/*
 * Pins the arithmetic of the line's timing without opening a port: the default pace, a pace
 * divided by a speed-up, and the speed-up read from the environment. The expected values are
 * written out as numbers, so a changed constant fails here first.
 */
#include "protocol/CLineTiming.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using ModuleProtocol::kClear;
using ModuleProtocol::kDisplay;
using ModuleProtocol::kErase;
using ModuleProtocol::kProbe;
using ModuleProtocol::kWrite;

// The module's pace: 1200 baud with ten bits a character, and the waits of
// its commands.
TEST(LineTiming, TheModulesPaceIsTheDefault)
{
    const CLineTiming timing;
    EXPECT_TRUE(timing.IsModulePace());
    EXPECT_EQ(timing.CharTime(), 8'333'333ns);
    EXPECT_EQ(timing.LineTime(1027), 1027 * 8'333'333ns);
    EXPECT_EQ(timing.ReplyWait(kProbe), 100ms);
    EXPECT_EQ(timing.ReplyWait(kDisplay), 100ms);
    EXPECT_EQ(timing.ReplyWait(kClear), 100ms);
    EXPECT_EQ(timing.ReplyWait(kErase), 1000ms);
    EXPECT_EQ(timing.ReplyWait(kWrite), 1000ms);
    EXPECT_EQ(timing.ConnectSettle(), 10ms);
    EXPECT_EQ(timing.CloseSettle(), 200ms);
    // 3 + 1027 characters and the two waits of 1000 ms.
    EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(timing.PageBurnTime()), 10583ms);
}

TEST(LineTiming, ASpeedUpDividesTheTimesButNotTheBounds)
{
    const CLineTiming timing = CLineTiming::SpedUp(20).value();
    EXPECT_FALSE(timing.IsModulePace());
    // Whole nanoseconds, rounded down: 8,333,333 / 20 gives 416,666.
    EXPECT_EQ(timing.CharTime(), 8'333'333ns / 20);
    EXPECT_EQ(timing.ReplyWait(kErase), 50ms);
    EXPECT_EQ(timing.ReplyWait(kWrite), 50ms);
    // 100 ms / 20 would be 5 ms, so the lower bound takes over; the 1000 ms waits come to 50 ms.
    EXPECT_EQ(timing.ReplyWait(kProbe), CLineTiming::kShortestReplyWait) << "not 5 ms";
    EXPECT_EQ(timing.CloseSettle(), 10ms);
    EXPECT_EQ(timing.Scaled(300ms), 15ms);
    // 10 ms a byte plus 10 ms makes 40 ms for 3 bytes; 1027 bytes would make 10,280 ms and stop at
    // 1000 ms.
    EXPECT_EQ(CLineTiming::WriteTimeout(3), 40ms);
    EXPECT_EQ(CLineTiming::WriteTimeout(1027), 1000ms);
    EXPECT_EQ(CLineTiming::kReadTimeout, 20ms);
}

TEST(LineTiming, TakesASpeedUpFromTheEnvironmentOnlyWhenItIsOne)
{
    // Text that is refused gives 1, not the nearest valid number: 1001 is not cut to 1000, nor 2x
    // read as 2.
    const struct
    {
        const char* text; // nullptr: unset
        std::uint32_t speedUp;
    } cases[] = {
        {nullptr, 1}, {"20", 20}, {"1", 1}, {"1000", 1000}, {"1001", 1}, {"0", 1},
        {"-5", 1},    {"2x", 1},  {"", 1},  {" 20", 1},     {"4.5", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text != nullptr ? c.text : "unset");
        const CScopedEnvironment variable(CLineTiming::kSpeedUpVariable, c.text);
        // The variable has to be read anew on each call; a value kept from the first row would
        // fail the second.
        EXPECT_EQ(CLineTiming::FromEnvironment().SpeedUp(), c.speedUp);
    }
}
} // namespace

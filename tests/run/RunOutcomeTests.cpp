/*
 * Builds run outcomes by hand and compares the line RunOutcomeText makes of each with the expected
 * words, then checks the two short texts about stopping. The table varies how the run ended, which
 * pages were completed and whether a stop request is to be told. No module or session takes part,
 * so only the wording and the joining of pages into ranges are tested.
 */
#include "run/RunOutcome.h"

#include <gtest/gtest.h>

namespace
{
struct COutcomeCase
{
    const char* name;
    CRunOutcome outcome;
    bool bTellStopRequest;
    const char* text;
};

CRunOutcome Outcome(ERunKind kind, ERunEnd end, std::vector<std::int32_t> planned,
                    std::vector<std::int32_t> complete, bool bMapFailed = false)
{
    CRunOutcome outcome;
    outcome.kind = kind;
    outcome.end = end;
    outcome.planned = std::move(planned);
    outcome.complete = std::move(complete);
    // With nothing complete, lastPage keeps its default; a run that ended on a page that failed
    // has to set it afterwards.
    if (!outcome.complete.empty())
    {
        outcome.lastPage = outcome.complete.back();
    }
    outcome.bMapFailed = bMapFailed;
    return outcome;
}
} // namespace

TEST(RunOutcome, TheLastLineSaysWhatIsCompleteAndWhatEndedTheRun)
{
    // Page 5 was tried in vain, so lastPage must lie beyond the complete list, which ends at 4.
    // The text names page 5 and still counts it among the pages not erased, 5-6.
    CRunOutcome noReply = Outcome(ERunKind::Erase, ERunEnd::NoReply, {4, 5, 6}, {4});
    noReply.lastPage = 5;
    const COutcomeCase cases[] = {
        {"every page", Outcome(ERunKind::Burn, ERunEnd::Finished, {20, 21, 22}, {20, 21, 22}), true,
         "Complete: 20-22."},
        {"the last page failed", Outcome(ERunKind::Burn, ERunEnd::Finished, {20, 21}, {20}), true,
         "Complete: 20; not burned: 21."},
        {"nothing complete", Outcome(ERunKind::Erase, ERunEnd::Finished, {7, 9}, {}), true,
         "Complete: none; not erased: 7, 9."},
        {"a stop request told", Outcome(ERunKind::Burn, ERunEnd::Stopped, {30, 31, 32}, {30}), true,
         "Stopped after page 30. Complete: 30; not burned: 31-32."},
        {"a stop request not told",
         Outcome(ERunKind::Erase, ERunEnd::Stopped, {20, 21, 22}, {20, 21}), false,
         "Complete: 20-21; not erased: 22."},
        {"no reply", noReply, false,
         "Page 5 got no reply; the run stopped after it. Complete: 4; not erased: 5-6."},
        {"the map failed", Outcome(ERunKind::Erase, ERunEnd::MapFailed, {7, 8, 9}, {}, true), true,
         "Complete: none; not erased: 7-9. Stopped: the module map could not record every "
         "page."},
    };
    for (const COutcomeCase& c : cases)
    {
        EXPECT_EQ(RunOutcomeText(c.outcome, c.bTellStopRequest), c.text) << c.name;
    }
    EXPECT_EQ(MapStopText(60), "the module map cannot record page 60; the run stops after it.");
    EXPECT_EQ(StoppingText(22), "Stopping after page 22\u2026");
}

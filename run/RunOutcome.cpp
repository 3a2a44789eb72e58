/*
 * Works out which planned pages are not complete and puts the end of a run into words.
 * RunOutcomeText puts the reason for an early end first, then the complete pages, the remaining
 * ones if there are any, and a map failure last.
 */
#include "run/RunOutcome.h"

#include "modulemap/PageRecordText.h"

#include <algorithm>

std::vector<std::int32_t> CRunOutcome::NotDone() const
{
    std::vector<std::int32_t> notDone;
    // Keeps the plan's order: planned 5, 3, 4 with 3 complete gives 5, 4. Pages never tried and
    // pages tried in vain are both kept.
    std::ranges::copy_if(planned, std::back_inserter(notDone),
                         [&](std::int32_t page)
                         { return std::ranges::find(complete, page) == complete.end(); });
    return notDone;
}

std::string RunOutcomeText(const CRunOutcome& outcome, bool bTellStopRequest)
{
    std::string text;
    const std::string last = outcome.lastPage ? std::to_string(*outcome.lastPage) : "";
    // Without a last page there is none to name, so the stop goes untold.
    if (outcome.end == ERunEnd::Stopped && bTellStopRequest && outcome.lastPage)
    {
        text = "Stopped after page " + last + ". ";
    }
    else if (outcome.end == ERunEnd::NoReply)
    {
        text = "Page " + last + " got no reply; the run stopped after it. ";
    }
    text += "Complete: " +
            (outcome.complete.empty() ? std::string("none") : PageRangesText(outcome.complete));
    const std::vector<std::int32_t> notDone = outcome.NotDone();
    if (!notDone.empty())
    {
        text += (outcome.kind == ERunKind::Burn ? "; not burned: " : "; not erased: ") +
                PageRangesText(notDone);
    }
    text += ".";
    // Tested apart from end, so this sentence can follow any of the openings above.
    if (outcome.bMapFailed)
    {
        text += " Stopped: the module map could not record every page.";
    }
    return text;
}

std::string StoppingText(std::int32_t page)
{
    // Ended by an ellipsis, in UTF-8.
    return "Stopping after page " + std::to_string(page) + "\xE2\x80\xA6";
}

std::string MapStopText(std::int32_t page)
{
    return "the module map cannot record page " + std::to_string(page) +
           "; the run stops after it.";
}

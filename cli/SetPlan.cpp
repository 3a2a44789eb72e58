/*
 * Works out which pages a sync burns, leaves alone or erases, and how long that takes on the line.
 * PlanSync makes a run of all the set's pictures, lets it drop the pages the map already records,
 * then adds the unlisted pages to erase. RelabelUnchangedPages touches only the source kept in the
 * map's records, never their image or time.
 */
#include "cli/SetPlan.h"

#include "protocol/CLineTiming.h"
#include "run/RunEstimate.h"

#include <algorithm>

std::chrono::milliseconds CSetPlan::LineTime() const
{
    // The module's pace: a plan is for the module, not for a line run faster.
    const CLineTiming timing;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        BurnLineTime(burns.Items().size(), timing) +
        timing.PageEraseTime() * std::int64_t(erases.size()));
}

namespace
{
CRunPlan RunPlanOf(const CSetPages& pages)
{
    std::vector<CRunItem> items;
    for (const CSetPage& page : pages.pages)
    {
        items.push_back({page.page, page.picture});
    }
    // The set's pages are placed in the module, each once.
    std::string problem;
    return *CRunPlan::FromItems(std::move(items), &problem);
}
} // namespace

CSetPlan PlanSync(const CSetPages& pages, const CPageMap& map, bool bEraseUnlisted)
{
    CSetPlan plan{RunPlanOf(pages), {}, {}, 0};
    // Takes the unchanged pages out of plan.burns itself and returns their numbers, so LineTime
    // counts only the burns that remain.
    const std::vector<std::int32_t> unchanged = plan.burns.SkipUnchanged(map);
    plan.unchangedCount = unchanged.size();
    std::vector<bool> claimed(std::size_t(CPageMap::kPageCount), false);
    for (const CSetPage& page : pages.pages)
    {
        claimed[std::size_t(page.page)] = true;
        const bool bUnchanged = std::ranges::find(unchanged, page.page) != unchanged.end();
        plan.steps.push_back(
            {page.page, bUnchanged ? ESetAction::Unchanged : ESetAction::Burn, &page});
    }
    for (std::int32_t page = 0; bEraseUnlisted && page < CPageMap::kPageCount; ++page)
    {
        // Unchanged pages are claimed too, so a page left out of the burns is not erased as
        // unlisted.
        if (!claimed[std::size_t(page)] && map.Page(page).state == PageState::Written)
        {
            plan.erases.push_back(page);
            plan.steps.push_back({page, ESetAction::Erase, nullptr});
        }
    }
    // The erases were appended after the set's pages: 3, 7 and then 5 become 3, 5, 7.
    std::ranges::sort(plan.steps, {}, &CSetStep::page);
    return plan;
}

void RelabelUnchangedPages(const CSetPages& pages, CPageMap& map)
{
    for (const CSetPage& page : pages.pages)
    {
        // A copy, since MarkWritten below changes the map while the old image and time are still
        // needed.
        const CPageRecord record = map.Page(page.page);
        if (record.state == PageState::Written && record.image == page.picture.image &&
            record.source != page.picture.source)
        {
            map.MarkWritten(page.page, record.image, page.picture.source, record.timeMs);
        }
    }
}

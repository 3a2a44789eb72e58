#include "cli/SetPlan.h"

#include "link/CModuleLink.h"

#include <algorithm>

std::chrono::milliseconds CSetPlan::LineTime() const
{
    return CModuleLink::AnsweredBurnTime() * std::int64_t(burnCount) +
           CModuleLink::AnsweredEraseTime() * std::int64_t(eraseCount);
}

CSetPlan PlanSync(const CSetPages& pages, const CPageMap& map, bool bEraseUnlisted)
{
    CSetPlan plan;
    std::vector<bool> claimed(std::size_t(CPageMap::kPageCount), false);
    for (const CSetPage& page : pages.pages)
    {
        claimed[std::size_t(page.page)] = true;
        const CPageRecord& record = map.Page(page.page);
        const bool bUnchanged =
            record.state == PageState::Written && record.image == page.picture.image;
        plan.steps.push_back(
            {page.page, bUnchanged ? ESetAction::Unchanged : ESetAction::Burn, &page});
        ++(bUnchanged ? plan.unchangedCount : plan.burnCount);
    }
    for (std::int32_t page = 0; bEraseUnlisted && page < CPageMap::kPageCount; ++page)
    {
        if (!claimed[std::size_t(page)] && map.Page(page).state == PageState::Written)
        {
            plan.steps.push_back({page, ESetAction::Erase, nullptr});
            ++plan.eraseCount;
        }
    }
    std::ranges::sort(plan.steps, {}, &CSetStep::page);
    return plan;
}

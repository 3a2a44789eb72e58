#pragma once

#include "cli/SetPages.h"
#include "pagemap/CPageMap.h"

#include <chrono>
#include <cstdint>
#include <vector>

// What a sync of a page set does to a module, against its module map.

enum class ESetAction
{
    Unchanged, // the map records the page written with the same bytes
    Burn,      // the page is erased and written
    Erase,     // --erase-unlisted: written in the map, claimed by no entry
};

struct CSetStep
{
    std::int32_t page = 0;
    ESetAction action = ESetAction::Unchanged;
    const CSetPage* pPage = nullptr; // the set's page; none for an erase
};

struct CSetPlan
{
    std::vector<CSetStep> steps; // in page order
    std::size_t burnCount = 0;
    std::size_t eraseCount = 0;
    std::size_t unchangedCount = 0;

    // The time on the line with a module that answers at once.
    std::chrono::milliseconds LineTime() const;
};

// The steps for the set's pages, and with bEraseUnlisted for the pages that
// the map records as written and no entry claims. pages must outlive the plan.
CSetPlan PlanSync(const CSetPages& pages, const CPageMap& map, bool bEraseUnlisted);

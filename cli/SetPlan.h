#pragma once

#include "cli/SetPages.h"
#include "modulemap/CPageMap.h"
#include "run/RunPlan.h"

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
    CRunPlan burns;                   // the set's pages whose bytes the map does not record
    std::vector<std::int32_t> erases; // in page order
    std::vector<CSetStep> steps;      // every page the set or the erases name, in page order
    std::size_t unchangedCount = 0;

    // The time on the line with a module that answers at once.
    std::chrono::milliseconds LineTime() const;
};

// The run of burns for the set's pages (those the map records with the same
// bytes left out), and with bEraseUnlisted the pages that the map records as
// written and no entry claims. pages must outlive the plan.
CSetPlan PlanSync(const CSetPages& pages, const CPageMap& map, bool bEraseUnlisted);

// Gives the map's record of each of the set's pages whose bytes are
// unchanged the page's source and entry, keeping its time: what a sync of
// pages that were renamed or moved between entries records without sending
// anything.
void RelabelUnchangedPages(const CSetPages& pages, CPageMap& map);

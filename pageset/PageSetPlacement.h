#pragma once

#include "pageset/PageSet.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The pages of one entry: first, first + 1, ..., first + count - 1.
struct CEntryPages
{
    std::int32_t first = 0;
    std::int32_t count = 0;

    bool operator==(const CEntryPages&) const = default;
};

// Where the entries' pages go, given how many each has (counts[i] pages for
// set.entries[i]): from its page when given, else from the page after the
// last of the entry before it (0 for the first). No result, and *pProblem
// says why, when an entry would go past page 511 or two entries would share
// a page.
std::optional<std::vector<CEntryPages>> PlacePageSetEntries(const CPageSet& set,
                                                            std::span<const std::int32_t> counts,
                                                            CPageSetProblem* pProblem);

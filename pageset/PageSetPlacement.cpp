/*
 * Lays the entries of a page set out on the module's pages in one pass, in the order of the set. A
 * running next page places the entries that name no page, and a table of owners, one slot a page,
 * finds two entries that want the same page. The first problem ends the pass, so the result holds
 * pages for all the entries passed or is not there.
 */
#include "pageset/PageSetPlacement.h"

#include "protocol/ModuleProtocol.h"

#include <string>

namespace
{
std::string PagesText(std::int64_t first, std::int64_t last)
{
    return first == last ? "page " + std::to_string(first)
                         : "pages " + std::to_string(first) + "-" + std::to_string(last);
}
} // namespace

std::optional<std::vector<CEntryPages>> PlacePageSetEntries(const CPageSet& set,
                                                            std::span<const std::int32_t> counts,
                                                            CPageSetProblem* pProblem)
{
    std::vector<CEntryPages> placed;
    std::vector<std::int32_t> owner(ModuleProtocol::kPageCount, -1); // the entry on each page
    std::int64_t next = 0;
    for (std::size_t i = 0; i < set.entries.size() && i < counts.size(); ++i)
    {
        const CPageSetEntry& entry = set.entries[i];
        const std::int64_t first = entry.page.value_or(std::int32_t(next));
        // In 64 bits, so that a large count cannot overflow before the check below. A count of 0
        // gives last = first - 1: the entry takes no page and next stays at first.
        const std::int64_t last = first + counts[i] - 1;
        const auto fail = [&](std::string reason)
        {
            if (pProblem != nullptr)
            {
                *pProblem = {set.file, entry.line, entry.name, std::move(reason)};
            }
            return std::nullopt;
        };
        // Must come before the loop, which uses the page numbers as indices into owner.
        if (last > ModuleProtocol::kLastPage)
        {
            return fail("its " + std::to_string(counts[i]) + " page" + (counts[i] == 1 ? "" : "s") +
                        " would be " + PagesText(first, last) + ", past page " +
                        std::to_string(ModuleProtocol::kLastPage) + ", the module's last");
        }
        for (std::int64_t page = first; page <= last; ++page)
        {
            const std::int32_t other = owner[std::size_t(page)];
            if (other >= 0)
            {
                const CPageSetEntry& before = set.entries[std::size_t(other)];
                return fail("its " + PagesText(first, last) + " and entry \"" + before.name +
                            "\" (line " + std::to_string(before.line) + ") share page " +
                            std::to_string(page));
            }
            owner[std::size_t(page)] = std::int32_t(i);
        }
        placed.push_back({std::int32_t(first), counts[i]});
        // Follows this entry, not the highest page taken: after 3 pages at 100 and then 1 page at
        // 5, an entry without a page goes to 6.
        next = last + 1;
    }
    return placed;
}

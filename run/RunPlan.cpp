/*
 * Builds, checks and trims the list of pages and pictures that a run burns. Items become a plan
 * through one of two factories, which either return it or set *pProblem and return none. Pages and
 * Burns read the list out in its order, for texts and for the session, while SkipUnchanged and
 * RecordedPages hold it against the module map. Of these, only SkipUnchanged changes the plan.
 */
#include "run/RunPlan.h"

#include "protocol/ModuleProtocol.h"

#include <algorithm>
#include <set>

std::optional<std::string> RangeProblem(std::int32_t first, std::size_t count,
                                        std::string_view units)
{
    // Reckoned in 64 bits so that a large count cannot overflow: 3 pages from 510 end at 512, one
    // past the last. A count of 0 ends at first - 1.
    const std::int64_t last = std::int64_t(first) + std::int64_t(count) - 1;
    if (last <= ModuleProtocol::kLastPage)
    {
        return std::nullopt;
    }
    return std::to_string(count) + " " + std::string(units) + " from page " +
           std::to_string(first) + " would end at page " + std::to_string(last) +
           "; the module's last page is " + std::to_string(ModuleProtocol::kLastPage) + ".";
}

std::optional<CRunPlan> CRunPlan::Consecutive(std::int32_t first,
                                              const std::vector<CSourcedPicture>& pictures,
                                              std::string* pProblem)
{
    // pProblem must point to a string: it is written without a test, and only on failure.
    if (const std::optional<std::string> problem = RangeProblem(first, pictures.size()))
    {
        *pProblem = *problem;
        return std::nullopt;
    }
    std::vector<CRunItem> items;
    for (std::size_t i = 0; i < pictures.size(); ++i)
    {
        // The range check above keeps this sum at or below the module's last page: three pictures
        // from 4 go to 4, 5 and 6.
        items.push_back({first + std::int32_t(i), pictures[i]});
    }
    return CRunPlan(std::move(items));
}

std::optional<CRunPlan> CRunPlan::FromItems(std::vector<CRunItem> items, std::string* pProblem)
{
    std::set<std::int32_t> pages;
    for (const CRunItem& item : items)
    {
        // The first bad item ends the check, so the problem names one page even if several are
        // wrong.
        if (!ModuleProtocol::IsValidPage(item.page))
        {
            *pProblem = "page " + std::to_string(item.page) + " is outside the module's pages 0-" +
                        std::to_string(ModuleProtocol::kLastPage) + ".";
            return std::nullopt;
        }
        // insert gives false in second when the page is already in the set.
        if (!pages.insert(item.page).second)
        {
            *pProblem = "page " + std::to_string(item.page) + " is planned twice.";
            return std::nullopt;
        }
    }
    return CRunPlan(std::move(items));
}

std::vector<std::int32_t> CRunPlan::Pages() const
{
    std::vector<std::int32_t> pages;
    for (const CRunItem& item : m_items)
    {
        pages.push_back(item.page);
    }
    return pages;
}

std::vector<CPageBurn> CRunPlan::Burns() const
{
    std::vector<CPageBurn> burns;
    for (const CRunItem& item : m_items)
    {
        burns.push_back({item.page, item.picture.image});
    }
    return burns;
}

std::vector<std::int32_t> CRunPlan::SkipUnchanged(const CPageMap& map)
{
    std::vector<std::int32_t> skipped;
    // The predicate also collects: it runs once for each item, and holds skipped by reference, so
    // copies of it made inside the algorithm fill the same list.
    std::erase_if(m_items,
                  [&](const CRunItem& item)
                  {
                      const CPageRecord& record = map.Page(item.page);
                      // Both parts must hold. A page in another state stays in the plan even if
                      // its recorded bytes match, as the record does not then say that the module
                      // holds them.
                      const bool bUnchanged =
                          record.state == PageState::Written && record.image == item.picture.image;
                      if (bUnchanged)
                      {
                          skipped.push_back(item.page);
                      }
                      return bUnchanged;
                  });
    return skipped;
}

std::vector<std::int32_t> CRunPlan::RecordedPages(const CPageMap& map) const
{
    std::vector<std::int32_t> recorded;
    for (const CRunItem& item : m_items)
    {
        // The state alone counts, not the bytes, so a call made before SkipUnchanged also lists
        // pages that already hold the planned picture.
        if (map.Page(item.page).state == PageState::Written)
        {
            recorded.push_back(item.page);
        }
    }
    return recorded;
}

#pragma once

#include "modulemap/CPageMap.h"
#include "session/CModuleSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One page of a run of burns: the page and its picture, with where the
// picture came from (file, frame; what names the page for whoever declared
// it), which the module map records once the module acknowledged the page.
struct CRunItem
{
    std::int32_t page = 0;
    CSourcedPicture picture;
};

// Why count pages from first do not fit in the module: "3 pages from page 510
// would end at page 512; the module's last page is 511."; none when they fit.
// units names what is counted, where the count is of something else that
// becomes one page each ("3 frames from page 510 ...").
std::optional<std::string> RangeProblem(std::int32_t first, std::size_t count,
                                        std::string_view units = "pages");

// What a run of burns will do: its pages in the order they are burned.
class CRunPlan
{
public:
    // The pictures into first, first + 1, ...; none, with *pProblem set
    // (RangeProblem), when they would go past the module's last page.
    static std::optional<CRunPlan> Consecutive(std::int32_t first,
                                               const std::vector<CSourcedPicture>& pictures,
                                               std::string* pProblem);
    // The items as they are given, as a page set declares them: none, with
    // *pProblem set, when a page is outside 0-511 or comes twice.
    static std::optional<CRunPlan> FromItems(std::vector<CRunItem> items, std::string* pProblem);

    const std::vector<CRunItem>& Items() const { return m_items; }
    bool IsEmpty() const { return m_items.empty(); }
    std::vector<std::int32_t> Pages() const;
    std::vector<CPageBurn> Burns() const;

    // Leaves out the pages that the map records as written with these very
    // bytes; returns them, in the plan's order.
    std::vector<std::int32_t> SkipUnchanged(const CPageMap& map);
    // The plan's pages that the map records as holding a picture, which a
    // burn would replace.
    std::vector<std::int32_t> RecordedPages(const CPageMap& map) const;

private:
    explicit CRunPlan(std::vector<CRunItem> items) : m_items(std::move(items)) {}

    std::vector<CRunItem> m_items;
};

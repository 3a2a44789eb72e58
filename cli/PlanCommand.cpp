// glyphora-cli plan: what a sync of a page set would do, page by page, and
// the time it would take on the line.

#include "cli/CliCommands.h"
#include "cli/ModuleMapAccess.h"
#include "cli/SetPlan.h"
#include "run/DurationText.h"
#include "util/PrintableName.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Unchanged leaves the switch for the return below it, so the function returns a text on every
// path.
const char* ActionText(ESetAction action)
{
    switch (action)
    {
    case ESetAction::Burn:
        return "to burn";
    case ESetAction::Erase:
        return "to erase";
    case ESetAction::Unchanged:
        break;
    }
    return "unchanged";
}

// Goes through the steps twice: first to find the column widths, then to print. A step whose pPage
// is null has no page in the set behind it and shows "-" for both entry and source.
void PrintPlan(const CSetPages& pages, const CSetPlan& plan)
{
    std::size_t entryWidth = std::string_view("entry").size();
    std::size_t sourceWidth = std::string_view("source").size();
    for (const CSetStep& step : plan.steps)
    {
        if (step.pPage != nullptr)
        {
            entryWidth = std::max(entryWidth, pages.set.entries[step.pPage->entry].name.size());
            // Measured on the text PrintableName returns, as that is what gets printed; the raw
            // source text could have another length and shift the columns.
            sourceWidth =
                std::max(sourceWidth, PrintableName(pages.SourceText(*step.pPage)).size());
        }
    }
    std::printf("page  %-*s  %-*s  sync\n", int(entryWidth), "entry", int(sourceWidth), "source");
    for (const CSetStep& step : plan.steps)
    {
        const std::string entry =
            step.pPage != nullptr ? pages.set.entries[step.pPage->entry].name : "-";
        const std::string source =
            step.pPage != nullptr ? PrintableName(pages.SourceText(*step.pPage)) : "-";
        std::printf("%4d  %-*s  %-*s  %s\n", int(step.page), int(entryWidth), entry.c_str(),
                    int(sourceWidth), source.c_str(), ActionText(step.action));
    }
    // The closing line is built in pieces. One burn, 12 unchanged and 2 erases give "1 page to
    // burn, 12 unchanged, 2 to erase: about", then the time and "on the line."; the erase part is
    // left out when there are none.
    const std::size_t burnCount = plan.burns.Items().size();
    std::string total = std::to_string(burnCount) +
                        (burnCount == 1 ? " page to burn, " : " pages to burn, ") +
                        std::to_string(plan.unchangedCount) + " unchanged";
    if (!plan.erases.empty())
    {
        total += ", " + std::to_string(plan.erases.size()) + " to erase";
    }
    // The sum is taken before the comparison, so "nothing to send" needs both no burns and no
    // erases.
    total += burnCount + plan.erases.size() == 0
                 ? ": nothing to send."
                 : ": about " + DurationText(plan.LineTime()) + " on the line.";
    std::printf("%s\n", total.c_str());
}
} // namespace

// An empty file name stands for "not given yet", so a second operand is refused in the loop and an
// empty one is refused after it.
int RunPlan(std::span<const std::string_view> args)
{
    std::string_view file;
    bool bEraseUnlisted = false;
    for (const std::string_view arg : args)
    {
        if (arg == "--erase-unlisted" && !bEraseUnlisted)
        {
            bEraseUnlisted = true;
        }
        else if (!arg.starts_with('-') && file.empty())
        {
            file = arg;
        }
        else
        {
            return kExitUsage;
        }
    }
    if (file.empty())
    {
        return kExitUsage;
    }
    const std::optional<CSetPages> pages = ReadSetPages(file);
    if (!pages)
    {
        return kExitFailed;
    }
    // The module's name comes from the page set, not from the command line, so a store that cannot
    // be had is a failure here and not a usage error. Without a store no map is loaded, and both
    // cases meet in the one check below.
    const std::optional<CPageMapStore> store = ModuleMapStoreFor(pages->set.module);
    const std::optional<CPageMap> map = store ? LoadModuleMap(*store) : std::nullopt;
    if (!map)
    {
        return kExitFailed;
    }
    PrintPlan(*pages, PlanSync(*pages, *map, bEraseUnlisted));
    std::fflush(stdout);
    return kExitOk;
}

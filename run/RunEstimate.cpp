/*
 * Tells a plan of burns in one line: the number of items and of distinct source files choose the
 * wording, then the pages and the estimated time follow. The estimate is the time of one page
 * multiplied by the count, with nothing added between pages.
 */
#include "run/RunEstimate.h"

#include "modulemap/PageRecordText.h"
#include "run/DurationText.h"
#include "util/PrintableName.h"

#include <algorithm>
#include <chrono>

CLineTiming::Duration BurnLineTime(std::size_t count, const CLineTiming& timing)
{
    return timing.PageBurnTime() * std::int64_t(count);
}

std::string BurnSummaryText(const CRunPlan& plan, const CLineTiming& timing)
{
    // The files in the order of their first pictures.
    std::vector<std::string> files;
    for (const CRunItem& item : plan.Items())
    {
        // An empty file name takes an entry too, so files is never empty once the plan has an item
        // and front() below is valid.
        if (std::ranges::find(files, item.picture.source.fileName) == files.end())
        {
            files.push_back(item.picture.source.fileName);
        }
    }
    const std::size_t count = plan.Items().size();
    std::string what;
    if (count == 0)
    {
        return "No pages to burn.";
    }
    if (count == 1 && !files.front().empty())
    {
        what = PrintableName(files.front());
    }
    else if (count == 1)
    {
        what = "1 picture";
    }
    else if (files.size() == 1)
    {
        what = std::to_string(count) + " frames of " + PrintableName(files.front());
    }
    else
    {
        what = std::to_string(count) + " pictures";
        // Left out when each picture has its own file: 3 pictures of 3 files get no addition, 5 of
        // 2 do.
        if (files.size() != count)
        {
            what += " from " + std::to_string(files.size()) + " files";
        }
    }
    return what + (count == 1 ? " into page " : " into pages ") + PageRangesText(plan.Pages()) +
           ", about " + DurationText(BurnLineTime(count, timing)) + ".";
}

/*
 * Puts the parts of a page record into words for listing. The functions share no state, and those
 * that describe a record give an empty text when its state has nothing to show. Names pass through
 * PrintableName before they reach the text.
 */
#include "modulemap/PageRecordText.h"

#include "modulemap/MapSystem.h"
#include "util/PrintableName.h"

#include <algorithm>
#include <ctime>
#include <set>

const char* PageStateName(PageState state)
{
    // Without a default label, compilers can warn when a new state is not handled here.
    switch (state)
    {
    case PageState::Erased:
        return "erased";
    case PageState::Written:
        return "written";
    case PageState::Unknown:
        break;
    }
    return "unknown";
}

std::string PageSourceText(const CPageRecord& record)
{
    if (record.state != PageState::Written)
    {
        return {};
    }
    const CPageSource& source = record.source;
    // A name's control characters would move the cursor or recolour the
    // terminal that lists it, or break its line.
    std::string text = source.fileName.empty() ? "canvas" : PrintableName(source.fileName);
    // Tests whether a frame is present, not its value, so frame 0 is shown too.
    if (source.frame)
    {
        text += ", frame " + std::to_string(*source.frame);
    }
    if (source.delayMs)
    {
        text += ", " + std::to_string(*source.delayMs) + " ms";
    }
    return text;
}

std::string PageEntryText(const CPageRecord& record)
{
    return record.state == PageState::Written ? PrintableName(record.source.entry) : std::string();
}

std::string PageTimeText(const CPageRecord& record)
{
    if (record.state == PageState::Unknown)
    {
        return {};
    }
    // Division toward minus infinity, so that a time before 1970 keeps its second.
    std::int64_t seconds = record.timeMs / 1000;
    // Division in C++ cuts toward zero: -1 ms gives 0 seconds with remainder -1, and is corrected
    // to second -1. For -1000 ms the remainder is 0 and -1 already stands.
    if (record.timeMs % 1000 < 0)
    {
        --seconds;
    }
    const auto time = std::time_t(seconds);
    std::tm local{};
    if (!LocalTimeOf(time, local))
    {
        return "?";
    }
    char text[40] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string PageRangesText(const std::vector<std::int32_t>& pages)
{
    // The set sorts the pages and drops duplicates, both of which the search for runs needs: 105,
    // 101, 100, 101 becomes 100, 101, 105 and gives "100-101, 105".
    const std::set<std::int32_t> sorted(pages.begin(), pages.end());
    std::string text;
    for (auto it = sorted.begin(); it != sorted.end();)
    {
        const std::int32_t first = *it;
        std::int32_t last = first;
        // The increment in the condition is the one that moves the outer loop on; when the run
        // ends, it already stands at the first page of the next.
        while (++it != sorted.end() && *it == last + 1)
        {
            last = *it;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(first);
        if (last != first)
        {
            text += "-" + std::to_string(last);
        }
    }
    return text;
}

/*
 * Puts a page record's state, source and time into words. The state decides first whether there is
 * a source or a time to tell; where there is none, the text is empty.
 */
#include "pagemap/PageRecordText.h"

#include <ctime>

const char* PageStateName(PageState state)
{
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
    // The source is not looked at for an erased page, whatever the record holds there.
    if (record.state != PageState::Written)
    {
        return {};
    }
    const CPageSource& source = record.source;
    std::string text = source.fileName.empty() ? "canvas" : source.fileName;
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

std::string PageTimeText(const CPageRecord& record)
{
    if (record.state == PageState::Unknown)
    {
        return {};
    }
    // Division toward minus infinity, so that a time before 1970 keeps its second.
    std::int64_t seconds = record.timeMs / 1000;
    // For -1500 ms the division gives -1 and the remainder -500, so the second becomes -2.
    if (record.timeMs % 1000 < 0)
    {
        --seconds;
    }
    const auto time = std::time_t(seconds);
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr)
    {
        return "?";
    }
    // A four-digit year needs 19 characters and the terminator.
    char text[40] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

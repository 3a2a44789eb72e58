/*
 * Checks an entry's name and derives the header's identifiers from it. The derived names all build
 * on FirstPageName, so a change to its prefix reaches the count and the delays too.
 */
#include "pageset/EntryNames.h"

#include <cctype>

std::string CheckEntryName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxEntryNameLength)
    {
        return "a name is 1 to " + std::to_string(kMaxEntryNameLength) +
               " letters, digits and _, not " + std::to_string(name.size()) + " characters";
    }
    for (const char c : name)
    {
        // isalnum follows the locale and may accept bytes from 0x80 up as letters, so these are
        // ruled out first.
        const bool bAscii = static_cast<unsigned char>(c) < 0x80;
        if (!bAscii || (!std::isalnum(static_cast<unsigned char>(c)) && c != '_'))
        {
            return "a name is letters (a-z, A-Z), digits and _ only, for the firmware's "
                   "identifiers";
        }
    }
    return {};
}

std::string CapitalName(std::string_view name)
{
    std::string capitals(name);
    for (char& c : capitals)
    {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return capitals;
}

std::string FirstPageName(std::string_view name)
{
    return "PAGE_" + CapitalName(name);
}

std::string PageCountName(std::string_view name)
{
    return FirstPageName(name) + "_COUNT";
}

std::string DelaysName(std::string_view name)
{
    return FirstPageName(name) + "_DELAYS_MS";
}

std::vector<std::string> HeaderNamesOf(std::string_view name)
{
    // Different entries can share one of these: "walk" and "walk_count" both give PAGE_WALK_COUNT.
    return {FirstPageName(name), PageCountName(name), DelaysName(name)};
}

#pragma once

#include "modulemap/CPageMap.h"
#include "pageset/PageSet.h"
#include "pageset/PageSetPlacement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A page set as plan, sync and header take it: the set, where its entries
// go, and every page's picture.

struct CSetPage
{
    std::int32_t page = 0;
    std::size_t entry = 0;   // in set.entries
    std::size_t source = 0;  // in the entry's sources
    CSourcedPicture picture; // its source names the file, the frame and the entry
};

struct CSetPages
{
    CPageSet set;
    std::vector<CEntryPages> placed; // set.entries[i]'s pages
    std::vector<CSetPage> pages;     // in page order

    // The page's source as the set names it, with its frame when one was
    // asked for or it came from an animation: "art/spin.gif, frame 2".
    std::string SourceText(const CSetPage& page) const;
};

// Reads the set in the file, imports the pictures of every entry with its
// options (as burn does) and places the entries. No result when the set is
// refused, a picture cannot be imported or the entries do not fit; the
// problem is on standard error then, as "glyphora-cli: FILE:LINE: entry
// "NAME": reason".
std::optional<CSetPages> ReadSetPages(std::string_view file);

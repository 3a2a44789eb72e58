#pragma once

#include "modulemap/CPageMap.h"

#include <string>
#include <vector>

// A page record in words, as `glyphora-cli pages` lists it and the Pages tab
// shows it.

// "unknown", "erased" or "written".
const char* PageStateName(PageState state);

// Where a written page came from: "walk.gif", "walk.gif, frame 3",
// "walk.gif, frame 3, 120 ms"; "canvas" for the editor's canvas; empty for a
// page that is not written.
std::string PageSourceText(const CPageRecord& record);

// Pages as ranges, in ascending order: "100-103, 105".
std::string PageRangesText(const std::vector<std::int32_t>& pages);

// The name of the page set's entry that placed a written page, as
// PrintableName shows it; empty when none did.
std::string PageEntryText(const CPageRecord& record);

// The record's time in local time, "2024-05-01 12:34:56"; empty when unknown.
std::string PageTimeText(const CPageRecord& record);

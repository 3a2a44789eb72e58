#pragma once

#include "pagemap/CPageMap.h"

#include <string>

// A page record in words, as `glyphora-cli pages` lists it and the Pages tab
// shows it.

// "unknown", "erased" or "written".
const char* PageStateName(PageState state);

// Where a written page came from: "walk.gif", "walk.gif, frame 3",
// "walk.gif, frame 3, 120 ms"; "canvas" for the editor's canvas; empty for a
// page that is not written.
std::string PageSourceText(const CPageRecord& record);

// The record's time in local time, "2024-05-01 12:34:56"; empty when unknown.
std::string PageTimeText(const CPageRecord& record);

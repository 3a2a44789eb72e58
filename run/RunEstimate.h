#pragma once

#include "protocol/CLineTiming.h"
#include "run/RunPlan.h"

#include <cstddef>
#include <string>

// What a run of burns will do and how long it will take, told before it
// starts, the same for the command-line tool and the window.

// The time on the line of count pages burned with a module that answers at
// once: each page as the session burns it (CLineTiming::PageBurnTime: its
// erase frame and reply wait, its write frame and reply wait), one after the
// other.
CLineTiming::Duration BurnLineTime(std::size_t count, const CLineTiming& timing);

// The plan and its time in a line: "8 frames of walk.gif into pages 10-17,
// about 1 min 25 s.", "3 pictures into pages 4-6, ...", "5 pictures from 2
// files into pages ...", "logo.png into page 10, about 11 s."; the names as
// PrintableName shows them.
std::string BurnSummaryText(const CRunPlan& plan, const CLineTiming& timing);

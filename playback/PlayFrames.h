#pragma once

#include "modulemap/CPageMap.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One frame of a run of pages shown one after the other: the page to show
// and how long it stays before the next frame begins.
struct CPlayFrame
{
    std::int32_t page = 0;
    std::chrono::microseconds duration{0};

    bool operator==(const CPlayFrame&) const = default;
};

// A Display takes at least 125 ms (its reply wait), so the module shows at
// most 7 frames a second: no frame may be shorter than 1/7 s.
constexpr double kMaxFramesPerSecond = 7.0;
constexpr double kDefaultFramesPerSecond = 5.0;

// The frames of the pages first to last (0-511, first <= last), in order:
// each lasting 1/fps s when fps is given, else its page's recorded frame
// delay, or 1/5 s for a page without one. No result, and *pProblem says why
// for the user, when fps is not above 0 or above 7, or a recorded delay is
// shorter than 1/7 s.
std::optional<std::vector<CPlayFrame>> PlayFrames(const CPageMap& map, std::int32_t first,
                                                  std::int32_t last, std::optional<double> fps,
                                                  std::string* pProblem = nullptr);

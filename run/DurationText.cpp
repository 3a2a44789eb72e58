/*
 * Words a duration from one whole count of seconds, leaving out the hours and minutes that would
 * only be leading zeros.
 */
#include "run/DurationText.h"

#include <algorithm>
#include <cstdint>

std::string DurationText(std::chrono::steady_clock::duration duration)
{
    // Half a second is added before the cast cuts, so 59.5 s reads "1 min 0 s".
    const auto seconds = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(
                                                       duration + std::chrono::milliseconds(500))
                                                       .count());
    if (seconds < 60)
    {
        return std::to_string(seconds) + " s";
    }
    // The % 60 takes whole hours out: 5103 s gives 25 min 3 s here.
    const std::string minutes =
        std::to_string(seconds / 60 % 60) + " min " + std::to_string(seconds % 60) + " s";
    return seconds < 3600 ? minutes : std::to_string(seconds / 3600) + " h " + minutes;
}

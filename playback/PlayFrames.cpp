#include "playback/PlayFrames.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace
{
std::chrono::microseconds FrameOf(double framesPerSecond)
{
    return std::chrono::microseconds(std::llround(1e6 / framesPerSecond));
}

// The shortest text that reads back as fps: 7.5, 8, 7.0000001.
std::string FpsText(double fps)
{
    char text[32] = {};
    const std::to_chars_result result = std::to_chars(std::begin(text), std::end(text), fps);
    return std::string(text, result.ptr);
}
} // namespace

std::optional<std::vector<CPlayFrame>> PlayFrames(const CPageMap& map, std::int32_t first,
                                                  std::int32_t last, std::optional<double> fps,
                                                  std::string* pProblem)
{
    const std::chrono::microseconds shortest = FrameOf(kMaxFramesPerSecond);
    if (fps && !(*fps > 0 && *fps <= kMaxFramesPerSecond))
    {
        if (pProblem != nullptr)
        {
            *pProblem = *fps > kMaxFramesPerSecond
                            ? "The module shows at most 7 frames a second (a Display takes "
                              "125 ms at least); " +
                                  FpsText(*fps) + " is too many."
                            : "The frames a second must be above 0.";
        }
        return std::nullopt;
    }
    std::vector<CPlayFrame> frames;
    for (std::int32_t page = first; page <= last; ++page)
    {
        const std::optional<std::uint32_t> recorded = map.Page(page).source.delayMs;
        std::chrono::microseconds duration = FrameOf(fps.value_or(kDefaultFramesPerSecond));
        if (!fps && recorded)
        {
            duration = std::chrono::milliseconds(*recorded);
            if (duration < shortest)
            {
                if (pProblem != nullptr)
                {
                    *pProblem = "Page " + std::to_string(page) + " has a frame delay of " +
                                std::to_string(*recorded) +
                                " ms, and the module shows at most 7 frames a second (143 ms "
                                "a frame); give --fps 7 or fewer.";
                }
                return std::nullopt;
            }
        }
        frames.push_back({page, duration});
    }
    return frames;
}

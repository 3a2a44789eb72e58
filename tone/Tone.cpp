/*
 * Turns brightness and contrast into a 256-entry table and maps the page's levels through it, so
 * the tangent is computed once a page, not once a pixel.
 */
#include "tone/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::array<std::uint8_t, 256> ToneCurve(std::int32_t brightness, std::int32_t contrast)
{
    const double slope =
        std::max(0.0, std::tan(std::numbers::pi * (double(contrast) / 100.0 + 1.0) / 4.0));
    // At contrast 0 the slope is 1, so brightness 20 adds 0.2 and level 100 becomes 151.
    const double intercept =
        double(brightness) / 100.0 + (double(100 - brightness) / 200.0) * (1.0 - slope);
    std::array<std::uint8_t, 256> curve{};
    for (std::size_t v = 0; v < curve.size(); ++v)
    {
        const double scaled = std::clamp(slope * (double(v) / 255.0) + intercept, 0.0, 1.0);
        curve[v] = std::uint8_t(std::floor(255.0 * scaled + 0.5));
    }
    return curve;
}

void AdjustBrightnessContrast(PageGrey& page, std::int32_t brightness, std::int32_t contrast)
{
    if (brightness == 0 && contrast == 0)
    {
        return;
    }
    const std::array<std::uint8_t, 256> curve = ToneCurve(brightness, contrast);
    for (std::uint8_t& level : page)
    {
        level = curve[level];
    }
}

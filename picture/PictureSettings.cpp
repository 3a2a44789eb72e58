/*
 * Keeps the tables that pair the picture settings' enumerators with a plain key and a display
 * text, and picks the threshold in force. The accessors return views of these constant arrays, not
 * copies, so the spans stay valid for the whole run. Whoever walks a span meets the entries in the
 * order written here.
 */
#include "picture/PictureSettings.h"

namespace
{
constexpr CNamedValue<EFit> kFitNames[] = {
    {EFit::Contain, "contain", "Contain"},
    {EFit::Cover, "cover", "Cover"},
    {EFit::Stretch, "stretch", "Stretch"},
    {EFit::None, "none", "None"},
};
constexpr CNamedValue<EFilter> kFilterNames[] = {
    {EFilter::Smooth, "smooth", "Smooth"},
    {EFilter::Nearest, "nearest", "Nearest"},
};
constexpr CNamedValue<EBackground> kBackgroundNames[] = {
    {EBackground::White, "white", "White"},
    {EBackground::Black, "black", "Black"},
};
// The keys are the angles as bare digits, while the display texts add a degree sign; a key that is
// changed no longer matches text written with the old one.
constexpr CNamedValue<ERotation> kRotationNames[] = {
    {ERotation::None, "0", "0\u00B0"},
    {ERotation::Clockwise90, "90", "90\u00B0"},
    {ERotation::Clockwise180, "180", "180\u00B0"},
    {ERotation::Clockwise270, "270", "270\u00B0"},
};
constexpr CNamedValue<EFlip> kFlipNames[] = {
    {EFlip::None, "none", "None"},
    {EFlip::Horizontal, "h", "Horizontal"},
    {EFlip::Vertical, "v", "Vertical"},
    {EFlip::Both, "hv", "Both"},
};
constexpr CNamedValue<EDither> kDitherNames[] = {
    {EDither::None, "none", "None (threshold)"},
    {EDither::FloydSteinberg, "floyd-steinberg", "Floyd\u2013Steinberg"},
    {EDither::Atkinson, "atkinson", "Atkinson"},
    {EDither::JarvisJudiceNinke, "jarvis-judice-ninke", "Jarvis, Judice & Ninke"},
    {EDither::Stucki, "stucki", "Stucki"},
    {EDither::Burkes, "burkes", "Burkes"},
    {EDither::Sierra, "sierra", "Sierra"},
    {EDither::SierraLite, "sierra-lite", "Sierra Lite"},
    {EDither::Bayer2, "bayer2", "Bayer 2 \u00D7 2"},
    {EDither::Bayer4, "bayer4", "Bayer 4 \u00D7 4"},
    {EDither::Bayer8, "bayer8", "Bayer 8 \u00D7 8"},
};
} // namespace

// A threshold that was set wins, even when it is 0. Only an absent one falls back to a default,
// which depends on whether dithering is on, so changing the dither can change the result while no
// threshold is set.
std::int32_t ThresholdOf(const CPictureSettings& settings)
{
    return settings.threshold.value_or(settings.dither == EDither::None ? kThresholdWithoutDither
                                                                        : kThresholdWithDither);
}

std::span<const CNamedValue<EFit>> FitNames()
{
    return kFitNames;
}
std::span<const CNamedValue<EFilter>> FilterNames()
{
    return kFilterNames;
}
std::span<const CNamedValue<EBackground>> BackgroundNames()
{
    return kBackgroundNames;
}
std::span<const CNamedValue<ERotation>> RotationNames()
{
    return kRotationNames;
}
std::span<const CNamedValue<EFlip>> FlipNames()
{
    return kFlipNames;
}
std::span<const CNamedValue<EDither>> DitherNames()
{
    return kDitherNames;
}

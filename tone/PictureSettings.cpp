/*
 * Ties each settings value to its stored name, its label and, in some tables, a description, and
 * works out the settings that follow from others. The accessors return spans over constant tables
 * with static storage, so the views stay valid while the program runs. ValueNamed and NameOf take
 * the first match, so a name must be unique within its table but may recur in another, as "none"
 * does for fit, flip and dither.
 */
#include "tone/PictureSettings.h"

#include "protocol/OledPageImage.h"

namespace
{
// ValueNamed compares the second column exactly, case included: after a rename, text written with
// the old name gives no result. The label and the description play no part in that lookup.
constexpr CNamedValue<EFit> kFitNames[] = {
    {EFit::Contain, "contain", "Contain",
     "The whole picture, as large as fits into the page; the rest of the page is the background"},
    {EFit::Cover, "cover", "Cover",
     "The page filled, the picture as small as covers it; what lies outside is cut off"},
    {EFit::Stretch, "stretch", "Stretch",
     "The picture scaled to 128 x 64 exactly, its proportions changed"},
    {EFit::None, "none", "None",
     "The picture at its own size, one pixel a page pixel, placed by the offset"},
};
constexpr CNamedValue<EFilter> kFilterNames[] = {
    {EFilter::Smooth, "smooth", "Smooth",
     "Each page pixel the average of the picture pixels it covers"},
    {EFilter::Nearest, "nearest", "Nearest",
     "Each page pixel the picture pixel nearest its centre: hard edges stay hard"},
};
// Rows without a fourth column get the empty description that CNamedValue sets by default.
constexpr CNamedValue<EBackground> kBackgroundNames[] = {
    {EBackground::White, "white", "White"},
    {EBackground::Black, "black", "Black"},
};
// The names are compared as text, not as numbers, so "90" is found but "090" is not.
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
    {EDither::None, "none", "None (threshold)",
     "Each pixel lit when it is lighter than the threshold: clean for drawings and text"},
    {EDither::FloydSteinberg, "floyd-steinberg", "Floyd\u2013Steinberg",
     "Error diffusion to 4 neighbours: fine detail, the usual choice for photos"},
    {EDither::Atkinson, "atkinson", "Atkinson",
     "Error diffusion of three quarters of the error: more contrast, lighter shadows"},
    {EDither::JarvisJudiceNinke, "jarvis-judice-ninke", "Jarvis, Judice & Ninke",
     "Error diffusion to 12 neighbours: smooth gradients, softer detail"},
    {EDither::Stucki, "stucki", "Stucki",
     "Error diffusion to 12 neighbours, sharper than Jarvis, Judice & Ninke"},
    {EDither::Burkes, "burkes", "Burkes",
     "Error diffusion to 7 neighbours in two rows: quick and even"},
    {EDither::Sierra, "sierra", "Sierra", "Error diffusion to 10 neighbours in three rows"},
    {EDither::SierraLite, "sierra-lite", "Sierra Lite",
     "Error diffusion to 3 neighbours: close to Floyd\u2013Steinberg"},
    {EDither::Bayer2, "bayer2", "Bayer 2 \u00D7 2",
     "An ordered 2 x 2 pattern: coarse, steady dots"},
    {EDither::Bayer4, "bayer4", "Bayer 4 \u00D7 4",
     "An ordered 4 x 4 pattern: steady from frame to frame, good for animations"},
    {EDither::Bayer8, "bayer8", "Bayer 8 \u00D7 8",
     "An ordered 8 x 8 pattern: more grey levels, a visible grid"},
};
} // namespace

// The optional is tested, not its value, so a threshold of 0 counts as set. While it is unset the
// result follows the dither: changing None to Atkinson moves it from 200 to 128.
std::int32_t ThresholdOf(const CPictureSettings& settings)
{
    return settings.threshold.value_or(settings.dither == EDither::None ? kThresholdWithoutDither
                                                                        : kThresholdWithDither);
}

// The span takes its length from the array, so a row added to the table reaches callers with no
// count to update.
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

CPictureSettings DefaultSettingsFor(std::int32_t width, std::int32_t height)
{
    CPictureSettings settings;
    // One differing side is enough: 128 x 32 gets dithering too. The threshold stays unset, so
    // ThresholdOf gives 200 for a page-sized picture and 128 for the others.
    if (width != kPageColumns || height != kPageRows)
    {
        settings.dither = EDither::FloydSteinberg;
    }
    return settings;
}

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// How a decoded picture becomes the module's 128 x 64 page. The steps run in
// this order: composite over the background, rotate (clockwise) and flip,
// place, brightness and contrast, threshold or dithering, invert.

// Placement into 128 x 64.
enum class EFit
{
    Contain, // fit inside, keep the ratio, centre; the rest is background
    Cover,   // fill, keep the ratio, centre; the rest is cropped
    Stretch, // both axes to 128 x 64
    None,    // no scaling, centred, cropped
};

// Resampling where the placed size differs from the picture's.
enum class EFilter
{
    Smooth,  // area averaging where an axis shrinks, linear where it grows
    Nearest, // the nearest pixel (pixel art)
};

enum class EBackground
{
    White,
    Black,
};

enum class ERotation
{
    None,
    Clockwise90,
    Clockwise180,
    Clockwise270,
};

enum class EFlip
{
    None,
    Horizontal, // left and right exchanged
    Vertical,   // top and bottom exchanged
    Both,
};

// Threshold (None) or one of the dithering methods; their kernels and
// matrices are in tone/Dither.cpp.
enum class EDither
{
    None,
    FloydSteinberg,
    Atkinson,
    JarvisJudiceNinke,
    Stucki,
    Burkes,
    Sierra,
    SierraLite,
    Bayer2,
    Bayer4,
    Bayer8,
};

constexpr std::int32_t kToneMinimum = -100; // brightness and contrast range
constexpr std::int32_t kToneMaximum = 100;
constexpr std::int32_t kThresholdWithoutDither = 200;
constexpr std::int32_t kThresholdWithDither = 128;

struct CPictureSettings;
// The window's first settings for a picture of that size: a page-sized
// picture (128 x 64) as it is, with the threshold, so that a 128 x 64 BMP
// gives the page OPEN would; any other with Floyd-Steinberg dithering, so
// that a photo of middle tones does not come out black or white.
CPictureSettings DefaultSettingsFor(std::int32_t width, std::int32_t height);

struct CPictureSettings
{
    EBackground background = EBackground::White;
    ERotation rotation = ERotation::None;
    EFlip flip = EFlip::None;
    EFit fit = EFit::Contain;
    EFilter filter = EFilter::Smooth;
    std::int32_t offsetX = 0; // in module pixels, right and down
    std::int32_t offsetY = 0;
    std::int32_t brightness = 0; // kToneMinimum to kToneMaximum
    std::int32_t contrast = 0;
    std::optional<std::int32_t> threshold; // 0-255; unset: the method's default
    EDither dither = EDither::None;
    bool bSerpentine = false; // error diffusion: every other row right to left
    bool bInvert = false;

    friend bool operator==(const CPictureSettings&, const CPictureSettings&) = default;
};

// The decision level in use: a pixel is lit when its level is above it.
// Without dithering 200 unless set, with a dithering method 128, the middle.
std::int32_t ThresholdOf(const CPictureSettings& settings);

// The name of every value as the command line and the settings store write
// it ("contain", "floyd-steinberg", "90", "hv", ...), with a label for people
// ("Floyd-Steinberg"). Each list holds every value once, in the enum's order.
template <typename TValue> struct CNamedValue
{
    TValue value;
    std::string_view name;
    std::string_view label;
    std::string_view description = {}; // what it does, for a tooltip or a help text
};
std::span<const CNamedValue<EFit>> FitNames();
std::span<const CNamedValue<EFilter>> FilterNames();
std::span<const CNamedValue<EBackground>> BackgroundNames();
std::span<const CNamedValue<ERotation>> RotationNames();
std::span<const CNamedValue<EFlip>> FlipNames();
std::span<const CNamedValue<EDither>> DitherNames();

// The value of that name in the list, or no result.
template <typename TValue>
std::optional<TValue> ValueNamed(std::span<const CNamedValue<TValue>> names, std::string_view name)
{
    for (const CNamedValue<TValue>& named : names)
    {
        if (named.name == name)
        {
            return named.value;
        }
    }
    return std::nullopt;
}

// The name of the value in the list; every value has one.
template <typename TValue>
std::string_view NameOf(std::span<const CNamedValue<TValue>> names, TValue value)
{
    for (const CNamedValue<TValue>& named : names)
    {
        if (named.value == value)
        {
            return named.name;
        }
    }
    return {};
}

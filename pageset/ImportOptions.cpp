/*
 * Reads the import options by one table, kRules, whose rows say how an option is named, whether a
 * value follows, how it is stored and what it must be. Take finds the row for an argument, marks
 * it in m_given, fetches the value and applies it to m_options, so the settings build up over
 * repeated calls. IsImportSwitch consults the same table. The help text at the end is written out
 * separately and has to be kept in step by hand.
 */
#include "pageset/ImportOptions.h"

#include <charconv>
#include <optional>

namespace
{
constexpr std::int32_t kMaxOffset = 100000;

std::optional<std::int32_t> WholeNumber(std::string_view text, std::int32_t minimum,
                                        std::int32_t maximum)
{
    std::int32_t value = 0;
    // from_chars skips no leading space, takes no plus sign and stops at the first character that
    // is no digit. The test of end therefore refuses "12px", and a number too large for 32 bits
    // comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < minimum || value > maximum)
    {
        return std::nullopt;
    }
    return value;
}

template <typename TValue>
bool SetNamed(TValue& target, std::span<const CNamedValue<TValue>> names, std::string_view value)
{
    const std::optional<TValue> named = ValueNamed(names, value);
    // An unknown name leaves the target as it was.
    if (named)
    {
        target = *named;
    }
    return named.has_value();
}

template <typename TValue> std::string NameList(std::span<const CNamedValue<TValue>> names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Three names become "a, b or c", two become "a or b".
        list += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        list += names[i].name;
    }
    return list;
}

std::string RangeText(std::int32_t minimum, std::int32_t maximum)
{
    return "a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum);
}

// One import option: its name, whether a value follows, how the value is
// taken, and what it must be.
struct COptionRule
{
    std::string_view name;
    bool bValue;
    // A plain function pointer, so the lambdas in the table cannot capture anything. False means
    // that the value is refused.
    bool (*apply)(CImportOptions& options, std::string_view value);
    // Take calls this only to word an error. Options without a value return an empty text.
    std::string (*expected)();
};

bool SetOffset(CImportOptions& options, std::string_view value)
{
    // The first comma divides the two numbers. In "1,2,3" the second part is "2,3", which
    // WholeNumber refuses.
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos)
    {
        return false;
    }
    const auto x = WholeNumber(value.substr(0, comma), -kMaxOffset, kMaxOffset);
    const auto y = WholeNumber(value.substr(comma + 1), -kMaxOffset, kMaxOffset);
    // Both numbers are checked before either is stored, so a half-right value moves nothing.
    if (!x || !y)
    {
        return false;
    }
    options.settings.offsetX = *x;
    options.settings.offsetY = *y;
    return true;
}

bool SetTone(std::int32_t& target, std::string_view value)
{
    const auto number = WholeNumber(value, kToneMinimum, kToneMaximum);
    // A refused number keeps the tone that was there.
    target = number.value_or(target);
    return number.has_value();
}

bool SetFrame(CImportOptions& options, std::string_view value)
{
    if (value == "all")
    {
        options.bAllFrames = true;
        return true;
    }
    const auto number = WholeNumber(value, 0, INT32_MAX);
    // A refused number leaves frame at 0, which is also a valid frame, so only the return value
    // tells the two apart.
    options.frame = number.value_or(0);
    return number.has_value();
}

// A row's position is its bit in m_given, and the first row with a matching name wins, so names
// must be unique. The two switches return the value of their own assignment, which is true. The
// flip row turns "none" away before it looks the name up.
const COptionRule kRules[] = {
    {"fit", true,
     [](CImportOptions& o, std::string_view v) { return SetNamed(o.settings.fit, FitNames(), v); },
     [] { return NameList(FitNames()); }},
    {"offset", true, &SetOffset,
     []
     {
         return "X,Y, two whole numbers from -" + std::to_string(kMaxOffset) + " to " +
                std::to_string(kMaxOffset);
     }},
    {"filter", true,
     [](CImportOptions& o, std::string_view v)
     { return SetNamed(o.settings.filter, FilterNames(), v); },
     [] { return NameList(FilterNames()); }},
    {"background", true,
     [](CImportOptions& o, std::string_view v)
     { return SetNamed(o.settings.background, BackgroundNames(), v); },
     [] { return NameList(BackgroundNames()); }},
    {"brightness", true,
     [](CImportOptions& o, std::string_view v) { return SetTone(o.settings.brightness, v); },
     [] { return RangeText(kToneMinimum, kToneMaximum); }},
    {"contrast", true,
     [](CImportOptions& o, std::string_view v) { return SetTone(o.settings.contrast, v); },
     [] { return RangeText(kToneMinimum, kToneMaximum); }},
    {"threshold", true,
     [](CImportOptions& o, std::string_view v)
     {
         // The optional is assigned directly, so a refused value also clears a threshold set
         // before.
         o.settings.threshold = WholeNumber(v, 0, 255);
         return o.settings.threshold.has_value();
     },
     [] { return RangeText(0, 255); }},
    {"dither", true,
     [](CImportOptions& o, std::string_view v)
     { return SetNamed(o.settings.dither, DitherNames(), v); },
     [] { return NameList(DitherNames()); }},
    {"serpentine", false,
     [](CImportOptions& o, std::string_view) { return o.settings.bSerpentine = true; },
     [] { return std::string(); }},
    {"invert", false, [](CImportOptions& o, std::string_view) { return o.settings.bInvert = true; },
     [] { return std::string(); }},
    {"rotate", true,
     [](CImportOptions& o, std::string_view v)
     { return SetNamed(o.settings.rotation, RotationNames(), v); },
     [] { return NameList(RotationNames()); }},
    {"flip", true,
     [](CImportOptions& o, std::string_view v)
     { return v != "none" && SetNamed(o.settings.flip, FlipNames(), v); },
     [] { return std::string("h, v or hv"); }},
    {"frame", true, &SetFrame,
     [] { return std::string("a frame number (0 is the first) or all"); }},
};
// Shifting a 32-bit one by 32 or more places is undefined. The table has 13 rows, which use bits 0
// to 12.
static_assert(std::size(kRules) <= 32, "one bit of m_given for each option");

bool Wrong(std::string* pError, std::string text)
{
    if (pError != nullptr)
    {
        *pError = std::move(text);
    }
    return false;
}
} // namespace

CImportOptionParser::CImportOptionParser(std::string_view namePrefix) : m_strPrefix(namePrefix) {}

CImportOptionParser::ETake CImportOptionParser::Take(std::span<const std::string_view> args,
                                                     std::size_t& i, std::string* pError)
{
    const std::string_view arg = args[i];
    // i must be a valid index, as it is not checked here. An empty prefix lets every argument
    // through, and the name alone then decides.
    if (!arg.starts_with(m_strPrefix))
    {
        return ETake::NotMine;
    }
    for (std::size_t rule = 0; rule < std::size(kRules); ++rule)
    {
        const COptionRule& option = kRules[rule];
        // The whole rest must equal the name, so "--fit=cover" matches no row and ends as NotMine.
        if (arg.substr(m_strPrefix.size()) != option.name)
        {
            continue;
        }
        const std::string name(arg);
        const std::uint32_t bit = std::uint32_t(1) << rule;
        if ((m_given & bit) != 0)
        {
            Wrong(pError, name + " is given twice");
            return ETake::Wrong;
        }
        // The bit is set before the value is looked at, so an option whose value was refused still
        // counts as given.
        m_given |= bit;
        // i is the option itself: with three arguments and i at 2, no value can follow.
        if (option.bValue && i + 1 >= args.size())
        {
            Wrong(pError, name + " needs a value: " + option.expected());
            return ETake::Wrong;
        }
        // i moves on to the value, and the caller's own step then passes it; for a switch i stays.
        // The value is taken whatever it looks like, so "--offset -5,3" works, while "--fit
        // --invert" offers "--invert" to fit.
        const std::string_view value = option.bValue ? args[++i] : std::string_view();
        if (!option.apply(m_options, value))
        {
            Wrong(pError,
                  name + " takes " + option.expected() + ", not \"" + std::string(value) + "\"");
            return ETake::Wrong;
        }
        return ETake::Taken;
    }
    return ETake::NotMine;
}

std::optional<bool> IsImportSwitch(std::string_view name)
{
    for (const COptionRule& option : kRules)
    {
        if (option.name == name)
        {
            // The table records whether a value follows, which is the opposite of being a switch.
            return !option.bValue;
        }
    }
    return std::nullopt;
}

// The adjacent literals join into one string. Names, ranges and defaults are repeated here as
// text, so a changed row or limit needs its change here as well.
const char* const kImportOptionsHelp =
    "  --fit contain|cover|stretch|none\n"
    "                   placement into 128 x 64: fit inside keeping the ratio, centred\n"
    "                   (contain, the default), fill it keeping the ratio and crop the\n"
    "                   middle (cover), both axes (stretch), or no scaling, centred and\n"
    "                   cropped (none); a 128 x 64 picture is never resampled\n"
    "  --offset X,Y     then move it X pixels right and Y down (negative: left, up)\n"
    "  --filter smooth|nearest\n"
    "                   area averaging where the picture shrinks (smooth, the default)\n"
    "                   or the nearest pixel, for pixel art\n"
    "  --background white|black\n"
    "                   what transparent parts and uncovered places become (white)\n"
    "  --brightness N   -100 to 100 (0)\n"
    "  --contrast N     -100 to 100 (0)\n"
    "  --threshold N    0-255: a pixel is lit (white) when its luminance\n"
    "                   0.299 R + 0.587 G + 0.114 B is above N; 200 without dithering\n"
    "                   (as convert), 128 with a method, whose level it moves\n"
    "  --dither NAME    none (threshold, the default), floyd-steinberg, atkinson,\n"
    "                   jarvis-judice-ninke, stucki, burkes, sierra, sierra-lite,\n"
    "                   bayer2, bayer4 or bayer8\n"
    "  --serpentine     error diffusion runs every other row from the right\n"
    "  --invert         exchange lit and dark pixels, last of all\n"
    "  --rotate 0|90|180|270\n"
    "                   turn the picture clockwise first\n"
    "  --flip h|v|hv    then mirror it left to right (h), top to bottom (v), or both\n"
    "  --frame N|all    the frame of an animation or a file of several pictures\n"
    "                   (0, the first, unless given), or every frame as a page each\n";

#pragma once

#include "tone/PictureSettings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The options of the import, as import and burn take them on the command
// line (--fit, --offset, --filter, --background, --brightness, --contrast,
// --threshold, --dither, --serpentine, --invert, --rotate, --flip, --frame)
// and a page set as its keys (the same names without "--"): one table of
// the options, their values and their rules.
struct CImportOptions
{
    CPictureSettings settings;
    std::int32_t frame = 0;  // --frame N, the first frame unless given
    bool bAllFrames = false; // --frame all

    bool operator==(const CImportOptions&) const = default;
};

// Reads import options one at a time from a command's arguments, each name
// after the prefix ("--" on the command line); each option may be given once.
class CImportOptionParser
{
public:
    explicit CImportOptionParser(std::string_view namePrefix = "--");

    enum class ETake
    {
        NotMine, // args[i] is no import option
        Taken,   // taken with its value; i is at its last argument
        Wrong,   // a missing or wrong value, or the option given before
    };

    // Looks at args[i]. On Wrong, *pError (when given) says what is wrong,
    // for example "--brightness takes a whole number from -100 to 100, not
    // \"500\"", the option named as args[i] names it.
    ETake Take(std::span<const std::string_view> args, std::size_t& i,
               std::string* pError = nullptr);

    const CImportOptions& Options() const { return m_options; }

private:
    std::string m_strPrefix;
    CImportOptions m_options;
    std::uint32_t m_given = 0; // a bit for each option taken
};

// Whether the option called name (without "--") is a switch, which takes
// no value; no result for a name that is no import option.
std::optional<bool> IsImportSwitch(std::string_view name);

// The part of the usage text that explains the import options, one option
// a line or two, indented by two spaces.
extern const char* const kImportOptionsHelp;

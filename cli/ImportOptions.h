#pragma once

#include "picture/PictureSettings.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The options of the import, as import (and burn of several pictures) take
// them: --fit, --offset, --filter, --background, --brightness, --contrast,
// --threshold, --dither, --serpentine, --invert, --rotate, --flip, --frame.
struct CImportOptions
{
    CPictureSettings settings;
    std::int32_t frame = 0;  // --frame N, the first frame unless given
    bool bAllFrames = false; // --frame all
};

// Reads import options one at a time from a command's arguments; each option
// may be given once.
class CImportOptionParser
{
public:
    enum class ETake
    {
        NotMine, // args[i] is no import option
        Taken,   // taken with its value; i is at its last argument
        Wrong,   // a missing or wrong value, or the option given before
    };

    // Looks at args[i]. On Wrong, *pError (when given) says what is wrong,
    // for example "--brightness takes a whole number from -100 to 100".
    ETake Take(std::span<const std::string_view> args, std::size_t& i,
               std::string* pError = nullptr);

    const CImportOptions& Options() const { return m_options; }

private:
    CImportOptions m_options;
    std::uint32_t m_given = 0; // a bit for each option taken
};

// The part of the usage text that explains the import options, one option
// a line or two, indented by two spaces.
extern const char* const kImportOptionsHelp;

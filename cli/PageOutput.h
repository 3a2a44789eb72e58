#pragma once

#include "pagefile/PageOutput.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where convert, import, pages export and header write: the output options
// and rules they share.

// -o OUTPUT, --format bin|c|bmp, --layout columns|rows, --lsb-first and
// --c-attributes TEXT, each at most once.
struct COutputArgs
{
    std::string_view output = "-"; // "-" is standard output
    std::optional<EOutputFormat> format;
    bool bOutputGiven = false;
    std::optional<EPageLayout> layout;
    bool bLsbFirst = false;
    std::optional<std::string_view> cAttributes;

    enum class ETake
    {
        NotMine, // args[i] is no output option
        Taken,   // taken with its value; i is at the value
        Wrong,   // a second -o or --format, a missing or unknown value
    };
    // Looks at args[i]; on Taken, i has moved to the option's value. On
    // Wrong, for the options whose value has rules of its own (--layout,
    // --c-attributes), what is wrong is printed on standard error.
    ETake Take(std::span<const std::string_view> args, std::size_t& i);

    bool IsStandardOutput() const { return output == "-"; }
    // --format, else by OUTPUT's extension (.bin, .c or .h, .bmp in any
    // case), else bin; bin on standard output.
    EOutputFormat Format() const;
    // The C array's name, from OUTPUT's file name (page_image on standard output).
    std::string CName() const;
    // The layout and the C arrays' qualifiers as given.
    CCArrayStyle Style() const;
    // Whether the options go together; when not, why is printed on standard
    // error ("--lsb-first goes with --layout rows").
    bool AreConsistent() const;
};

// The output options' part of the usage text.
extern const char* const kOutputOptionsHelp;

// The output's name for messages: its path as given, or "standard output".
std::string OutputName(const COutputArgs& args);

// Whether the output may go where args say; false after a message on
// standard error when not: page bytes (bin, bmp) are not written onto a
// terminal, and the output is none of the inputs (the same file by any
// path; standard output opened on one).
bool IsOutputAllowed(const COutputArgs& args, std::span<const std::string_view> inputs);
// The second half of that: the output is none of the inputs, nor a file in
// the module maps' folder (any module's map or lock).
bool IsOutputNoneOfTheInputs(const COutputArgs& args, std::span<const std::string_view> inputs);

// Writes the bytes to standard output, or replaces the output file only once
// they are all written. False after a message on standard error naming the
// output and the system's reason.
bool WriteOutput(const COutputArgs& args, std::span<const std::uint8_t> bytes);

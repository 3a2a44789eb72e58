/*
 * Settles where a command's pages go and in what form, and writes them. COutputArgs collects
 * options one at a time through Take, and AreConsistent judges them together once all are in.
 * Format, CName and Style then fill in defaults for what was not given. IsOutputAllowed and
 * IsOutputNoneOfTheInputs guard terminals, module maps and inputs; WriteOutput repeats none of
 * these checks, so a caller has to make them first.
 */
#include "cli/PageOutput.h"

#include "util/PrintableName.h"
#include "util/SafeFileWrite.h"
#include "util/StandardOutputFile.h"
#include "util/Utf8Path.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace
{
std::optional<EOutputFormat> FormatNamed(std::string_view name)
{
    if (name == "bin")
    {
        return EOutputFormat::Bin;
    }
    if (name == "c")
    {
        return EOutputFormat::C;
    }
    if (name == "bmp")
    {
        return EOutputFormat::Bmp;
    }
    return std::nullopt;
}

// Words, attributes and their arguments; nothing that could end the
// declaration, begin a comment or a line of its own.
bool IsCQualifiersText(std::string_view text)
{
    // With letters and digits, these let "const PROGMEM" and __attribute__((section(".x")))
    // through, while ';', '/', '*', '=', '#' and a newline are refused. An empty text passes.
    constexpr std::string_view kPunctuation = " _()[],.:\"";
    for (const char c : text)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) &&
            kPunctuation.find(c) == std::string_view::npos)
        {
            return false;
        }
    }
    return true;
}
} // namespace

// Handles one option a call. When a value is read, i is moved onto it, so the caller's own ++i
// reaches the next option: for {"-o", "x.bin", "a.png"} it goes from 0 to 1. NotMine leaves i and
// the fields untouched, so the caller can try the argument elsewhere.
COutputArgs::ETake COutputArgs::Take(std::span<const std::string_view> args, std::size_t& i)
{
    const auto wrong = [](const std::string& text)
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", text.c_str());
        return ETake::Wrong;
    };
    const std::string_view arg = args[i];
    if (arg == "--lsb-first")
    {
        const bool bFirstTime = !bLsbFirst;
        bLsbFirst = true;
        return bFirstTime ? ETake::Taken : ETake::Wrong;
    }
    if (arg != "-o" && arg != "--format" && arg != "--layout" && arg != "--c-attributes")
    {
        return ETake::NotMine;
    }
    if (i + 1 >= args.size())
    {
        return ETake::Wrong;
    }
    // Whatever comes next is the value, even if it looks like an option: "-o --layout" names a
    // file called --layout.
    const std::string_view value = args[++i];
    if (arg == "--layout")
    {
        if (layout)
        {
            return wrong("--layout is given twice");
        }
        layout = PageLayoutNamed(value);
        return layout ? ETake::Taken
                      : wrong("--layout takes columns or rows, not \"" + std::string(value) + "\"");
    }
    if (arg == "--c-attributes")
    {
        if (cAttributes)
        {
            return wrong("--c-attributes is given twice");
        }
        if (!IsCQualifiersText(value))
        {
            return wrong("--c-attributes takes letters, digits, spaces and _ ( ) [ ] , . : \"");
        }
        cAttributes = value;
        return ETake::Taken;
    }
    if (arg == "-o")
    {
        // The flag tells a second -o, not the text of output, so even an -o with an empty value
        // counts as given.
        if (bOutputGiven)
        {
            return ETake::Wrong;
        }
        output = value;
        bOutputGiven = true;
        return ETake::Taken;
    }
    if (format)
    {
        return ETake::Wrong;
    }
    format = FormatNamed(value);
    if (!format)
    {
        // The length is passed along because a string_view need not end in a zero byte.
        std::fprintf(stderr, "glyphora-cli: --format takes bin, c or bmp, not \"%.*s\"\n",
                     int(value.size()), value.data());
    }
    return format ? ETake::Taken : ETake::Wrong;
}

EOutputFormat COutputArgs::Format() const
{
    // A given --format wins over the file's name. Otherwise standard output gets bin, and so does
    // a name from which FormatForFileName gets no format.
    return format.value_or(
        IsStandardOutput() ? EOutputFormat::Bin
                           : FormatForFileName(PathFromUtf8(output)).value_or(EOutputFormat::Bin));
}

std::string COutputArgs::CName() const
{
    // Standard output has no file name to build on, so the array's name is made from an empty
    // path.
    return CArrayNameFor(IsStandardOutput() ? std::filesystem::path() : PathFromUtf8(output));
}

CCArrayStyle COutputArgs::Style() const
{
    CCArrayStyle style;
    // The default is filled in here and not stored in layout, which stays empty so that
    // AreConsistent can tell whether --layout was given.
    style.layout = {layout.value_or(EPageLayout::Columns), bLsbFirst};
    // Without --c-attributes the qualifiers keep the value that CCArrayStyle starts with.
    if (cAttributes)
    {
        style.qualifiers = std::string(*cAttributes);
    }
    return style;
}

// To be called after the last option is taken, as options may come in any order: "--lsb-first
// --layout rows" is fine. Only the first mismatch found is printed.
bool COutputArgs::AreConsistent() const
{
    const char* pMismatch = nullptr;
    // An empty layout is unequal to Rows, so --lsb-first without --layout is refused here too.
    // With rows and bmp this test passes, and the one for --layout below refuses the pair.
    if (bLsbFirst && layout != EPageLayout::Rows)
    {
        pMismatch = "--lsb-first goes with --layout rows";
    }
    else if (cAttributes && Format() != EOutputFormat::C)
    {
        pMismatch = "--c-attributes goes with the c format";
    }
    else if (layout && Format() == EOutputFormat::Bmp)
    {
        pMismatch = "--layout goes with the bin and c formats";
    }
    if (pMismatch != nullptr)
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", pMismatch);
    }
    return pMismatch == nullptr;
}

const char* const kOutputOptionsHelp =
    "  --layout columns|rows\n"
    "                   the bytes of bin and c output: the module's own (columns, the\n"
    "                   default: a byte for 8 pixels of a column in a band of 8 rows,\n"
    "                   bit 0 at the top, as SSD1306 and SH1106 controllers take in\n"
    "                   page mode), or 16 bytes a row, row after row, the leftmost\n"
    "                   pixel in bit 7 (rows); a lit pixel is 1\n"
    "  --lsb-first      with rows, the leftmost pixel in bit 0\n"
    "  --c-attributes TEXT\n"
    "                   the words before the C arrays' type instead of const, for\n"
    "                   example \"static const\" or \"const PROGMEM\"\n";

std::string OutputName(const COutputArgs& args)
{
    return args.IsStandardOutput() ? std::string("standard output") : PrintableName(args.output);
}

bool IsOutputAllowed(const COutputArgs& args, std::span<const std::string_view> inputs)
{
    // Only the c format is text that a terminal can show; bin and bmp are held back here, before
    // the inputs are compared.
    if (args.IsStandardOutput() && args.Format() != EOutputFormat::C && IsStandardOutputTerminal())
    {
        std::fputs("glyphora-cli: page bytes are not written to a terminal; give -o FILE, or "
                   "send standard output to a file or a program (> FILE, | PROGRAM).\n",
                   stderr);
        return false;
    }
    return IsOutputNoneOfTheInputs(args, inputs);
}

bool IsOutputNoneOfTheInputs(const COutputArgs& args, std::span<const std::string_view> inputs)
{
    const std::filesystem::path output = PathFromUtf8(args.output);
    // A null pointer stands for standard output, which has no path of its own to hand over.
    if (IsAFileOfTheModuleMaps(args.IsStandardOutput() ? nullptr : &output))
    {
        std::fprintf(stderr, "glyphora-cli: %s%s\n", OutputName(args).c_str(),
                     kAFileOfTheModuleMapsText);
        return false;
    }
    for (const std::string_view input : inputs)
    {
        std::error_code error;
        const std::filesystem::path path = PathFromUtf8(input);
        // equivalent compares the files behind the paths, so a link or another spelling of the
        // same path is caught. An output that does not exist yet matches no input: the error_code
        // form gives false then instead of throwing.
        if (args.IsStandardOutput() ? IsStandardOutputFile(path)
                                    : std::filesystem::equivalent(output, path, error) && !error)
        {
            std::fprintf(stderr, "glyphora-cli: %s is the input %s; nothing was written.\n",
                         OutputName(args).c_str(), PrintableName(input).c_str());
            return false;
        }
    }
    return true;
}

bool WriteOutput(const COutputArgs& args, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path output = PathFromUtf8(args.output);
    // Stopped in the middle of the write, the program leaves no temporary file.
    const CSafeWriteStopGuard stopGuard;
    const bool bWritten = args.IsStandardOutput() ? WriteAllBytes(STDOUT_FILENO, {bytes})
                                                  : WriteFileSafely(output, {bytes});
    if (!bWritten)
    {
        std::fprintf(stderr, "glyphora-cli: cannot write %s: %s\n", OutputName(args).c_str(),
                     std::strerror(errno));
    }
    return bWritten;
}

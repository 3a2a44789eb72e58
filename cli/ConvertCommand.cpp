#include "canvas/CCanvas.h"
#include "canvas/PackPageImage.h"
#include "cli/CliCommands.h"
#include "cli/PageImageSource.h"
#include "cli/PictureInput.h"
#include "image/BmpCodec.h"
#include "image/CellPicture.h"
#include "util/SafeFileWrite.h"
#include "util/Utf8Path.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
enum class EFormat
{
    Bin,
    C,
    Bmp,
};

struct CConvertArgs
{
    std::string_view input;
    std::string_view output = "-"; // "-" is standard output
    std::optional<EFormat> format;
};

std::optional<EFormat> FormatNamed(std::string_view name)
{
    if (name == "bin")
    {
        return EFormat::Bin;
    }
    if (name == "c")
    {
        return EFormat::C;
    }
    if (name == "bmp")
    {
        return EFormat::Bmp;
    }
    return std::nullopt;
}

EFormat FormatForOutput(const std::filesystem::path& output)
{
    std::string extension = output.extension().string();
    for (char& c : extension)
    {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".c" || extension == ".h")
    {
        return EFormat::C;
    }
    return extension == ".bmp" ? EFormat::Bmp : EFormat::Bin;
}

// INPUT [-o OUTPUT] [--format bin|c|bmp], options in any order, each once.
std::optional<CConvertArgs> ParseConvertArgs(std::span<const std::string_view> args)
{
    CConvertArgs parsed;
    bool bOutputGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        const bool bHasValue = i + 1 < args.size();
        if (arg == "-o" && bHasValue && !bOutputGiven)
        {
            parsed.output = args[++i];
            bOutputGiven = true;
        }
        else if (arg == "--format" && bHasValue && !parsed.format)
        {
            parsed.format = FormatNamed(args[++i]);
            if (!parsed.format)
            {
                return std::nullopt;
            }
        }
        else if (!arg.starts_with('-') && parsed.input.empty())
        {
            parsed.input = arg;
        }
        else
        {
            return std::nullopt;
        }
    }
    if (parsed.input.empty())
    {
        return std::nullopt;
    }
    return parsed;
}

// The bytes of the output file, in the chosen format.
std::vector<std::uint8_t> Render(const CCanvas& canvas, EFormat format, std::string_view cName)
{
    if (format == EFormat::Bmp)
    {
        const std::vector<std::uint8_t> rows = RgbToBmpRows(SampleCellsToRgb(canvas));
        const auto headers = BmpFileHeaders(std::uint32_t(rows.size()));
        std::vector<std::uint8_t> file(headers.begin(), headers.end());
        file.insert(file.end(), rows.begin(), rows.end());
        return file;
    }
    OledPageImage image;
    PackPageImage(canvas, image);
    if (format == EFormat::C)
    {
        const std::string text = PageImageSource(image, cName);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    return std::vector<std::uint8_t>(image.begin(), image.end());
}
} // namespace

int RunConvert(std::span<const std::string_view> args)
{
    const std::optional<CConvertArgs> parsed = ParseConvertArgs(args);
    if (!parsed)
    {
        return kExitUsage;
    }
    const bool bToStdout = parsed->output == "-";
    const std::filesystem::path output = PathFromUtf8(parsed->output);

    // The same road as the window's OPEN: read, the size test, then one
    // FillCell per pixel by luminance into a canvas raster.
    CCanvas canvas;
    if (!FillCanvasFromPictureFile(parsed->input, canvas))
    {
        return kExitFailed;
    }

    const EFormat format =
        parsed->format.value_or(bToStdout ? EFormat::Bin : FormatForOutput(output));
    const std::string cName = CIdentifierFor(bToStdout ? "" : Utf8FromPath(output.stem()));
    const std::vector<std::uint8_t> bytes = Render(canvas, format, cName);

    // Stopped in the middle of the write, the program leaves no temporary file.
    const CSafeWriteStopGuard stopGuard;
    const bool bWritten =
        bToStdout ? WriteAllBytes(STDOUT_FILENO, {bytes}) : WriteFileSafely(output, {bytes});
    if (!bWritten)
    {
        const std::string target =
            bToStdout ? std::string("standard output") : std::string(parsed->output);
        std::fprintf(stderr, "glyphora-cli: cannot write %s: %s\n", target.c_str(),
                     std::strerror(errno));
        return kExitFailed;
    }
    return kExitOk;
}

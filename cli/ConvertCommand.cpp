#include "canvas/CCanvas.h"
#include "canvas/PackPageImage.h"
#include "cli/CliCommands.h"
#include "cli/PageOutput.h"
#include "cli/PictureInput.h"

#include <optional>
#include <vector>

namespace
{
struct CConvertArgs
{
    std::string_view input;
    std::string_view output = "-"; // "-" is standard output
    std::optional<EPageFormat> format;
};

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
            parsed.format = PageFormatNamed(args[++i]);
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

} // namespace

int RunConvert(std::span<const std::string_view> args)
{
    const std::optional<CConvertArgs> parsed = ParseConvertArgs(args);
    if (!parsed)
    {
        return kExitUsage;
    }
    // The same road as the window's OPEN: read, the size test, then one
    // FillCell per pixel by luminance into a canvas raster; its cells are
    // black or white, so its page image is the whole picture.
    CCanvas canvas;
    if (!FillCanvasFromPictureFile(parsed->input, canvas))
    {
        return kExitFailed;
    }
    OledPageImage image{};
    PackPageImage(canvas, image);
    const std::vector<std::uint8_t> bytes =
        RenderPages({&image, 1}, PageOutputFormat(parsed->output, parsed->format),
                    PageOutputCName(parsed->output));
    return WritePageOutput(parsed->output, bytes) ? kExitOk : kExitFailed;
}

/*
 * Converts one picture file to one page in the chosen output format. The arguments are parsed in
 * full first, then the output is checked against the input, and only then is the picture read,
 * packed and written. A failure at any step returns before the output is written.
 */
#include "cli/CliCommands.h"
#include "cli/PageArgs.h"
#include "cli/PageOutput.h"
#include "cli/PictureInput.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace
{
struct CConvertArgs
{
    std::string_view input;
    COutputArgs output;
};

// INPUT [-o OUTPUT] [--format bin|c|bmp], options in any order, each once.
std::optional<CConvertArgs> ParseConvertArgs(std::span<const std::string_view> allArgs)
{
    const CArgsSplit split = SplitAtEndOfOptions(allArgs);
    const std::span<const std::string_view> args = split.options;
    CConvertArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const COutputArgs::ETake taken = parsed.output.Take(args, i);
        if (taken == COutputArgs::ETake::Wrong)
        {
            return std::nullopt;
        }
        if (taken == COutputArgs::ETake::Taken)
        {
            continue;
        }
        // One input is accepted, and here it may not start with '-', so a lone "-" is refused too.
        // Such a name can come through split.operands below, which skips this test.
        if (!args[i].starts_with('-') && parsed.input.empty())
        {
            parsed.input = args[i];
        }
        else
        {
            return std::nullopt;
        }
    }
    for (const std::string_view operand : split.operands)
    {
        if (!parsed.input.empty())
        {
            return std::nullopt;
        }
        parsed.input = operand;
    }
    // Checked after the loop because options come in any order, and whether they fit together
    // shows only when all are known.
    if (parsed.input.empty() || !parsed.output.AreConsistent())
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
    // Tested before the picture is read, so a refused output costs no decoding; the input is
    // passed as a span of one.
    if (!IsOutputAllowed(parsed->output, {&parsed->input, 1}))
    {
        return kExitFailed;
    }

    // The same road as the window's OPEN: read, the size test, then each
    // pixel by luminance into the page.
    const std::optional<OledPageImage> page = ReadPictureFilePage(parsed->input);
    if (!page)
    {
        return kExitFailed;
    }

    CPageOutput output(parsed->output.Format(), parsed->output.CName(), parsed->output.Style());
    output.AddPage(*page);
    return WriteOutput(parsed->output, output.Bytes()) ? kExitOk : kExitFailed;
}

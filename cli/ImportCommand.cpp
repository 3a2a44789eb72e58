/*
 * Turns picture files into page images and writes them as one output in bin, c or bmp.
 * ParseImportArgs offers each argument to the import options first, then to the output options,
 * and takes what neither wants as an input. RunImport collects the pages in a CPageOutput and
 * calls WriteOutput only when the whole import is done, so an import that fails halfway leaves an
 * existing output as it was.
 */
#include "cli/CliCommands.h"
#include "cli/PageArgs.h"
#include "cli/PageOutput.h"
#include "cli/PictureImport.h"
#include "pageset/ImportOptions.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
struct CImportArgs
{
    std::vector<std::string_view> inputs;
    COutputArgs output;
    CImportOptions options;
};

bool Wrong(const std::string& why)
{
    std::fprintf(stderr, "glyphora-cli: %s\n", why.c_str());
    return false;
}

// INPUT... [-o OUTPUT] [--format bin|c|bmp] [import options], in any order,
// each option once.
std::optional<CImportArgs> ParseImportArgs(std::span<const std::string_view> allArgs)
{
    const CArgsSplit split = SplitAtEndOfOptions(allArgs);
    const std::span<const std::string_view> args = split.options;
    CImportArgs parsed;
    CImportOptionParser options;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        std::string error;
        const CImportOptionParser::ETake taken = options.Take(args, i, &error);
        if (taken == CImportOptionParser::ETake::Wrong)
        {
            Wrong(error);
            return std::nullopt;
        }
        if (taken == CImportOptionParser::ETake::Taken)
        {
            continue;
        }
        const COutputArgs::ETake output = parsed.output.Take(args, i);
        if (output == COutputArgs::ETake::Wrong)
        {
            return std::nullopt;
        }
        if (output == COutputArgs::ETake::Taken)
        {
            continue;
        }
        // An input whose name starts with '-' gets past this only after "--", where the operands
        // are not looked at as options.
        if (args[i].starts_with('-'))
        {
            Wrong("unknown option " + std::string(args[i]));
            return std::nullopt;
        }
        parsed.inputs.push_back(args[i]);
    }
    // The operands after "--" follow those before it, so "a.png -- -b.png" gives a.png, then
    // -b.png.
    parsed.inputs.insert(parsed.inputs.end(), split.operands.begin(), split.operands.end());
    if (parsed.inputs.empty() || !parsed.output.AreConsistent())
    {
        return std::nullopt;
    }
    parsed.options = options.Options();
    return parsed;
}

constexpr const char* kOnePageInBmp = "the bmp format holds one page; write bin or c for several";
} // namespace

int RunImport(std::span<const std::string_view> args)
{
    const std::optional<CImportArgs> parsed = ParseImportArgs(args);
    if (!parsed)
    {
        return kExitUsage;
    }
    const EOutputFormat format = parsed->output.Format();
    // Several inputs are refused for bmp before any of them is imported. A single input may still
    // give several pages, which shows only in the callback below.
    if (format == EOutputFormat::Bmp && parsed->inputs.size() > 1)
    {
        Wrong(kOnePageInBmp);
        return kExitUsage;
    }
    if (!IsOutputAllowed(parsed->output, parsed->inputs))
    {
        return kExitFailed;
    }

    CPageOutput output(format, parsed->output.CName(), parsed->output.Style());
    bool bTooManyPages = false;
    const EImportOutcome outcome =
        ImportPictures(parsed->inputs, parsed->options,
                       [&](const OledPageImage& image, const CImportedPage&)
                       {
                           // The first page finds a count of 0 and is added. A second one finds 1,
                           // is left out, and the false result tells ImportPictures not to go on.
                           bTooManyPages = format == EOutputFormat::Bmp && output.PageCount() == 1;
                           if (!bTooManyPages)
                           {
                               output.AddPage(image);
                           }
                           return !bTooManyPages;
                       });
    // Asked before outcome, so that an import ended by the callback is told as a usage error,
    // whatever outcome ImportPictures gives for it.
    if (bTooManyPages)
    {
        Wrong(kOnePageInBmp);
        return kExitUsage;
    }
    if (outcome != EImportOutcome::Done)
    {
        return kExitFailed;
    }
    return WriteOutput(parsed->output, output.Bytes()) ? kExitOk : kExitFailed;
}

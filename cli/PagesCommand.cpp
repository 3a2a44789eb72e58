// glyphora-cli pages: what the module map records of a module's pages;
// pages export: the pictures of written pages as files.

#include "cli/CliCommands.h"
#include "cli/ModuleMapAccess.h"
#include "cli/PageArgs.h"
#include "cli/PageOutput.h"
#include "modulemap/ModuleMapLocation.h"
#include "modulemap/PageRecordText.h"
#include "session/SessionTexts.h"
#include "util/PrintableName.h"
#include "util/StandardOutputFile.h"
#include "util/Utf8Path.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The page range and the output count only when bExport is set; the plain list uses the module
// alone. The views point into the command line's arguments, which must outlive this struct.
struct CPagesArgs
{
    std::string_view module = kDefaultModuleName;
    bool bExport = false;
    std::int32_t first = 0;
    std::int32_t last = 0;
    COutputArgs output;
};

// [--module NAME], or export FROM TO -o OUTPUT [--format bin|c|bmp]
// [--module NAME], options in any order, each once; no result for anything
// else, FROM above TO, or more than one page into a BMP picture.
std::optional<CPagesArgs> ParsePagesArgs(std::span<const std::string_view> args)
{
    CPagesArgs parsed;
    parsed.bExport = !args.empty() && args.front() == "export";
    bool bModuleGiven = false;
    std::vector<std::string_view> operands;
    for (std::size_t i = parsed.bExport ? 1 : 0; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        const bool bHasValue = i + 1 < args.size();
        // Take is asked only for export, so in the plain list an output option such as -o falls
        // through to the last branch and is a usage error. On Taken, i already stands at the
        // option's value, and the loop's own ++i steps past it.
        const COutputArgs::ETake output =
            parsed.bExport ? parsed.output.Take(args, i) : COutputArgs::ETake::NotMine;
        if (output == COutputArgs::ETake::Wrong)
        {
            return std::nullopt;
        }
        if (output == COutputArgs::ETake::Taken)
        {
            continue;
        }
        // A second --module, or one with no value after it, fails this test and, because it starts
        // with a dash, ends in the last branch as a usage error.
        if (arg == "--module" && bHasValue && !bModuleGiven)
        {
            parsed.module = args[++i];
            bModuleGiven = true;
        }
        else if (parsed.bExport && !arg.starts_with('-'))
        {
            // Operands are only collected here and counted after the loop, so options may stand
            // before, between or after FROM and TO.
            operands.push_back(arg);
        }
        else
        {
            return std::nullopt;
        }
    }
    if (!parsed.bExport)
    {
        return parsed;
    }
    // With any other number of operands than two neither is parsed, both results stay empty, and
    // the user gets the same message as for a bad page number.
    const std::optional<std::int32_t> first =
        operands.size() == 2 ? ParsePage(operands[0]) : std::nullopt;
    const std::optional<std::int32_t> last =
        operands.size() == 2 ? ParsePage(operands[1]) : std::nullopt;
    if (!first || !last || *first > *last)
    {
        std::fprintf(stderr, "%s\n", SessionTexts::kPageNumberInvalid);
        return std::nullopt;
    }
    // The output's default is standard output, but export does not fall back on it: -o must have
    // been given, so page bytes never go there unasked.
    if (!parsed.output.bOutputGiven || !parsed.output.AreConsistent())
    {
        return std::nullopt;
    }
    parsed.first = *first;
    parsed.last = *last;
    // Both ends of the range count: 3 to 5 is 5 - 3 + 1 = 3 pages and is refused for BMP, while 3
    // to 3 is one page and passes.
    if (parsed.output.Format() == EOutputFormat::Bmp && parsed.first != parsed.last)
    {
        std::fprintf(stderr, "glyphora-cli: a BMP picture holds one page, not %d.\n",
                     int(parsed.last - parsed.first + 1));
        return std::nullopt;
    }
    return parsed;
}

// Writes the pages first to last, which must all be recorded as written.
int ExportPages(const CPageMap& map, const CPagesArgs& args)
{
    std::vector<std::int32_t> missing;
    const std::optional<std::vector<OledPageImage>> pictures =
        RecordedPictures(map, args.first, args.last, &missing);
    // Export is all or nothing. One page in the range without a recorded picture ends it here,
    // before the output is touched, and the message names the missing pages.
    if (!pictures)
    {
        std::fprintf(stderr, "glyphora-cli: %s; nothing was written.\n",
                     MissingPagesText(missing).c_str());
        return kExitFailed;
    }
    // The input list is empty because the pictures come from the module map, not from files named
    // on the command line; the rules on the output itself still apply.
    if (!IsOutputAllowed(args.output, {}))
    {
        return kExitFailed;
    }
    CPageOutput output(args.output.Format(), args.output.CName(), args.output.Style());
    output.AddPages(*pictures);
    return WriteOutput(args.output, output.Bytes()) ? kExitOk : kExitFailed;
}

// One line per page that is not unknown: page, state, the page set's entry
// (when a page has one), source, time, in columns under a heading.
void PrintPageList(const CPageMap& map, std::string_view module)
{
    // Leaves before the heading is printed, so an empty map gives one sentence and no empty table.
    if (map.KnownCount() == 0)
    {
        std::printf("No page of the module \"%s\" is recorded.\n", PrintableName(module).c_str());
        return;
    }
    // The source column starts at its heading's width, so it is never narrower than the heading.
    // The entry column starts at 0 on purpose: if it is still 0 after the loop, no page has an
    // entry and the whole column is left out.
    std::size_t sourceWidth = std::string_view("source").size();
    std::size_t entryWidth = 0;
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        sourceWidth = std::max(sourceWidth, PageSourceText(map.Page(page)).size());
        entryWidth = std::max(entryWidth, PageEntryText(map.Page(page)).size());
    }
    const int width = int(sourceWidth);
    // Pads an entry to the widest one, or to the 5 letters of the heading, and adds two spaces as
    // the gap. With a widest entry of 3, a 3-letter entry gets 5 - 3 + 2 = 4 spaces, 7 characters
    // in all. The subtraction is unsigned and would wrap for a text longer than both, so any text
    // passed in must be the heading or one measured in the loop above.
    const auto entryColumn = [&](const std::string& entry)
    {
        return entryWidth == 0
                   ? std::string()
                   : entry +
                         std::string(std::max(entryWidth, std::size_t(5)) - entry.size() + 2, ' ');
    };
    std::printf("page  state    %s%-*s  time\n",
                entryColumn(entryWidth == 0 ? "" : "entry").c_str(), width, "source");
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        const CPageRecord& record = map.Page(page);
        if (record.state == PageState::Unknown)
        {
            continue;
        }
        std::printf("%4d  %-7s  %s%-*s  %s\n", int(page), PageStateName(record.state),
                    entryColumn(PageEntryText(record)).c_str(), width,
                    PageSourceText(record).c_str(), PageTimeText(record).c_str());
    }
}
} // namespace

// Bad arguments and a module without a store end with the usage code; a map that cannot be loaded,
// or an export that fails, ends with the failure code. The map is loaded for both forms of the
// command, since export takes its pictures from it too.
int RunPages(std::span<const std::string_view> args)
{
    const std::optional<CPagesArgs> parsed = ParsePagesArgs(args);
    if (!parsed)
    {
        return kExitUsage;
    }
    const std::optional<CPageMapStore> store = ModuleMapStoreFor(parsed->module);
    if (!store)
    {
        return kExitUsage;
    }
    const std::optional<CPageMap> map = LoadModuleMap(*store);
    if (!map)
    {
        return kExitFailed;
    }
    if (parsed->bExport)
    {
        return ExportPages(*map, *parsed);
    }
    PrintPageList(*map, parsed->module);
    std::fflush(stdout);
    return kExitOk;
}

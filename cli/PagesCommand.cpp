// glyphora-cli pages: what the module map records of a module's pages.

#include "cli/CliCommands.h"
#include "cli/ModuleMapAccess.h"
#include "pagemap/ModuleMapLocation.h"
#include "pagemap/PageRecordText.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
struct CPagesArgs
{
    std::string_view module = kDefaultModuleName;
};

// [--module NAME]; no result for anything else.
std::optional<CPagesArgs> ParsePagesArgs(std::span<const std::string_view> args)
{
    CPagesArgs parsed;
    bool bModuleGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--module" && i + 1 < args.size() && !bModuleGiven)
        {
            parsed.module = args[++i];
            bModuleGiven = true;
        }
        else
        {
            return std::nullopt;
        }
    }
    return parsed;
}

// One line per page that is not unknown: page, state, source, time, in
// columns under a heading.
void PrintPageList(const CPageMap& map, std::string_view module)
{
    if (map.KnownCount() == 0)
    {
        std::printf("No page of the module \"%.*s\" is recorded.\n", int(module.size()),
                    module.data());
        return;
    }
    std::size_t sourceWidth = std::string_view("source").size();
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        sourceWidth = std::max(sourceWidth, PageSourceText(map.Page(page)).size());
    }
    const int width = int(sourceWidth);
    std::printf("page  state    %-*s  time\n", width, "source");
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        const CPageRecord& record = map.Page(page);
        if (record.state == PageState::Unknown)
        {
            continue;
        }
        std::printf("%4d  %-7s  %-*s  %s\n", int(page), PageStateName(record.state), width,
                    PageSourceText(record).c_str(), PageTimeText(record).c_str());
    }
}
} // namespace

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
    PrintPageList(*map, parsed->module);
    std::fflush(stdout);
    return kExitOk;
}

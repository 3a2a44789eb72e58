#include "cli/ModuleMapAccess.h"

#include "pagemap/ModuleMapLocation.h"

#include <cstdio>
#include <string>

namespace
{
void PrintProblem(const std::string& text)
{
    if (!text.empty())
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", text.c_str());
    }
}
} // namespace

std::optional<CPageMapStore> ModuleMapStoreFor(std::string_view moduleName)
{
    std::string reason;
    const std::optional<std::filesystem::path> path = ModuleMapPath(moduleName, &reason);
    if (!path)
    {
        PrintProblem(reason);
        return std::nullopt;
    }
    return CPageMapStore(*path);
}

std::optional<CPageMap> LoadModuleMap(const CPageMapStore& store)
{
    std::string warning;
    std::string reason;
    std::optional<CPageMap> map = store.Load(&warning, &reason);
    PrintProblem(warning);
    PrintProblem(reason);
    return map;
}

bool UpdateModuleMap(const CPageMapStore& store, const std::function<void(CPageMap&)>& change)
{
    std::string warning;
    std::string reason;
    const bool bUpdated = store.Update(change, &warning, &reason).has_value();
    PrintProblem(warning);
    PrintProblem(reason);
    return bUpdated;
}

void AddMapRecording(CSessionObserver& observer, CMapRecorder& recorder)
{
    auto printProblems = [&recorder]
    {
        const std::string problems = recorder.TakeProblems();
        if (!problems.empty())
        {
            std::fprintf(stderr, "glyphora-cli: %s", problems.c_str());
        }
    };
    observer.pageBegun = [&recorder, printProblems](std::int32_t page)
    {
        recorder.PageBegun(page);
        printProblems();
    };
    observer.pageDone = [&recorder, printProblems](const CPageResult& result)
    {
        recorder.PageDone(result.page, result.bErased, result.bWritten);
        printProblems();
    };
}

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

namespace
{
std::optional<CPageMap> UpdateAndTell(const CPageMapStore& store,
                                      const std::function<void(CPageMap&)>& change)
{
    std::string warning;
    std::string reason;
    std::optional<CPageMap> map = store.Update(change, &warning, &reason);
    PrintProblem(warning);
    PrintProblem(reason);
    return map;
}
} // namespace

std::optional<CPageMap> LoadModuleMapForRun(const CPageMapStore& store)
{
    return UpdateAndTell(store, [](CPageMap&) {});
}

void AddMapRecording(CSessionObserver& observer, CMapRecorder& recorder, CModuleSession& session)
{
    auto tell = [&recorder, &session](bool bRecorded, std::int32_t page)
    {
        const std::string problems = recorder.TakeProblems();
        if (!problems.empty())
        {
            std::fprintf(stderr, "glyphora-cli: %s", problems.c_str());
        }
        if (!bRecorded && !session.IsCancelRequested())
        {
            std::fprintf(stderr,
                         "glyphora-cli: the module map cannot record page %d; the run stops "
                         "after it.\n",
                         int(page));
            session.RequestCancel();
        }
    };
    observer.pageBegun = [&recorder, tell](std::int32_t page)
    { tell(recorder.PageBegun(page), page); };
    observer.pageDone = [&recorder, tell](const CPageResult& result)
    { tell(recorder.PageDone(result.page, result.bErased, result.bWritten), result.page); };
}

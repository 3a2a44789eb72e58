/*
 * Stands between the store of page maps and the commands, and turns the warnings and reasons that
 * the store hands back into lines on standard error. ModuleMapStoreFor gives the store that
 * LoadModuleMap and LoadModuleMapForRun then work on, while MapProblemPrinter does the printing
 * during a run.
 */
#include "cli/ModuleMapAccess.h"

#include "modulemap/ModuleMapLocation.h"
#include "util/PrintableName.h"

#include <cstdio>
#include <string>

namespace
{
// The module's name and the map's path in it shown escaped.
void PrintProblem(const std::string& text)
{
    // An empty text means no problem, so callers pass on warning and reason without looking at
    // them first.
    if (!text.empty())
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", PrintableName(text).c_str());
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

std::optional<CPageMap> LoadModuleMapForRun(const CPageMapStore& store,
                                            const std::function<void(CPageMap&)>& change)
{
    // Update is called even without a change, since the write back is what shows that the map can
    // be recorded. The test is needed because calling an empty std::function throws.
    return UpdateAndTell(store,
                         [&](CPageMap& map)
                         {
                             if (change)
                             {
                                 change(map);
                             }
                         });
}

CRunListener MapProblemPrinter()
{
    CRunListener listener;
    listener.pageRecorded = [](std::int32_t, const CPageMap&, const std::string& problems)
    {
        std::size_t start = 0;
        while (start < problems.size())
        {
            // "a\nb" is printed as "a", then "b". For the last line end is npos, so end - start is
            // huge and substr cuts it down to the rest of the text.
            const std::size_t end = problems.find('\n', start);
            PrintProblem(problems.substr(start, end - start));
            start = end == std::string::npos ? problems.size() : end + 1;
        }
    };
    return listener;
}

/*
 * Makes the store for the module's map file, which is first overwritten with an empty map when the
 * setup asks for a fresh one.
 */
#include "app/WindowModuleMap.h"

#include "modulemap/ModuleMapLocation.h"

std::optional<CPageMapStore> WindowModuleMap(const CPageSetup& setup, std::string* pProblem)
{
    const std::optional<std::filesystem::path> path = ModuleMapPath(setup.moduleName, pProblem);
    if (!path)
    {
        return std::nullopt;
    }
    CPageMapStore store(*path);
    if (setup.bFreshModuleMap)
    {
        // A failed save still returns the store, so a set *pProblem alone does not mean that there
        // is none.
        store.Save(CPageMap(), pProblem);
    }
    return store;
}

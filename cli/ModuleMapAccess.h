#pragma once

#include "modulemap/CPageMapStore.h"
#include "run/CPageRun.h"

#include <optional>
#include <string_view>

// The module map of the module named by --module (default "default") for a
// command of glyphora-cli. Problems are printed on standard error as
// "glyphora-cli: ...".

// No result, with the reason printed, for a name that cannot name a module
// or when there is no folder for the maps.
std::optional<CPageMapStore> ModuleMapStoreFor(std::string_view moduleName);

// The map as it is in the store, its warning (a file set aside) printed; no
// result, with the reason printed, when it cannot be read.
std::optional<CPageMap> LoadModuleMap(const CPageMapStore& store);

// The map as it is in the store, once it is known that a run can record its
// pages: the map is locked, changed by change (when given) and written back.
// No result, with the reason printed, when that fails, so that nothing is
// sent that the map would not hold.
std::optional<CPageMap> LoadModuleMapForRun(const CPageMapStore& store,
                                            const std::function<void(CPageMap&)>& change = {});

// A run's listener that prints what went wrong with the map on standard
// error, a line each, as the run records its pages.
CRunListener MapProblemPrinter();

#pragma once

#include "app/WindowSetup.h"
#include "modulemap/CPageMapStore.h"

#include <optional>
#include <string>

// The module map of the window's module (setup's module name), emptied first
// when setup says so. None, with *pProblem set, when there is no folder for
// the maps; *pProblem also says why the map could not be emptied.
std::optional<CPageMapStore> WindowModuleMap(const CPageSetup& setup, std::string* pProblem);

/*
 * Takes the data folder from LOCALAPPDATA and turns times into local time.
 */
#include "modulemap/MapSystem.h"

#include <cstdlib>

std::optional<std::filesystem::path> UserDataFolder(std::string* pReason)
{
    const wchar_t* pLocalData = ::_wgetenv(L"LOCALAPPDATA");
    if (pLocalData != nullptr && std::filesystem::path(pLocalData).is_absolute())
    {
        return std::filesystem::path(pLocalData);
    }
    if (pReason != nullptr)
    {
        *pReason = "no folder for the module maps: LOCALAPPDATA is not set";
    }
    return std::nullopt;
}

bool LocalTimeOf(std::time_t time, std::tm& local)
{
    // The Windows localtime_s takes the result first and returns 0 on success, unlike localtime_r.
    return ::localtime_s(&local, &time) == 0;
}

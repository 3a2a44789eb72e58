#pragma once

#include "pageset/PageSet.h"

#include <filesystem>
#include <optional>
#include <string_view>

// The page set file: TOML (toml++), read whole and checked before anything
// is imported. At the top, module (a module map's name, "default" when left
// out), [defaults] (import options) and the entries, [[page]] tables of
// name, page (the first page, 0-511), source or sources (one name or an
// array of names of picture files) and import options. An import option is
// a key named as the command line's option without "--", frames for
// --frame; a switch (serpentine, invert) is true or false; offset is "X,Y"
// or [X, Y]. An entry's options override the defaults.
//
// The checks, each told with the file, the line and the entry: TOML that is
// not well formed, an unknown key, a value of the wrong type or range, a
// missing name, source or sources (or both given), a bad name (1 to 64
// letters, digits and _), a name whose header names another entry's give
// as well (two names equal in capitals, or "logo_count" beside "logo"), a
// missing picture, a module name that cannot name a module map. Where the
// entries' pages go is checked once their page counts are known
// (PlacePageSetEntries).

// The set in the file; a file of more than 1 MiB, or one that is not a
// regular file, is refused. No result, and *pProblem says why, when it
// cannot be read or is not a good set.
std::optional<CPageSet> ReadPageSet(const std::filesystem::path& file, CPageSetProblem* pProblem);

// The set that text holds, as the file named file would give it (its folder
// is where the sources' relative names start).
std::optional<CPageSet> ParsePageSet(std::string_view text, const std::filesystem::path& file,
                                     CPageSetProblem* pProblem);

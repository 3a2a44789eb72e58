#pragma once

#include "pageset/ImportOptions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A page set: which pictures go into which pages of one module, under names
// that a firmware uses for the pages' numbers. docs/page-sets.md describes
// its file.

// A picture file of an entry.
struct CEntrySource
{
    std::string text;           // as the set names it: relative to the set's folder, or absolute
    std::filesystem::path path; // the file
    std::int32_t line = 0;      // the line that names it

    bool operator==(const CEntrySource&) const = default;
};

// One [[page]] of a set: the pages of its sources, one after the other.
struct CPageSetEntry
{
    std::string name; // letters, digits and _
    std::optional<std::int32_t>
        page; // its first page (0-511) when given, else after the entry before
    std::vector<CEntrySource> sources; // each gives a page, or with frames = "all" one a frame
    CImportOptions options;            // the set's defaults, the entry's own keys over them
    std::int32_t line = 0;             // the line of its [[page]]
};

struct CPageSet
{
    std::filesystem::path file;
    std::string module = "default"; // the module map's name
    std::int32_t moduleLine = 0;    // the line of the module key, 0 when left out
    std::vector<CPageSetEntry> entries;
};

// What is wrong with a page set, and where.
struct CPageSetProblem
{
    std::filesystem::path file;
    std::int32_t line = 0; // 0: the file as a whole
    std::string entry;     // the entry's name, when the problem is in one that has a name
    std::string reason;

    // "FILE:LINE: entry "NAME": REASON", without the parts that are not known.
    std::string Text() const;
};

#pragma once

#include "modulemap/CPageMap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The module map as a file: versions 1 and 2 of the format that
// docs/module-map.md describes. A 16-byte header ("GLYPHMAP", version, page
// count, record count), one record per page that is not unknown, in
// ascending page order, and the CRC-32 of everything before it. Version 2
// adds to each record the name of the page set's entry that placed it.

constexpr std::uint16_t kPageMapVersion = 2; // the newest; this program reads 1 to it

// Version 1 while no page records an entry's name, so that a program that
// reads version 1 only can still read a map that never met a page set;
// version 2 otherwise.
std::vector<std::uint8_t> EncodePageMap(const CPageMap& map);

// Why a file's bytes are no module map this program can read.
enum class PageMapFault
{
    Empty,        // no bytes at all
    Foreign,      // it does not begin as a module map does
    OtherVersion, // a module map of a version of the format other than 1 and 2
    Damaged,      // a module map whose bytes are cut short, changed or inconsistent
};

struct CPageMapProblem
{
    PageMapFault fault = PageMapFault::Damaged;
    std::uint16_t version = 0; // the file's version, for OtherVersion
    std::string reason;        // e.g. "its checksum does not match", for the user
};

// The map the bytes hold; no result, and *pProblem (when given) says why,
// for bytes that are not a complete, consistent map of version 1 or 2. The
// bytes are not trusted: nothing outside them is read, and nothing is
// allocated beyond the 512 pages.
std::optional<CPageMap> DecodePageMap(std::span<const std::uint8_t> bytes,
                                      CPageMapProblem* pProblem = nullptr);

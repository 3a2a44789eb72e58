#pragma once

#include "pagemap/CPageMap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The module map as a file: version 1 of the format that docs/module-map.md
// describes. A 16-byte header ("GLYPHMAP", version, page count, record
// count), one record per page that is not unknown, in ascending page order,
// and the CRC-32 of everything before it.

constexpr std::uint16_t kPageMapVersion = 1;

std::vector<std::uint8_t> EncodePageMap(const CPageMap& map);

// Why a file's bytes are no module map this program can read.
enum class PageMapFault
{
    Empty,        // no bytes at all
    Foreign,      // it does not begin as a module map does
    OtherVersion, // a module map of another version of the format
    Damaged,      // a module map whose bytes are cut short, changed or inconsistent
};

struct CPageMapProblem
{
    PageMapFault fault = PageMapFault::Damaged;
    std::uint16_t version = 0; // the file's version, for OtherVersion
    std::string reason;        // e.g. "its checksum does not match", for the user
};

// The map the bytes hold; no result, and *pProblem (when given) says why,
// for bytes that are not a complete, consistent map of this version. The
// bytes are not trusted: nothing outside them is read, and nothing is
// allocated beyond the 512 pages.
std::optional<CPageMap> DecodePageMap(std::span<const std::uint8_t> bytes,
                                      CPageMapProblem* pProblem = nullptr);

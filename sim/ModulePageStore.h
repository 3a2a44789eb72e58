#pragma once

#include "protocol/OledPageImage.h"

#include <filesystem>
#include <optional>
#include <vector>

// The virtual module's 512 pages in a file between runs: 512 x 1024 bytes,
// page 0 first, nothing else.
constexpr std::size_t kStoredPageCount = 512;

// No result when the file cannot be read or is not exactly 512 pages long.
std::optional<std::vector<OledPageImage>> ReadPageStore(const std::filesystem::path& path);

// Replaces the file at path by the pages (512 of them), or leaves it as it
// was: path holds either the old pages or the new ones, never a part. False
// when the pages could not be written.
bool WritePageStore(const std::vector<OledPageImage>& pages, const std::filesystem::path& path);

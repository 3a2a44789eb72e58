#pragma once

#include "modulemap/CPageMap.h"
#include "pageset/ImportOptions.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Every input as burn takes it, in order, through the import with its
// options: one page a picture, or with --frame all one a frame, each with its
// source (the file's name; the frame and its delay when it came from an
// animation or a frame was asked for). A 128 x 64 24-bit BMP with no options
// gives the page that convert gives. No result when an input is refused; the
// refusal is printed on standard error, and *pReadCount (when given) is the
// number of pictures read before it.
std::optional<std::vector<CSourcedPicture>>
ReadBurnPictures(std::span<const std::string_view> inputs, const CImportOptions& options,
                 std::size_t* pReadCount = nullptr);

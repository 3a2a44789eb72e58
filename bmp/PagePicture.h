#pragma once

#include "protocol/OledPageImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reads a picture for the module's screen: a 24-bit BMP file of exactly
// 128 x 64 pixels, shown the right way up whichever way its rows are stored.
// Gives its 128 x 64 RGB image, or no result when the file is refused. Only
// the headers and the 64 rows of such a picture are read, so a file of any
// size, whatever its headers claim, costs a few KiB of memory. When the file
// cannot be opened or read, *pReason (when given) says why in the system's
// words ("No such file or directory", "Is a directory", "Permission denied");
// it is left as it is when the file was read and refused for what it holds.
std::optional<std::vector<std::uint8_t>> ReadPagePicture(const std::filesystem::path& path,
                                                         std::string* pReason = nullptr);
std::optional<std::vector<std::uint8_t>> ParsePagePicture(std::span<const std::uint8_t> file);

// Reads the picture at path as ReadPagePicture does, as a page: each pixel
// lit by IsLitPixel (its luminance above 200). No result when it is refused;
// *pReason as for ReadPagePicture.
std::optional<OledPageImage> ReadPictureAsPage(const std::filesystem::path& path,
                                               std::string* pReason = nullptr);

class CCanvas;

// Reads the picture at path as a page and fills every cell of the canvas
// from it, without presenting the canvas. False, with the canvas untouched,
// when the picture is refused; *pReason as for ReadPagePicture.
bool FillCellsFromPicture(const std::filesystem::path& path, CCanvas& canvas,
                          std::string* pReason = nullptr);

// The page as the stored rows of a 128 x 64 picture file (lit pixels white),
// to follow BmpFileHeaders; and the page written as such a file, replaced
// only once fully written (false when it could not be).
std::vector<std::uint8_t> PagePictureRows(const OledPageImage& page);
bool WritePagePicture(const OledPageImage& page, const std::filesystem::path& path);

// The text shown when a picture is refused.
inline constexpr const char* kPictureRefusedText =
    "Please make sure the image is 128 * 64 24-bit BMP.";

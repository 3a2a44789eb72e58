#pragma once

#include "protocol/OledPageImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The files that convert and pages export write.

enum class EPageFormat
{
    Bin, // the page images one after the other, 1024 bytes each
    C,   // C source: NAME[1024] for one page, NAME[N][1024] for several
    Bmp, // the black-and-white picture of one page, as the window's SAVE writes it
};

// "bin", "c" or "bmp"; no result for another name.
std::optional<EPageFormat> PageFormatNamed(std::string_view name);

// By the extension, in any case: .c and .h are C, .bmp is BMP, else bin.
EPageFormat PageFormatForOutput(const std::filesystem::path& output);

// The bytes of the file; cName names the C array. Bmp takes one page only.
std::vector<std::uint8_t> RenderPages(std::span<const OledPageImage> pages, EPageFormat format,
                                      std::string_view cName);

// output is "-" for standard output. The C array's name when output is that
// file (page_image on standard output), and the format (format when given).
std::string PageOutputCName(std::string_view output);
EPageFormat PageOutputFormat(std::string_view output, std::optional<EPageFormat> format);

// Writes bytes to output: standard output, or the file replaced safely
// (nothing left behind when stopped meanwhile). False, with the reason
// printed on standard error, when it cannot be written.
bool WritePageOutput(std::string_view output, std::span<const std::uint8_t> bytes);

#pragma once

#include "canvas/OledPageImage.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// Reading the virtual module's screen back as a picture: a page image holds
// pixel (x, y) in bit y mod 8 of byte 128 * (y / 8) + x, 1 for a lit pixel.

// x 0-127, y 0-63.
bool IsScreenPixelLit(const OledPageImage& screen, int x, int y);

// The screen as a 128 x 64 RGB image: lit pixels white, dark ones black.
std::vector<std::uint8_t> ScreenToRgb(const OledPageImage& screen);

// Writes the screen as a 128 x 64 BMP file; the file is replaced only once
// fully written. False when it could not be written.
bool WriteScreenBmp(const OledPageImage& screen, const std::filesystem::path& path);

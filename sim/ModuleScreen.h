#pragma once

#include "protocol/OledPageImage.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// Reading the virtual module's screen back as a picture.

// The screen as a 128 x 64 RGB image: lit pixels white, dark ones black.
std::vector<std::uint8_t> ScreenToRgb(const OledPageImage& screen);

// Writes the screen as a 128 x 64 BMP file; the file is replaced only once
// fully written. False when it could not be written.
bool WriteScreenBmp(const OledPageImage& screen, const std::filesystem::path& path);

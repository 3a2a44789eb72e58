#pragma once

#include "protocol/OledPageImage.h"

#include <optional>
#include <string_view>

// Reads the picture file at path as a page, by the rules of the window's
// OPEN. When the picture is refused, prints "Please make sure the image is
// 128 * 64 24-bit BMP." on standard error and, when the file could not be
// opened or read, a second line with its name and the system's reason
// ("glyphora-cli: cannot read NAME: No such file or directory"); there is no
// result then.
std::optional<OledPageImage> ReadPictureFilePage(std::string_view path);

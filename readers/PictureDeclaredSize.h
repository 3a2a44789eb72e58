#pragma once

#include "readers/PictureCompleteness.h"

#include <optional>
#include <span>

// The size a picture file's header declares, for the formats whose Qt
// readers refuse a header beyond their own limits as damaged, or fail to
// allocate it, instead of telling the size: BMP and GIF (from
// PictureCompleteness.h), PNG (its IHDR chunk), PBM/PGM/PPM ("P1" to "P6", then width and height
// among blanks and # comments), WebP of the extended kind (its "VP8X"
// canvas), XPM (the first string's width and height) and XBM (its
// "#define NAME_width" and "_height"). No result for other files or a header
// that does not hold both numbers.
std::optional<CDeclaredSize> DeclaredPictureSize(std::span<const std::uint8_t> file);

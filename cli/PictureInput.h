#pragma once

#include <string_view>

class CCanvas;

// Sets up the canvas and fills its cells from the picture file at path, as
// the window's OPEN does. When the picture is refused, prints "Please make
// sure the image is 128 * 64 24-bit BMP." on standard error and, when the
// file could not be opened or read, a second line with its name and the
// system's reason ("glyphora-cli: cannot read NAME: No such file or
// directory"); the result is false then.
bool FillCanvasFromPictureFile(std::string_view path, CCanvas& canvas);

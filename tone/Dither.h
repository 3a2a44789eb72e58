#pragma once

#include "tone/PagePixels.h"
#include "tone/PictureSettings.h"

// Whether the method spreads each pixel's error to its neighbours, so that
// bSerpentine means something for it.
bool IsErrorDiffusion(EDither method);

// The page in lit and dark pixels, from its grey levels:
// - None: a pixel is lit when its level is above the threshold.
// - Error diffusion (Floyd-Steinberg to Sierra Lite): rows from the top,
//   each from the left, or with bSerpentine every odd row from the right with
//   the kernel mirrored. A pixel's value is its level plus the error spread to
//   it so far, clamped to 0-255 only now that its output is chosen; it is lit
//   when that value is above the threshold, and the difference between the
//   value and its output (255 or 0) is spread to the pixels ahead by the
//   kernel's weights. Shares that would fall beyond the end of a row or below
//   the last row are dropped, never carried over. Errors are kept in 32 bits,
//   as whole numbers of 1/65536 of a level, each share rounded to that; the
//   result is the same on every machine.
// - Bayer n x n: a pixel is lit when its level is above
//   (2m + 1) * 128 / n^2 + (threshold - 128), m being the matrix entry at
//   (x mod n, y mod n); the threshold moves the whole matrix.
// The kernels and the matrices are in the table in Dither.cpp.
OledPageImage DitherPage(const PageGrey& page, EDither method, std::int32_t threshold,
                         bool bSerpentine);

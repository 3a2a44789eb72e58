#pragma once

#include "tests/tone/PictureTestSupport.h"

#include <vector>

// Error diffusion worked out in exact fractions, written from the rule alone
// for the tests: the rows from the top, each from the left (or with
// serpentine every odd row from the right, the kernel mirrored); a pixel's
// value is its level plus the shares of error that reached it, clamped to
// 0-255 when its output is chosen; it is lit when that value is above the
// threshold, and the value less its output (255 or 0) goes to the pixels
// ahead, weight / divisor each; shares beyond the page's edges are dropped.

// One share of an error: to the pixel dx ahead and dy below.
struct CModelTap
{
    int dx, dy, weight;
};

struct CModelKernel
{
    int divisor = 1;
    std::vector<CModelTap> taps;
};

RowBits ExactDiffusion(const PageGrey& page, const CModelKernel& kernel, int threshold,
                       bool bSerpentine);

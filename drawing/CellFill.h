#pragma once

#include "drawing/PictureCells.h"

// The fill tool: the region of cells of the same colour as `seed` that are
// joined to it through their edges (not through corners only) becomes lit or
// dark. A seed beside the picture changes nothing.
void FillRegion(OledPageImage& picture, CellPoint seed, bool bLit);

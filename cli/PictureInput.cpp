#include "cli/PictureInput.h"

#include "canvas/CCanvas.h"
#include "image/PagePicture.h"
#include "util/PrintableName.h"
#include "util/Utf8Path.h"

#include <cstdio>
#include <string>

bool FillCanvasFromPictureFile(std::string_view path, CCanvas& canvas)
{
    std::string reason;
    if (canvas.SetUpCanvas(0, 0) && FillCellsFromPicture(PathFromUtf8(path), canvas, &reason))
    {
        return true;
    }
    std::fprintf(stderr, "%s\n", kPictureRefusedText);
    if (!reason.empty())
    {
        std::fprintf(stderr, "glyphora-cli: cannot read %s: %s\n", PrintableName(path).c_str(),
                     reason.c_str());
    }
    return false;
}

#include "cli/BurnPictures.h"

#include "canvas/CCanvas.h"
#include "canvas/PackPageImage.h"
#include "cli/PictureInput.h"
#include "util/Utf8Path.h"

#include <filesystem>

std::optional<std::vector<CSourcedPicture>>
ReadBurnPictures(std::span<const std::string_view> inputs)
{
    std::vector<CSourcedPicture> pictures;
    for (const std::string_view input : inputs)
    {
        CCanvas canvas;
        if (!FillCanvasFromPictureFile(input, canvas))
        {
            return std::nullopt;
        }
        CSourcedPicture& picture = pictures.emplace_back();
        PackPageImage(canvas, picture.image);
        picture.source.fileName = Utf8FromPath(PathFromUtf8(input).filename());
    }
    return pictures;
}

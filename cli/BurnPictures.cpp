#include "cli/BurnPictures.h"

#include "canvas/CCanvas.h"
#include "canvas/PackPageImage.h"
#include "cli/PictureInput.h"

#include <filesystem>

std::optional<std::vector<CBurnPicture>> ReadBurnPictures(std::span<const std::string_view> inputs)
{
    std::vector<CBurnPicture> pictures;
    for (const std::string_view input : inputs)
    {
        CCanvas canvas;
        if (!FillCanvasFromPictureFile(input, canvas))
        {
            return std::nullopt;
        }
        CBurnPicture& picture = pictures.emplace_back();
        PackPageImage(canvas, picture.image);
        picture.source.fileName = std::filesystem::path(input).filename().string();
    }
    return pictures;
}

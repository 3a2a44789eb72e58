#include "imageio/PngGreyDecode.h"

// Built without libpng: Qt's reader decodes every PNG file.
EPngGreyDecode DecodePngGrey(std::span<const std::uint8_t>, std::int32_t, std::int32_t,
                             CGreyPicture*)
{
    return EPngGreyDecode::NotHandled;
}

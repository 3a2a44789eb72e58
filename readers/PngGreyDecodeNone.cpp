#include "readers/PngGreyDecode.h"

// Built without libpng: Qt's reader decodes every PNG file.
EPngGreyDecode DecodePngGrey(const PngRead&, std::int32_t, std::int32_t, CGreyPicture*)
{
    return EPngGreyDecode::NotHandled;
}

#include "readers/PngGreyDecode.h"

// Built without ISA-L: every PNG file goes through DecodePngGrey.
EPngGreyDecode DecodePlainPngGrey(const PngRead&, std::int32_t, std::int32_t, CGreyPicture*)
{
    return EPngGreyDecode::NotHandled;
}

/*
 * Blends a picture's grey levels with a plain background by their alpha, in place and in whole
 * numbers.
 */
#include "tone/Composite.h"

std::uint8_t BackgroundLevel(EBackground background)
{
    return background == EBackground::White ? 255 : 0;
}

void CompositeOverBackground(CGreyPicture& picture, std::uint8_t background)
{
    if (!picture.HasAlpha())
    {
        return;
    }
    for (std::size_t i = 0; i < picture.grey.size(); ++i)
    {
        const std::uint32_t alpha = picture.alpha[i];
        const std::uint32_t mixed = picture.grey[i] * alpha + background * (255 - alpha);
        // Rounded half up: mixed / 255 + 1/2, in whole numbers.
        picture.grey[i] = std::uint8_t((2 * mixed + 255) / 510);
    }
    // The mix is now in grey; alpha kept here would blend the background in again on a second
    // call.
    picture.alpha.clear();
    picture.alpha.shrink_to_fit();
}

/*
 * Carries a decoded picture through compositing, orientation and placement to page-sized grey
 * levels, then through tone, dithering and optional inversion. PlacedGrey does the first part;
 * RenderPage changes the array it returns in place.
 */
#include "tone/PicturePipeline.h"

#include "tone/Composite.h"
#include "tone/Dither.h"
#include "tone/Orientation.h"
#include "tone/Placement.h"
#include "tone/Tone.h"

#include <optional>

PageGrey PlacedGrey(const CGreyPicture& decoded, const CPictureSettings& settings)
{
    const std::uint8_t background = BackgroundLevel(settings.background);
    const CGreyPicture* pPicture = &decoded;
    std::optional<CGreyPicture> composited;
    if (decoded.HasAlpha())
    {
        composited = decoded;
        CompositeOverBackground(*composited, background);
        pPicture = &*composited;
    }
    std::optional<CGreyPicture> oriented;
    if (settings.rotation != ERotation::None || settings.flip != EFlip::None)
    {
        oriented = OrientPicture(*pPicture, settings.rotation, settings.flip);
        // Frees the composited copy early; pPicture may dangle until the next line moves it on, so
        // nothing may read it in between.
        composited.reset();
        pPicture = &*oriented;
    }
    // Measured after the turn, which exchanges the full sides: a 64 x 128 picture turned by 90
    // degrees is placed as 128 x 64.
    const CPlacement placement = PlacementOf(pPicture->FullWidth(), pPicture->FullHeight(),
                                             settings.fit, settings.offsetX, settings.offsetY);
    return PlacePicture(*pPicture, placement, settings.filter, background);
}

OledPageImage RenderPage(const CGreyPicture& decoded, const CPictureSettings& settings)
{
    PageGrey grey = PlacedGrey(decoded, settings);
    AdjustBrightnessContrast(grey, settings.brightness, settings.contrast);
    OledPageImage page =
        DitherPage(grey, settings.dither, ThresholdOf(settings), settings.bSerpentine);
    if (settings.bInvert)
    {
        page.Invert();
    }
    return page;
}

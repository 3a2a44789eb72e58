/*
 * Converts between packed pages and QImage by walking scan lines as 32-bit pixels, which both
 * image formats used here have.
 */
#include "editor/PageQImage.h"

QImage PageToQImage(const OledPageImage& page)
{
    QImage image(kPageColumns, kPageRows, QImage::Format_RGB32);
    for (int y = 0; y < kPageRows; ++y)
    {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kPageColumns; ++x)
        {
            pLine[x] = page.Lit(x, y) ? kModuleLitColour : kModuleDarkColour;
        }
    }
    return image;
}

// The image must measure at least kPageColumns by kPageRows, as its own size is not checked.
OledPageImage PageFromCoverage(const QImage& image)
{
    OledPageImage page{};
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        const auto* pLine = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (std::int32_t x = 0; x < kPageColumns; ++x)
        {
            // Alpha 127 leaves the pixel as initialised.
            if (qAlpha(pLine[x]) >= 128)
            {
                page.SetLit(x, y, true);
            }
        }
    }
    return page;
}

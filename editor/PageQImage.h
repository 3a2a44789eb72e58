#pragma once

#include "protocol/OledPageImage.h"

#include <QColor>
#include <QImage>

// The one road between the page and Qt's images.

// The module's screen as the program draws it: lit pixels a cool white on
// the dark, unlit panel.
inline constexpr QRgb kModuleLitColour = 0xFFE8F4FF;
inline constexpr QRgb kModuleDarkColour = 0xFF101418;

// The page as a 128 x 64 image (QImage::Format_RGB32) in the module's colours.
QImage PageToQImage(const OledPageImage& page);

// The page of a 128 x 64 image of coverage (QImage::Format_ARGB32_Premultiplied,
// such as drawn text): a pixel is lit when its alpha is at least 128.
OledPageImage PageFromCoverage(const QImage& image);

#pragma once

#include <QColor>

// The module's screen as the program draws it: lit pixels a cool white on
// the dark, unlit panel.
inline constexpr QRgb kModuleLitColour = 0xFFE8F4FF;
inline constexpr QRgb kModuleDarkColour = 0xFF101418;

#pragma once

#include "protocol/OledPageImage.h"

#include <span>
#include <string>
#include <string_view>

// The name a C array gets when its file is called stem: every character that
// cannot stand in an identifier becomes '_', a leading digit is preceded by
// '_', and a C keyword gets a '_' appended. An empty stem gives page_image.
std::string CIdentifierFor(std::string_view stem);

// The page image as C source: a comment, then
// "const unsigned char NAME[1024] = {", 16 bytes a line as 0xNN, and "};".
std::string PageImageSource(const OledPageImage& image, std::string_view name);

// Several page images as C source: one page as PageImageSource writes it;
// more as a comment, then "const unsigned char NAME[N][1024] = {", each page
// as "    {", its bytes 16 a line, "    },", and "};".
std::string PageImagesSource(std::span<const OledPageImage> images, std::string_view name);

#pragma once

#include "pagefile/PageLayout.h"
#include "protocol/OledPageImage.h"

#include <span>
#include <string>
#include <string_view>

// The name a C array gets when its file is called stem: every character that
// cannot stand in an identifier becomes '_', a leading digit is preceded by
// '_', and a C keyword gets a '_' appended. An empty stem gives page_image.
std::string CIdentifierFor(std::string_view stem);

// How the C source lays out the pages and declares its arrays.
struct CCArrayStyle
{
    CPageLayout layout;
    std::string qualifiers = "const"; // the words before the arrays' type
};

// The page images as C source: a comment that says where pixel (x, y) is,
// then for one page "QUALIFIERS unsigned char NAME[1024] = {", 16 bytes a
// line as 0xNN, and "};"; for more "QUALIFIERS unsigned char NAME[N][1024] =
// {", each page as "    {", its bytes 16 a line, "    },", and "};".
std::string PageImagesSource(std::span<const OledPageImage> images, std::string_view name,
                             const CCArrayStyle& style = {});

// The start of a C declaration: "QUALIFIERS TYPE NAME", without a space
// before TYPE when there are no qualifiers.
std::string CDeclaration(std::string_view qualifiers, std::string_view type, std::string_view name);

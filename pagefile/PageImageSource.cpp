/*
 * Writes page images as C source text. PageImagesSource builds a comment, a declaration and the
 * bytes: LayOutPage rearranges each image and AppendBytes prints it, while PixelPlaceText words
 * the comment from the same layout, so that comment and bytes agree. CIdentifierFor makes a usable
 * array name from a file's name; PageImagesSource puts the name it is given into the text
 * unchanged.
 */
#include "pagefile/PageImageSource.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{
// The keywords of C up to C23; none of them can name an array.
// clang-format off
constexpr std::string_view kCKeywords[] = {
    "alignas", "alignof", "auto", "bool", "break", "case", "char", "const", "constexpr", "continue",
    "default", "do", "double", "else", "enum", "extern", "false", "float", "for", "goto", "if",
    "inline", "int", "long", "nullptr", "register", "restrict", "return", "short", "signed",
    "sizeof", "static", "static_assert", "struct", "switch", "thread_local", "true", "typedef",
    "typeof", "typeof_unqual", "union", "unsigned", "void", "volatile", "while", "_Alignas",
    "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128", "_Decimal32",
    "_Decimal64", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
};
// clang-format on

bool IsIdentifierChar(char c)
{
    // ASCII only and independent of the locale; each byte of a UTF-8 letter outside ASCII becomes
    // a '_' of its own.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
} // namespace

std::string CIdentifierFor(std::string_view stem)
{
    if (stem.empty())
    {
        return "page_image";
    }
    std::string name;
    // The '_' goes before the digit and does not replace it, so "3d-walk" becomes "_3d_walk".
    if (stem.front() >= '0' && stem.front() <= '9')
    {
        name += '_';
    }
    for (char c : stem)
    {
        name += IsIdentifierChar(c) ? c : '_';
    }
    // Looked up after the replacement, which can itself produce a keyword: "static-assert" becomes
    // "static_assert" and then "static_assert_".
    if (std::ranges::find(kCKeywords, name) != std::end(kCKeywords))
    {
        name += '_';
    }
    return name;
}

namespace
{
// The page's bytes as 0xNN, 16 a line, each line indented by indent.
void AppendBytes(std::string& text, const OledPageImage& image, std::string_view indent)
{
    for (std::size_t i = 0; i < image.size(); ++i)
    {
        // The text "0xFF," takes 5 characters and the terminating null, so it fits.
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X,", image[i]);
        if (i % 16 == 0)
        {
            text += indent;
        }
        else
        {
            text += ' ';
        }
        text += hex;
        // The line break comes after each 16th byte. A page's 1024 bytes are a multiple of 16, so
        // the text ends with a complete line and the caller's closing brace starts a new one.
        if (i % 16 == 15)
        {
            text += '\n';
        }
    }
}
} // namespace

std::string CDeclaration(std::string_view qualifiers, std::string_view type, std::string_view name)
{
    std::string text(qualifiers);
    text += qualifiers.empty() ? "" : " ";
    text += type;
    text += ' ';
    text += name;
    return text;
}

std::string PageImagesSource(std::span<const OledPageImage> images, std::string_view name,
                             const CCArrayStyle& style)
{
    const std::string place = PixelPlaceText(style.layout);
    const std::string declaration = CDeclaration(style.qualifiers, "unsigned char", name);
    // A single page becomes a plain array of 1024 bytes, without the outer dimension and inner
    // braces used below.
    if (images.size() == 1)
    {
        std::string text = "/* 128 x 64 page image: pixel (x, y) is " + place + ", 1 = lit */\n";
        text += declaration + "[1024] = {\n";
        // LayOutPage returns a new image that lives until the call ends, which is long enough for
        // the reference AppendBytes takes.
        AppendBytes(text, LayOutPage(images.front(), style.layout), "    ");
        text += "};\n";
        return text;
    }
    std::string text = "/* " + std::to_string(images.size()) +
                       " page images of 128 x 64: pixel (x, y) of page n is " + place +
                       " of row n, 1 = lit */\n";
    text += declaration + "[" + std::to_string(images.size()) + "][1024] = {\n";
    for (const OledPageImage& image : images)
    {
        text += "    {\n";
        AppendBytes(text, LayOutPage(image, style.layout), "        ");
        text += "    },\n";
    }
    text += "};\n";
    return text;
}

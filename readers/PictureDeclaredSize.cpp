/*
 * Finds the width and height that a picture file claims in its header, without decoding pixels.
 * DeclaredPictureSize gives the bytes to one parser for each format, and a parser has no result
 * unless the file starts with its own signature, so the first result found is the answer. The
 * binary parsers here check the length and then read numbers at fixed offsets; the text ones work
 * on a view of the file's start and share TakeNumber for their digits.
 */
#include "readers/PictureDeclaredSize.h"

#include <cctype>
#include <string_view>

namespace
{
// Headers are read within their first bytes only.
constexpr std::size_t kHeaderBytes = 4096;

// The view points into the caller's bytes and owns nothing. Its cap bounds the text searches
// below, so a number that lies beyond it is not found.
std::string_view HeaderText(std::span<const std::uint8_t> file)
{
    return {reinterpret_cast<const char*>(file.data()), std::min(file.size(), kHeaderBytes)};
}

// A whole number at text[at] (digits only), at most 10 digits; moves at past it.
std::optional<std::int64_t> TakeNumber(std::string_view text, std::size_t& at)
{
    std::int64_t value = 0;
    std::size_t digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
    {
        // With ten digits at most, value stays at or below 9,999,999,999, so the 64-bit arithmetic
        // cannot overflow.
        if (++digits > 10)
        {
            return std::nullopt;
        }
        value = 10 * value + (text[at++] - '0');
    }
    return digits == 0 ? std::nullopt : std::optional<std::int64_t>(value);
}

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Width and height from text[at] on, each after blanks (and, with
// bComments, # comments up to the line's end).
std::optional<CDeclaredSize> TakeSides(std::string_view text, std::size_t at, bool bComments)
{
    std::int64_t sides[2] = {};
    for (std::int64_t& side : sides)
    {
        while (at < text.size() && (IsBlank(text[at]) || (bComments && text[at] == '#')))
        {
            // A comment is skipped up to its newline, which the next pass takes as a blank.
            // Without a newline, find gives npos and min turns that into the end of the text,
            // where TakeNumber finds no digit and the size is refused.
            at = text[at] == '#' ? std::min(text.size(), text.find('\n', at)) : at + 1;
        }
        const std::optional<std::int64_t> number = TakeNumber(text, at);
        if (!number)
        {
            return std::nullopt;
        }
        side = *number;
    }
    return CDeclaredSize{sides[0], sides[1]};
}

std::optional<CDeclaredSize> PnmDeclaredSize(std::string_view text)
{
    if (text.size() < 3 || text[0] != 'P' || text[1] < '1' || text[1] > '6')
    {
        return std::nullopt;
    }
    return TakeSides(text, 2, true);
}

// Its IHDR chunk's, right after the signature: widths past 2^31 - 1, which
// Qt's reader takes for damage, are too large.
std::optional<CDeclaredSize> PngDeclaredSize(std::span<const std::uint8_t> file)
{
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    if (file.size() < 24 || text.substr(0, 8) != "\x89PNG\r\n\x1a\n" ||
        text.substr(12, 4) != "IHDR")
    {
        return std::nullopt;
    }
    const auto side = [&](std::size_t at)
    {
        // The highest byte comes first: 00 00 02 80 gives 640. Widening each byte before its shift
        // keeps a first byte of 0x80 or more from making the side negative.
        return std::int64_t(file[at]) << 24 | std::int64_t(file[at + 1]) << 16 |
               std::int64_t(file[at + 2]) << 8 | std::int64_t(file[at + 3]);
    };
    return CDeclaredSize{side(16), side(20)};
}

std::optional<CDeclaredSize> WebpDeclaredSize(std::span<const std::uint8_t> file)
{
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    if (file.size() < 30 || text.substr(0, 4) != "RIFF" || text.substr(8, 8) != "WEBPVP8X")
    {
        return std::nullopt;
    }
    const auto side = [&](std::size_t at)
    {
        // Three bytes, lowest first, hold the side less one: 7F 02 00 is 639, so the side is 640.
        // The last byte read is file[29], hence the minimum of 30 above.
        return (std::int64_t(file[at]) | std::int64_t(file[at + 1]) << 8 |
                std::int64_t(file[at + 2]) << 16) +
               1;
    };
    return CDeclaredSize{side(24), side(27)};
}

std::optional<CDeclaredSize> XpmDeclaredSize(std::string_view text)
{
    if (text.find("/* XPM */") != 0)
    {
        return std::nullopt;
    }
    // Without a brace the inner search gives npos, and a search from there finds nothing either,
    // so the one test below covers both a missing brace and a missing quote.
    const std::size_t at = text.find('"', text.find('{'));
    if (at == std::string_view::npos)
    {
        return std::nullopt;
    }
    return TakeSides(text, at + 1, false);
}

// The number of the first "#define NAME<suffix> N" line.
std::optional<std::int64_t> XbmDefine(std::string_view text, std::string_view suffix)
{
    for (std::size_t at = text.find("#define"); at != std::string_view::npos;
         at = text.find("#define", at + 1))
    {
        std::size_t end = at + 7;
        while (end < text.size() && IsBlank(text[end]))
        {
            ++end;
        }
        const std::size_t nameStart = end;
        while (end < text.size() && !IsBlank(text[end]))
        {
            ++end;
        }
        const std::string_view name = text.substr(nameStart, end - nameStart);
        if (name.size() < suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
        {
            continue;
        }
        while (end < text.size() && IsBlank(text[end]))
        {
            ++end;
        }
        // The first name with the suffix decides, even when no number follows it: "#define
        // cat_width 16" gives 16 for "_width", while a value that starts with a minus sign gives
        // no result.
        return TakeNumber(text, end);
    }
    return std::nullopt;
}

std::optional<CDeclaredSize> XbmDeclaredSize(std::string_view text)
{
    if (text.find("#define") != 0)
    {
        return std::nullopt;
    }
    // Each search starts from the top of the text, so the two defines may come in either order.
    const std::optional<std::int64_t> width = XbmDefine(text, "_width");
    const std::optional<std::int64_t> height = XbmDefine(text, "_height");
    if (!width || !height)
    {
        return std::nullopt;
    }
    return CDeclaredSize{*width, *height};
}
} // namespace

std::optional<CDeclaredSize> DeclaredPictureSize(std::span<const std::uint8_t> file)
{
    const std::string_view text = HeaderText(file);
    // The list is built in full before the loop starts, so every parser runs on every file and has
    // to cope with foreign or very short input.
    for (const auto& declared :
         {BmpDeclaredSize(file), GifDeclaredSize(file), PngDeclaredSize(file),
          PnmDeclaredSize(text), WebpDeclaredSize(file), XpmDeclaredSize(text),
          XbmDeclaredSize(text)})
    {
        if (declared)
        {
            return declared;
        }
    }
    return std::nullopt;
}

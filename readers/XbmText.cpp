/*
 * Copies an XBM text with a line break after each comma inside the braces and counts the values in
 * the same pass.
 */
#include "readers/XbmText.h"

#include <cctype>

std::optional<CXbmValues> XbmTextForReader(const QByteArray& text, std::int64_t width,
                                           std::int64_t height, QByteArray* pText)
{
    const qsizetype open = text.indexOf('{');
    const qsizetype close = open < 0 ? -1 : text.indexOf('}', open);
    if (close < 0 || width <= 0 || height <= 0)
    {
        return std::nullopt;
    }
    // X10 pictures hold 16 bits a value, X11 pictures 8.
    const bool bShorts = text.left(open).contains("short");
    // Each row takes whole values: a width of 17 needs 3 a row at 8 bits and 2 at 16.
    const std::int64_t needed = (width + (bShorts ? 15 : 7)) / (bShorts ? 16 : 8) * height;
    std::int64_t values = 0;
    QByteArray out = text.left(open + 1);
    out.reserve(text.size() + (close - open) / 4);
    bool bInValue = false;
    for (qsizetype at = open + 1; at < close; ++at)
    {
        const char c = text[at];
        const bool bValueChar = std::isalnum(static_cast<unsigned char>(c)) != 0;
        // A value starts where a letter or digit follows anything else, so 0x1F counts once and a
        // trailing comma adds none.
        if (bValueChar && !bInValue)
        {
            ++values;
        }
        bInValue = bValueChar;
        out += c;
        if (c == ',')
        {
            out += '\n';
        }
    }
    out += text.mid(close);
    *pText = std::move(out);
    return CXbmValues{values, needed};
}

#include "readers/XbmText.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace
{
// A value as written, "0x" and hex digits or decimal digits, or none.
std::optional<std::uint64_t> ValueOf(const QByteArray& token)
{
    const bool bHex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    const char* pFirst = token.constData() + (bHex ? 2 : 0);
    const char* pLast = token.constData() + token.size();
    std::uint64_t value = 0;
    const auto [pEnd, error] = std::from_chars(pFirst, pLast, value, bHex ? 16 : 10);
    if (pEnd != pLast)
    {
        return std::nullopt;
    }
    // Too large for 64 bits is too large for any value's type.
    return error == std::errc() ? value : UINT64_MAX;
}

void AppendByte(QByteArray& out, std::uint64_t byte)
{
    static const char kDigits[] = "0123456789abcdef";
    out += "0x";
    out += kDigits[(byte >> 4) & 15];
    out += kDigits[byte & 15];
    out += ",\n";
}
} // namespace

std::optional<CXbmValues> XbmTextForReader(const QByteArray& text, std::int64_t width,
                                           std::int64_t height, QByteArray* pText)
{
    const qsizetype open = text.indexOf('{');
    const qsizetype close = open < 0 ? -1 : text.indexOf('}', open);
    if (close < 0 || width <= 0 || height <= 0)
    {
        return std::nullopt;
    }
    CXbmValues result;
    // X10 pictures hold 16 bits a value, X11 pictures 8.
    QByteArray head = text.left(open + 1);
    const bool bShorts = head.contains("short");
    result.bits = bShorts ? 16 : 8;
    result.needed = (width + result.bits - 1) / result.bits * height;
    std::vector<QByteArray> tokens;
    for (qsizetype at = open + 1; at < close;)
    {
        qsizetype end = at;
        while (end < close && std::isalnum(static_cast<unsigned char>(text[end])) != 0)
        {
            ++end;
        }
        if (end > at)
        {
            tokens.push_back(text.mid(at, end - at));
        }
        at = end + 1;
    }
    result.held = std::int64_t(tokens.size());
    const std::uint64_t most = bShorts ? 0xFFFF : 0xFF;
    std::vector<std::uint64_t> values;
    for (const QByteArray& token : tokens)
    {
        const std::optional<std::uint64_t> value = ValueOf(token);
        if (value && *value > most && result.tooLarge.empty())
        {
            result.tooLarge = token.toStdString();
        }
        values.push_back(value.value_or(0));
    }
    // For the reader: a value to a line (it reads lines of a few hundred
    // characters and loses what a longer one holds), two hex digits each
    // (it reads no more of one); an X10 picture's values as those of X11,
    // the low byte first (the left pixels) and a row's last high byte only
    // where the row needs it.
    if (bShorts)
    {
        head.replace("short", "char");
    }
    QByteArray out = head;
    out.reserve(text.size() + 8 * qsizetype(values.size()));
    const std::int64_t rowWords = (width + 15) / 16;
    const std::int64_t rowBytes = (width + 7) / 8;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        AppendByte(out, values[i]);
        if (bShorts && (std::int64_t(i) % rowWords + 1) * 2 <= rowBytes)
        {
            AppendByte(out, values[i] >> 8);
        }
    }
    out += text.mid(close);
    *pText = std::move(out);
    return result;
}

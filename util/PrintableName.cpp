/*
 * Walks a name one UTF-8 sequence at a time, copying printable sequences unchanged and writing the
 * rest as escapes. SequenceLength judges the bytes at a position, PrintableName then looks for
 * control characters, and AppendEscaped writes one byte as two hex digits.
 */
#include "util/PrintableName.h"

#include <cstdint>

namespace
{
void AppendEscaped(std::string& text, std::uint8_t byte)
{
    static const char kHex[] = "0123456789ABCDEF";
    text += "\\x";
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
}

// The length of the valid UTF-8 sequence at name[at], or 0.
std::size_t SequenceLength(std::string_view name, std::size_t at)
{
    const auto lead = std::uint8_t(name[at]);
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass 10FFFF, so they count
    // as invalid, as does a stray continuation byte.
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > name.size())
    {
        return 0;
    }
    // The mask keeps the lead's payload bits: for E2 82 AC it is 0x7F >> 3 = 0x0F, which leaves 2,
    // and the next two bytes make that 0x20AC.
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = std::uint8_t(name[at + i]);
        if ((next & 0xC0) != 0x80)
        {
            return 0;
        }
        code = code << 6 | (next & 0x3Fu);
    }
    const std::uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms fall below the smallest code of their length: E0 80 80 gives 0, under 0x800.
    // Surrogates are refused too.
    const bool bValid =
        code >= smallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    return bValid ? length : 0;
}
} // namespace

std::string PrintableName(std::string_view name)
{
    std::string text;
    text.reserve(name.size());
    for (std::size_t at = 0; at < name.size();)
    {
        const std::size_t length = SequenceLength(name, at);
        const auto lead = std::uint8_t(name[at]);
        // U+0080 to U+009F are encoded as C2 80 to C2 9F, hence the bound on the second byte.
        const bool bControl = (length == 1 && (lead < 0x20 || lead == 0x7F)) ||
                              (length == 2 && lead == 0xC2 && std::uint8_t(name[at + 1]) < 0xA0);
        if (length == 0 || bControl)
        {
            // A C1 character's two bytes are shown both.
            const std::size_t shown = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < shown; ++i)
            {
                AppendEscaped(text, std::uint8_t(name[at + i]));
            }
            // After an invalid byte the scan resumes at the very next one, which may begin a valid
            // sequence.
            at += shown;
            continue;
        }
        text.append(name.substr(at, length));
        at += length;
    }
    return text;
}

/*
 * Rewrites TOML text in one pass from front to back, with just enough of the grammar to tell
 * comments, the four kinds of string and everything else apart. AsciiToml finds where a comment or
 * string starts and passes a string to WriteBasic or WriteLiteral, which read through its end. All
 * of them share one CWriter, which holds the reading place, its line and the output. The first
 * problem stops the pass and leaves the text unfinished, so the problem must be looked at before
 * the text is used.
 */
#include "pageset/SetText.h"

#include <cstdio>

namespace
{
// Reads the set's text and writes it as ASCII, keeping its line.
class CWriter
{
public:
    explicit CWriter(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_at >= m_text.size(); }
    // Past the end this gives '\0', so looking ahead needs no check of its own. A NUL in the text
    // looks the same, which is why the loops ask AtEnd.
    char Peek(std::size_t ahead = 0) const
    {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
    }
    bool LooksAt(std::string_view what) const { return m_text.substr(m_at, what.size()) == what; }
    // The one place that moves m_at and counts lines. It stops at the end, which keeps m_at valid
    // for substr.
    void Skip(std::size_t count = 1)
    {
        for (std::size_t i = 0; i < count && !AtEnd(); ++i)
        {
            m_line += m_text[m_at++] == '\n' ? 1 : 0;
        }
    }
    void Copy(std::size_t count = 1)
    {
        // Before Skip, which moves m_at. Near the end substr takes what is left, and Skip stops
        // there too.
        m_out.text.append(m_text.substr(m_at, count));
        Skip(count);
    }
    void Put(std::string_view text) { m_out.text += text; }

    // The character at the reading place as \UXXXXXXXX, read past; false at a
    // sequence that is not UTF-8.
    bool PutEscaped()
    {
        const auto lead = static_cast<unsigned char>(Peek());
        // 0 stands for a byte that cannot start a sequence, 0x80 to 0xBF. ASCII gives 0 as well,
        // so callers test IsAscii first.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // The lead byte's payload bits, then 6 more from each byte that follows. For C3 A9: 0x03,
        // then 0x03 << 6 | 0x29 = 0xE9, written as \U000000E9.
        std::uint32_t code = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
        for (std::size_t i = 1; i < length; ++i)
        {
            // A sequence cut off by the end of the text reads '\0' here, which is no continuation
            // byte, so it is refused.
            const auto next = static_cast<unsigned char>(Peek(i));
            if ((next & 0xC0) != 0x80)
            {
                return false;
            }
            code = code << 6 | (next & 0x3Fu);
        }
        // The smallest code that needs each length, by length. C0 80 would decode to 0, below
        // 0x80, and is refused as overlong; surrogates and codes past 0x10FFFF are refused as
        // well.
        const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (length == 0 || lead > 0xF4 || code < shortest[length] || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
        {
            return false;
        }
        char escape[16];
        std::snprintf(escape, sizeof escape, "\\U%08X", unsigned(code));
        Put(escape);
        // Nothing is written or read past before the sequence has proved good, so after false the
        // problem is told at the line where it starts.
        Skip(length);
        return true;
    }

    bool Fail(std::string problem)
    {
        m_out.problemLine = m_line;
        m_out.problem = std::move(problem);
        return false;
    }
    // Moves the result out, so it has to be the last call on the writer.
    CAsciiToml Take() { return std::move(m_out); }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    std::int32_t m_line = 1;
    CAsciiToml m_out;
};

bool IsAscii(char c)
{
    // Through unsigned char, because where char is signed a byte such as 0xC3 is negative and
    // would pass as below 0x80.
    return static_cast<unsigned char>(c) < 0x80;
}

constexpr const char* kNotUtf8 = "a string that is not UTF-8";

// A basic string after its opening quotes, through its closing ones.
bool WriteBasic(CWriter& in, bool bMultiLine)
{
    while (!in.AtEnd())
    {
        const char c = in.Peek();
        // The backslash and the character after it go together, so that the quote in \" does not
        // end the string.
        if (c == '\\')
        {
            // Copying two bytes would cut a longer character in half and let a byte that is not
            // ASCII into the output.
            if (!IsAscii(in.Peek(1)))
            {
                return in.Fail("a backslash before a character that is not ASCII");
            }
            in.Copy(2);
        }
        else if (!bMultiLine && (c == '"' || c == '\n'))
        {
            in.Copy();
            return true;
        }
        else if (bMultiLine && in.LooksAt("\"\"\""))
        {
            // Up to two quotes more belong to the string.
            in.Copy(3);
            for (int extra = 0; extra < 2 && in.Peek() == '"'; ++extra)
            {
                in.Copy();
            }
            return true;
        }
        else if (!IsAscii(c))
        {
            if (!in.PutEscaped())
            {
                return in.Fail(kNotUtf8);
            }
        }
        else
        {
            in.Copy();
        }
    }
    // The text ended inside the string. It is written unclosed, which leaves the complaint to the
    // TOML parser.
    return true;
}

// A literal string after its opening quotes, written as the basic string of
// its text, through its closing quotes.
bool WriteLiteral(CWriter& in, bool bMultiLine)
{
    const std::string_view closing = bMultiLine ? "\"\"\"" : "\"";
    in.Put(closing);
    while (!in.AtEnd())
    {
        const char c = in.Peek();
        if ((!bMultiLine && (c == '\'' || c == '\n')) || (bMultiLine && in.LooksAt("'''")))
        {
            const bool bNewLine = c == '\n';
            in.Skip(bMultiLine ? 3 : 1);
            // As in a basic string, up to two more quotes are text. They are put before the
            // closing quotes: '''it'''' becomes """it'""".
            for (int extra = 0; bMultiLine && extra < 2 && in.Peek() == '\''; ++extra)
            {
                in.Put("'");
                in.Skip();
            }
            in.Put(closing);
            in.Put(bNewLine ? "\n" : "");
            return true;
        }
        // Both are plain text in a literal string but special in a basic one: 'C:\a"b' becomes
        // "C:\\a\"b".
        if (c == '\\' || c == '"')
        {
            in.Put("\\");
            in.Copy();
        }
        else if (c == '\t')
        {
            in.Put("\\t");
            in.Skip();
        }
        else if (!IsAscii(c))
        {
            if (!in.PutEscaped())
            {
                return in.Fail(kNotUtf8);
            }
        }
        else
        {
            in.Copy();
        }
    }
    return true;
}
} // namespace

CAsciiToml AsciiToml(std::string_view text)
{
    CWriter in(text);
    bool bGood = true;
    while (bGood && !in.AtEnd())
    {
        const char c = in.Peek();
        if (c == '#')
        {
            // Stops before the newline, which the outer loop copies, so the line count holds. Each
            // byte that is not ASCII gives its own '?', two of them for a character of two bytes.
            while (!in.AtEnd() && in.Peek() != '\n')
            {
                if (IsAscii(in.Peek()))
                {
                    in.Copy();
                }
                else
                {
                    in.Put("?");
                    in.Skip();
                }
            }
        }
        else if (c == '"' || c == '\'')
        {
            // An empty string is no trouble: in "" followed by something other than a quote, one
            // quote opens and WriteBasic closes at the second.
            const bool bMultiLine = in.LooksAt(c == '"' ? "\"\"\"" : "'''");
            if (c == '"')
            {
                in.Copy(bMultiLine ? 3 : 1);
            }
            else
            {
                // Skipped rather than copied, since WriteLiteral puts the opening quotes of a
                // basic string instead.
                in.Skip(bMultiLine ? 3 : 1);
            }
            bGood = c == '"' ? WriteBasic(in, bMultiLine) : WriteLiteral(in, bMultiLine);
        }
        else if (!IsAscii(c))
        {
            bGood = in.Fail("a character that is not ASCII stands outside a string and a comment "
                            "(keys and values other than strings are ASCII)");
        }
        else
        {
            in.Copy();
        }
    }
    return in.Take();
}

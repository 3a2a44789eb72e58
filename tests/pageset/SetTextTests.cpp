// A page set's text as toml++ is given it: ASCII alone, every string's text
// kept, every line where it was.

#include "pageset/PageSetFile.h"
#include "pageset/SetText.h"

#include <gtest/gtest.h>

// A problemLine of 0 means that the text was rewritten; lines count from 1, so it cannot be
// mistaken for one.
TEST(SetText, WritesStringsAsAsciiEscapesAndRefusesBareCharacters)
{
    const struct
    {
        const char* name;
        const char* text;
        // In a comment each byte that is not ASCII becomes a ?, so a two-byte letter gives two. In
        // a string the whole character becomes \U and eight hex digits. Literal strings know no
        // escapes, so one that needs them is written as a basic string, with its own backslashes,
        // double quotes and tabs escaped.
        const char* ascii;        // when written
        std::int32_t problemLine; // else
    } cases[] = {
        {"ASCII only", "a = 1\nb = \"x\"\n", "a = 1\nb = \"x\"\n", 0},
        {"in a comment", "# caf\xc3\xa9\na = 1 # \xe2\x80\x83\n", "# caf??\na = 1 # ???\n", 0},
        {"in a basic string", "a = \"caf\xc3\xa9 \\\" \xf0\x9f\x98\x80\"\n",
         "a = \"caf\\U000000E9 \\\" \\U0001F600\"\n", 0},
        {"in a literal string", "a = 'c\\\"\xc3\xa9\t'\n", "a = \"c\\\\\\\"\\U000000E9\\t\"\n", 0},
        {"in a multi-line string", "a = \"\"\"\n\xc3\xa9 \"\"\n\"\"\"\"\"\n",
         "a = \"\"\"\n\\U000000E9 \"\"\n\"\"\"\"\"\n", 0},
        {"in a multi-line literal string", "a = '''\n\xc3\xa9 # ''\n'''''\n",
         "a = \"\"\"\n\\U000000E9 # ''\n''\"\"\"\n", 0},
        {"a bare key", "a = 1\ncaf\xc3\xa9 = 1\n", "", 2},
        {"after a value", "a = 1\nb = 2 \xc2\xa0\n", "", 2},
        {"a literal string left open", "a = 'x\n\xc3\xa9 = 1\n", "", 2},
        {"the text's first bytes", "\xef\xb7\xbfm\x01", "", 1},
        {"a quote in a comment", "# it's\nb = \xc3\xa9\n", "", 2},
        {"a hash in a string", "a = \"#\" \xc3\xa9\n", "", 1},
        {"a string that is not UTF-8", "a = 1\nb = \"\xc3\"\n", "", 2},
        {"a sequence too long", "b = \"\xc0\xaf\"\n", "", 1},
        {"a surrogate", "b = \"\xed\xa0\x80\"\n", "", 1},
        {"a backslash before a letter that is not ASCII", "b = \"\\\xc3\xa9\"\n", "", 1},
    };
    // The refused rows also check that the scan knows where it is: an apostrophe in a comment
    // opens no string, and a # in a string opens no comment.
    for (const auto& c : cases)
    {
        const CAsciiToml ascii = AsciiToml(c.text);
        EXPECT_EQ(ascii.problemLine, c.problemLine) << c.name << ": " << ascii.problem;
        if (c.problemLine == 0)
        {
            EXPECT_EQ(ascii.text, c.ascii) << c.name;
        }
        else
        {
            EXPECT_FALSE(ascii.problem.empty()) << c.name;
        }
    }
}

// The strings' texts as the set gives them, whichever kind of string.
TEST(SetText, KeepsTheTextOfEveryKindOfString)
{
    const char* const kinds[] = {"\"caf\xc3\xa9.png\"", "'caf\xc3\xa9.png'",
                                 "\"\"\"caf\xc3\xa9.png\"\"\"", "'''caf\xc3\xa9.png'''"};
    for (const char* kind : kinds)
    {
        CPageSetProblem problem;
        const std::string text =
            std::string("[[page]]\nname = \"n\"\nsource = ") + kind + "\npage = 1\n";
        // The result is not needed, as the set is refused in every case. The reason repeats the
        // source's text after the rewriting and the TOML parser, which shows whether the letter
        // came through both.
        ParsePageSet(text, "/nowhere/set.toml", &problem);
        // The picture is missing: the problem names it as the set does.
        EXPECT_TRUE(problem.reason.starts_with("caf\xc3\xa9.png: no such picture"))
            << kind << ": " << problem.reason;
        EXPECT_EQ(problem.line, 3) << kind;
    }
}

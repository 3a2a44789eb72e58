#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A page set's text as toml++ is given it: ASCII alone. toml++ 3.3 reaches an
// unreachable point, undefined behaviour, when it asks whether one of many
// characters that are not ASCII is whitespace, which it does wherever it
// looks for the end of a token; with ASCII alone it never asks. Every
// character that is not ASCII in a string is written as its \UXXXXXXXX
// escape (a literal string becomes the basic string of the same text), in a
// comment as '?'; lines stay where they are.
struct CAsciiToml
{
    std::string text;
    std::int32_t problemLine = 0; // from 1, when the text cannot be so written
    std::string problem;          // why, for the user
};

// Refused: a character that is not ASCII outside a string and a comment
// (TOML allows none there), a string that is not UTF-8, a backslash before a
// character that is not ASCII.
CAsciiToml AsciiToml(std::string_view text);

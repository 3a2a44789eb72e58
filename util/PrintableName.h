#pragma once

#include <string>
#include <string_view>

// A name (a file's, a module's; UTF-8) as the programs show it in their
// messages: every control character (C0, DEL, C1) and every byte that is no
// part of valid UTF-8 shown as \xNN, so that no name moves a terminal's
// cursor, retitles it, rings it or forges a line of its own.
std::string PrintableName(std::string_view name);

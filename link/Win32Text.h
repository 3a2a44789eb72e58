#pragma once

#include <string>
#include <string_view>

// Texts between this program (UTF-8) and the Windows API (UTF-16).
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The system's own words for an error code of GetLastError, without the
// line end and the full stop it ends with: "Access is denied".
std::string SystemErrorText(unsigned long errorCode);

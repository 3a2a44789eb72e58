/*
 * Converts text between UTF-8 and UTF-16 and words system error codes. Each conversion calls the
 * API twice, first for the length and then to fill a string of that size.
 */
#include "link/Win32Text.h"

#include <windows.h>

std::wstring WideFromUtf8(std::string_view text)
{
    // The API reports a length of 0 as an error, so empty text is answered here.
    if (text.empty())
    {
        return {};
    }
    // With an explicit length the text needs no terminating null, and the size counts none.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
    {
        return {};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string narrow(std::size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr,
                          nullptr);
    return narrow;
}

std::string SystemErrorText(unsigned long errorCode)
{
    char* pText = nullptr;
    // The system allocates the buffer, so it must go back through LocalFree.
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, errorCode, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<char*>(&pText), 0, nullptr);
    std::string text = length > 0 ? std::string(pText, length) : std::string();
    ::LocalFree(pText);
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
    {
        text.pop_back();
    }
    // A code without a message still gets a text, with its number.
    return text.empty() ? "system error " + std::to_string(errorCode) : text;
}

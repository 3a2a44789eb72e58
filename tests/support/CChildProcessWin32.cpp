// On Windows the tests only run programs to their end: RunProgram, with
// standard output and error through pipes read by threads of their own.

#include "tests/support/CChildProcess.h"

#include <thread>
#include <windows.h>

namespace
{
// Converts UTF-8 in two calls: the first only asks for the length. The byte count is passed
// explicitly, so no terminating null is counted, and an empty text gives an empty result.
std::wstring Wide(const std::string& text)
{
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

// One argument as CommandLineToArgvW and the C library read it back: in
// quotes, with the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument)
    {
        if (c == L'\\')
        {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows, so they are held back until the next
        // character is known. For a\"b the one backslash becomes three: two that read back as one,
        // and one that escapes the quote.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// Returns once the pipe is empty and every write handle to it is closed, which is why RunProgram
// closes its own copies after starting the program.
void ReadAll(HANDLE hPipe, std::string& into)
{
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(hPipe, chunk, sizeof chunk, &got, nullptr) && got > 0)
    {
        into.append(chunk, got);
    }
}
} // namespace

CProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       bool /*bErrorOnTerminal: no terminal to stand in on Windows*/,
                       std::chrono::milliseconds wait, const std::filesystem::path& workFolder)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE hOutRead = nullptr;
    HANDLE hOutWrite = nullptr;
    HANDLE hErrRead = nullptr;
    HANDLE hErrWrite = nullptr;
    if (!::CreatePipe(&hOutRead, &hOutWrite, &inherit, 0) ||
        !::CreatePipe(&hErrRead, &hErrWrite, &inherit, 0))
    {
        return {};
    }
    ::SetHandleInformation(hOutRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(hErrRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE hNull = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);

    std::wstring commandLine = Quoted(Wide(program));
    for (const std::string& arg : args)
    {
        commandLine += L" " + Quoted(Wide(arg));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = hNull;
    startup.hStdOutput = hOutWrite;
    startup.hStdError = hErrWrite;
    PROCESS_INFORMATION process{};
    const std::wstring folder = workFolder.wstring();
    // With no application name, the program is found from the first quoted part of the command
    // line. CreateProcessW may write into that buffer, so it must not be const.
    const BOOL bStarted =
        ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    ::CloseHandle(hOutWrite);
    ::CloseHandle(hErrWrite);
    ::CloseHandle(hNull);
    CProgramRun run;
    if (bStarted)
    {
        // The readers start before the wait: a program that fills a pipe nobody empties would
        // block and never end.
        std::thread outReader(ReadAll, hOutRead, std::ref(run.out));
        std::thread errReader(ReadAll, hErrRead, std::ref(run.err));
        if (::WaitForSingleObject(process.hProcess, DWORD(wait.count())) != WAIT_OBJECT_0)
        {
            ::TerminateProcess(process.hProcess, 1);
            ::WaitForSingleObject(process.hProcess, INFINITE);
        }
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process.hProcess, &exitCode);
        // Codes above 0x7FFFFFFF turn negative: 0xC0000005 becomes -1073741819. A program killed
        // after the wait gives 1, and one that never started keeps -1.
        run.exitCode = int(exitCode);
        // The threads write into run and read from the pipe handles, so both must end before the
        // handles are closed and run is returned.
        outReader.join();
        errReader.join();
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(hOutRead);
    ::CloseHandle(hErrRead);
    return run;
}

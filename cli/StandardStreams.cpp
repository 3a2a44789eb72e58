#include "cli/StandardStreams.h"

#include "cli/CliCommands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
// Flushes and closes stream; false when a write to it failed, now or
// earlier. *pError is the system's error number when it is known, else 0.
bool CloseStream(std::FILE* stream, int* pError)
{
    errno = 0;
    bool bWritten = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    *pError = bWritten ? 0 : errno;
    if (std::fclose(stream) != 0)
    {
        bWritten = false;
        *pError = errno;
    }
    return bWritten;
}
} // namespace

int CloseStandardStreams(int exitCode)
{
    const int failedCode = exitCode == kExitOk ? kExitFailed : exitCode;
    int error = 0;
    const bool bOutputWritten = CloseStream(stdout, &error);
    if (!bOutputWritten)
    {
        if (error != 0)
        {
            std::fprintf(stderr, "glyphora-cli: cannot write standard output: %s\n",
                         std::strerror(error));
        }
        else
        {
            std::fputs("glyphora-cli: cannot write standard output\n", stderr);
        }
    }
    const bool bErrorWritten = CloseStream(stderr, &error);
    return bOutputWritten && bErrorWritten ? exitCode : failedCode;
}

#include "util/ReadOnlyFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Binary, since text mode would end the file at the first byte 1A and turn
// every CR LF into LF; not inherited by child processes. The name goes as
// UTF-16, so that every file name the system allows can be opened.
int OpenReadOnly(const std::filesystem::path& path)
{
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

// Opened waiting already.
void WaitForPipeReads(int) {}

// The C library has no pread: the descriptor's position is moved instead,
// which no other reader of the same descriptor relies on.
std::int64_t ReadFileAt(int fd, std::uint64_t offset, std::uint8_t* pBytes, std::size_t size)
{
    if (::_lseeki64(fd, std::int64_t(offset), SEEK_SET) < 0)
    {
        return -1;
    }
    return ::_read(fd, pBytes, unsigned(std::min<std::size_t>(size, INT_MAX)));
}

// The write time in the system's units of 100 ns.
bool StampFile(int fd, CFileStamp* pStamp)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION information = {};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &information))
    {
        return false;
    }
    const auto join = [](DWORD high, DWORD low)
    { return std::int64_t((std::uint64_t(high) << 32) | low); };
    *pStamp = {join(information.nFileSizeHigh, information.nFileSizeLow),
               join(information.ftLastWriteTime.dwHighDateTime,
                    information.ftLastWriteTime.dwLowDateTime) *
                   100,
               0};
    return true;
}

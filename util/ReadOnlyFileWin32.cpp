#include "util/ReadOnlyFile.h"

#include <fcntl.h>
#include <io.h>

// Binary, since text mode would end the file at the first byte 1A and turn
// every CR LF into LF; not inherited by child processes. The name goes as
// UTF-16, so that every file name the system allows can be opened.
int OpenReadOnly(const std::filesystem::path& path)
{
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

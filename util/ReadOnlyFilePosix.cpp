#include "util/ReadOnlyFile.h"

#include <fcntl.h>

// Reads of a regular file do not heed O_NONBLOCK.
int OpenReadOnly(const std::filesystem::path& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

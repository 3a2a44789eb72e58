/*
 * Asks the system what standard output's descriptor refers to.
 */
#include "util/StandardOutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

bool IsStandardOutputFile(const std::filesystem::path& path)
{
    struct stat output = {};
    struct stat file = {};
    // An inode number is unique only within its device, so both must match; stat follows symbolic
    // links, so a link to the output file matches too.
    return ::fstat(STDOUT_FILENO, &output) == 0 && ::stat(path.c_str(), &file) == 0 &&
           output.st_dev == file.st_dev && output.st_ino == file.st_ino;
}

bool IsStandardOutputTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

// Standard output and error of glyphora-cli carry the same bytes on Windows
// as elsewhere: a page image written to standard output must not have every
// 0A turned into 0D 0A, and the texts end their lines with LF, which the
// console shows as a line end all the same. Set before main runs, so that
// nothing is written in text mode first.

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace
{
const bool g_bBinaryStreams = ::_setmode(::_fileno(stdout), _O_BINARY) != -1 &&
                              ::_setmode(::_fileno(stderr), _O_BINARY) != -1;
} // namespace

#include "cli/StandardStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

// A serial port is a handle of its own on Windows, never one of the C
// library's descriptors 0 to 2, so none needs reserving. Standard output and
// error are made binary instead, so that they carry the same bytes as
// elsewhere: a page image written to standard output must not have every 0A
// turned into 0D 0A, and the texts end their lines with LF, which the console
// shows as a line end all the same.
void ReserveStandardDescriptors()
{
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

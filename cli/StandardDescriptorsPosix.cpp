#include "cli/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void ReserveStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    {
        // The lowest free descriptor is the one opened, so the lower ones
        // being taken by now, the open takes fd itself.
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
        {
            const int opened = open("/dev/null", O_RDONLY);
            if (opened >= 0 && opened != fd)
            {
                close(opened);
            }
        }
    }
}

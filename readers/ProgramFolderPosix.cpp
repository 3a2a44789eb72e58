/*
 * Returns an empty string, so the reader environment adds no library path.
 */
#include "readers/ProgramFolder.h"

QString ProgramPluginFolder()
{
    return {};
}

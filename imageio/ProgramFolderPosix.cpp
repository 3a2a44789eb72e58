/*
 * Names no plugin folder: the result is a null string.
 */
#include "imageio/ProgramFolder.h"

QString ProgramPluginFolder()
{
    return {};
}

/*
 * The build without a virtual module: a start returns null and leaves the caller's device string
 * as it was.
 */
#include "app/SimulatedModule.h"

#include <cstdio>

std::unique_ptr<CSimulatedModule> StartSimulatedModule(std::string&)
{
    std::fputs("glyphora: this build has no virtual module (it answers on a pseudo-terminal, "
               "which Windows lacks).\n",
               stderr);
    return nullptr;
}

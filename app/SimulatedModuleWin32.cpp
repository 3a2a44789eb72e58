#include "app/SimulatedModule.h"

#include <cstdio>

std::shared_ptr<void> StartSimulatedModule(std::string&)
{
    std::fputs("glyphora: this build has no virtual module (it answers on a pseudo-terminal, "
               "which Windows lacks).\n",
               stderr);
    return nullptr;
}

#pragma once

#include <cstdint>

// The number of processors this process may run on (at least 1): on Linux
// those of its affinity mask, so that a program started under taskset counts
// only the ones it was given.
std::int32_t UsableProcessorCount();

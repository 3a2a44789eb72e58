/*
 * Counts the processors in the calling thread's affinity mask, or asks the standard library when
 * the mask cannot be read.
 */
#include "util/ProcessorCount.h"

#include <algorithm>
#include <sched.h>
#include <thread>

std::int32_t UsableProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
    {
        return std::max(1, CPU_COUNT(&set));
    }
    // hardware_concurrency gives 0 when the count is unknown.
    return std::max(1, int(std::thread::hardware_concurrency()));
}

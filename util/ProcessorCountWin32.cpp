/*
 * Takes the standard library's processor count, with 1 standing in for an unknown count of 0.
 */
#include "util/ProcessorCount.h"

#include <algorithm>
#include <thread>

std::int32_t UsableProcessorCount()
{
    return std::max(1, int(std::thread::hardware_concurrency()));
}

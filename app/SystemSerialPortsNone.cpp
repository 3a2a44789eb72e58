/*
 * Lists no ports: callers get an empty vector, not a failure.
 */
#include "app/SystemSerialPorts.h"

std::vector<CSerialPortEntry> SystemSerialPorts()
{
    return {};
}

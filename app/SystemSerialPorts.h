#pragma once

#include "app/SerialPortList.h"

#include <vector>

// The serial ports as the system lists them, with what it knows of each:
// Qt Serial Port's QSerialPortInfo (SystemSerialPortsQt.cpp), or none in a
// build without Qt Serial Port (SystemSerialPortsNone.cpp: the Qt built for
// Windows lacks it), where the dialog's field takes the device.
std::vector<CSerialPortEntry> SystemSerialPorts();

#pragma once

#include "app/SerialPortList.h"

#include <vector>

// The serial ports as the system lists them, with what it knows of each:
// Qt Serial Port's QSerialPortInfo (SystemSerialPortsQt.cpp), or on Windows
// the ports its drivers announce and the Ports devices with their friendly
// names (SystemSerialPortsWin32.cpp), each by the device its COM name
// opens (\\.\COM5).
std::vector<CSerialPortEntry> SystemSerialPorts();

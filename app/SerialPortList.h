#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A serial port as the Port… dialog lists it.
struct CSerialPortEntry
{
    QString device{};       // what the port opens: /dev/ttyUSB0, \\.\COM3, or a path as typed
    QString description{};  // the system's (on Windows the device's friendly name)
    QString manufacturer{}; // empty when the system does not know them
    QString vendorId{};     // the USB vendor id in four hex digits
    QString productId{};    // the USB product id in four hex digits
    QString serialNumber{};
    // Names that keep to the adapter when it is plugged in again under
    // another device (/dev/serial/by-id/...).
    QStringList stableNames{};
    bool bListed = true; // false: a typed path that the system does not list
};

// Where Linux keeps the names of the serial adapters by their ids.
inline constexpr const char* kStableNamesFolder = "/dev/serial/by-id";

// The serial ports present, as the system lists them (SystemSerialPorts:
// Qt Serial Port's QSerialPortInfo, or the Windows lists), in the order of their devices, each with
// the names in stableNamesFolder that link to it; a name that links to a device the system does not
// list makes an entry of its own. A folder that does not exist (on Windows, on a machine without
// USB adapters) adds nothing.
std::vector<CSerialPortEntry>
ListSerialPorts(const QString& stableNamesFolder = QString::fromLatin1(kStableNamesFolder));

// What is known of a device path typed by the user: the listed entry that
// it names, by its device (a port name as the port opens it: COM3 is
// \\.\COM3 on Windows) or by one of its stable names (links followed), or
// else an entry of its own (not listed) that says whether the path exists
// and to which device it links.
CSerialPortEntry DescribeDevicePath(const QString& path,
                                    const std::vector<CSerialPortEntry>& listed);

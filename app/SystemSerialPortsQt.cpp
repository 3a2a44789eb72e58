/*
 * Turns each port that Qt Serial Port reports into one entry, in Qt's order; the fields not set
 * here keep their defaults, so stableNames is empty and bListed true.
 */
#include "app/SystemSerialPorts.h"

#include <QSerialPortInfo>

namespace
{
QString HexId(bool bKnown, quint16 id)
{
    // The flag tells an unknown id (empty text) from the id 0 ("0000"); 0x403 gives "0403".
    return bKnown ? QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')) : QString();
}
} // namespace

std::vector<CSerialPortEntry> SystemSerialPorts()
{
    std::vector<CSerialPortEntry> entries;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    {
        entries.push_back(
            {.device = info.systemLocation(),
             .description = info.description(),
             .manufacturer = info.manufacturer(),
             .vendorId = HexId(info.hasVendorIdentifier(), info.vendorIdentifier()),
             .productId = HexId(info.hasProductIdentifier(), info.productIdentifier()),
             .serialNumber = info.serialNumber()});
    }
    return entries;
}

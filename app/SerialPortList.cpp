/*
 * Joins the system's serial ports with the stable names that link to them, and finds the entry for
 * a path the user typed. Both sides are compared by the device that remains once links are
 * followed, so several names for one device end up in one entry. DescribeDevicePath expects the
 * list that ListSerialPorts made.
 */
#include "app/SerialPortList.h"

#include "app/SystemSerialPorts.h"
#include "link/CComPort.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace
{
// The device a path names, its links followed; the path itself when it
// names nothing.
QString DeviceOf(const QString& path)
{
    // Empty for a path that does not exist or a broken link.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}
} // namespace

std::vector<CSerialPortEntry> ListSerialPorts(const QString& stableNamesFolder)
{
    std::vector<CSerialPortEntry> entries = SystemSerialPorts();
    // QDir::System is needed for device nodes and broken links to be listed; a folder that does
    // not exist gives no names.
    const QFileInfoList names =
        QDir(stableNamesFolder)
            .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& name : names)
    {
        const QString device = DeviceOf(name.absoluteFilePath());
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const CSerialPortEntry& e) { return e.device == device; });
        if (entry == entries.end())
        {
            entries.push_back({.device = device});
            // push_back may move the elements, so the iterator is taken anew.
            entry = entries.end() - 1;
        }
        entry->stableNames.push_back(name.absoluteFilePath());
    }
    // Compared as text: ttyUSB10 comes before ttyUSB2.
    std::sort(entries.begin(), entries.end(),
              [](const CSerialPortEntry& a, const CSerialPortEntry& b)
              { return a.device < b.device; });
    return entries;
}

CSerialPortEntry DescribeDevicePath(const QString& path,
                                    const std::vector<CSerialPortEntry>& listed)
{
    const QString device = DeviceOf(path);
    // Lets a port name match as well as a path.
    const QString portDevice =
        QString::fromStdString(CComPort::DeviceForPortName(path.toStdString()));
    for (const CSerialPortEntry& entry : listed)
    {
        if (entry.device == path || entry.device == device || entry.device == portDevice ||
            entry.stableNames.contains(path))
        {
            return entry;
        }
    }
    // Nothing matched: the path is kept as typed, and the description tells why it is not in the
    // list.
    CSerialPortEntry typed{.device = path, .bListed = false};
    if (!QFileInfo::exists(path))
    {
        typed.description = QStringLiteral("No such device");
    }
    else if (device != path)
    {
        typed.description = QStringLiteral("Not listed by the system; links to %1").arg(device);
    }
    else
    {
        typed.description = QStringLiteral("Not listed by the system");
    }
    return typed;
}

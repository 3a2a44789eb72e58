#include "app/SystemSerialPorts.h"

#include "link/CComPort.h"

#include <windows.h>
// (after windows.h, which they need)
#include <algorithm>
#include <devguid.h>
#include <setupapi.h>
#include <vector>

namespace
{
// A text of the registry (REG_SZ), empty when the value is missing or is not text.
QString RegistryText(HKEY key, const wchar_t* pName)
{
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, pName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
    {
        return QString();
    }
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(key, pName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                           &size) != ERROR_SUCCESS)
    {
        return QString();
    }
    return QString::fromWCharArray(text.data());
}

// A text property of a device (the first of a list), empty when it has none.
QString DeviceText(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property)
{
    DWORD size = 0;
    ::SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr, nullptr, 0, &size);
    if (size == 0)
    {
        return QString();
    }
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    if (!::SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr,
                                             reinterpret_cast<BYTE*>(text.data()), size, nullptr))
    {
        return QString();
    }
    return QString::fromWCharArray(text.data());
}

// The four hex digits after a marker of a USB hardware id
// ("USB\VID_0403&PID_6001&REV_0600"), empty when it has none.
QString UsbIdAfter(const QString& hardwareId, QLatin1String marker)
{
    const qsizetype at = hardwareId.indexOf(marker, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : hardwareId.mid(at + marker.size(), 4).toLower();
}

// The serial number of a USB device's instance id ("USB\VID_0403&PID_6001\A50285BI");
// a last part with '&' is a number the system made up, which the adapter
// does not keep.
QString SerialNumberOf(const QString& instanceId)
{
    if (!instanceId.startsWith(QLatin1String("USB\\"), Qt::CaseInsensitive))
    {
        return QString();
    }
    const QString last = instanceId.section(QLatin1Char('\\'), -1);
    return last.contains(QLatin1Char('&')) ? QString() : last;
}

// The entry of a port by its name ("COM5"), made when there is none; its
// device is what the port opens (\\.\COM5, as COM10 and up need).
CSerialPortEntry& EntryFor(std::vector<CSerialPortEntry>& entries, const QString& portName)
{
    const QString device =
        QString::fromStdString(CComPort::DeviceForPortName(portName.toUpper().toStdString()));
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const CSerialPortEntry& e) { return e.device == device; });
    if (entry != entries.end())
    {
        return *entry;
    }
    entries.push_back({.device = device});
    return entries.back();
}

// The ports the drivers announce (HARDWARE\DEVICEMAP\SERIALCOMM), each with
// its driver's device name ("\Device\Serial0", "\Device\VCP0") until the
// device's own description replaces it.
void AddAnnouncedPorts(std::vector<CSerialPortEntry>& entries)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                        &key) != ERROR_SUCCESS)
    {
        return;
    }
    for (DWORD index = 0;; ++index)
    {
        wchar_t name[256];
        DWORD nameLength = DWORD(std::size(name));
        wchar_t port[256] = {};
        DWORD portSize = sizeof(port) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = ::RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                            reinterpret_cast<BYTE*>(port), &portSize);
        if (result == ERROR_NO_MORE_ITEMS)
        {
            break;
        }
        if (result != ERROR_SUCCESS || type != REG_SZ || port[0] == L'\0')
        {
            continue;
        }
        CSerialPortEntry& entry = EntryFor(entries, QString::fromWCharArray(port));
        entry.description = QString::fromWCharArray(name, int(nameLength));
    }
    ::RegCloseKey(key);
}

// The devices of the Ports class (serial and parallel ports) with a COM
// name: their friendly names, makers and USB ids.
void AddPortDevices(std::vector<CSerialPortEntry>& entries)
{
    const HDEVINFO devices =
        ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
    {
        return;
    }
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index)
    {
        const HKEY key =
            ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE)
        {
            continue;
        }
        const QString port = RegistryText(key, L"PortName");
        ::RegCloseKey(key);
        if (!port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        {
            continue; // a printer's port
        }
        CSerialPortEntry& entry = EntryFor(entries, port);
        QString description = DeviceText(devices, device, SPDRP_FRIENDLYNAME);
        if (description.isEmpty())
        {
            description = DeviceText(devices, device, SPDRP_DEVICEDESC);
        }
        if (!description.isEmpty())
        {
            entry.description = description;
        }
        entry.manufacturer = DeviceText(devices, device, SPDRP_MFG);
        const QString hardwareId = DeviceText(devices, device, SPDRP_HARDWAREID);
        entry.vendorId = UsbIdAfter(hardwareId, QLatin1String("VID_"));
        entry.productId = UsbIdAfter(hardwareId, QLatin1String("PID_"));
        wchar_t instanceId[512] = {};
        if (::SetupDiGetDeviceInstanceIdW(devices, &device, instanceId,
                                          DWORD(std::size(instanceId)), nullptr))
        {
            entry.serialNumber = SerialNumberOf(QString::fromWCharArray(instanceId));
        }
    }
    ::SetupDiDestroyDeviceInfoList(devices);
}
} // namespace

std::vector<CSerialPortEntry> SystemSerialPorts()
{
    std::vector<CSerialPortEntry> entries;
    AddAnnouncedPorts(entries);
    AddPortDevices(entries);
    return entries;
}

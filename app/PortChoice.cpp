/*
 * Keeps the chosen port in the program's settings and decides which device the module is opened
 * on, in a fixed order of preference.
 */
#include "app/PortChoice.h"

#include "link/CComPort.h"

#include <QSettings>

namespace
{
QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("glyphora"), QStringLiteral("glyphora"));
}
} // namespace

std::string RememberedPort()
{
    // A key that was never written gives an invalid value, which converts to the empty string.
    return ProgramSettings().value(QString::fromLatin1(kPortChoiceKey)).toString().toStdString();
}

void RememberPort(const std::string& device)
{
    ProgramSettings().setValue(QString::fromLatin1(kPortChoiceKey), QString::fromStdString(device));
}

std::string ModuleDevice(const CCommandLine& line, const std::string& rememberedPort)
{
    if (!line.device.empty())
    {
        return CComPort::DeviceForPortName(line.device);
    }
    if (!line.bSimulate && !rememberedPort.empty())
    {
        return CComPort::DeviceForPortName(rememberedPort);
    }
    return CComPort::DefaultDevice();
}

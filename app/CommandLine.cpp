/*
 * Turns the program's arguments into a CCommandLine and supplies the help and version texts. One
 * pass from left to right fills in the fields; a request for help or the version, or a bad
 * argument, ends it at once, so whatever follows is not looked at. The rule that spans several
 * options is checked after the pass, when all of them are known. Nothing is printed or opened
 * here: the caller reads the outcome from action, and fields read before a failure stay filled in,
 * so action has to be looked at first.
 */
#include "app/CommandLine.h"

#include "link/CComPort.h"
#include "modulemap/ModuleMapLocation.h"

namespace
{
// UsageText replaces %1 with the default port's name, so another percent sign followed by a digit
// in this text would be taken for a place marker too.
constexpr const char* kUsage =
    "Usage: glyphora [--port DEVICE | --simulate | --offline] [--module NAME]\n"
    "                [--trace FILE]\n"
    "\n"
    "Paints 128 x 64 pictures and burns them into the pages of an OLED display\n"
    "module on a serial line.\n"
    "\n"
    "  --port DEVICE  the module's serial device (default: %1)\n"
    "  --simulate     start a virtual module in the program and use it\n"
    "  --offline      open no port: paint, open and save without a module\n"
    "  --module NAME  the module whose map the Pages tab shows and keeps, in\n"
    "                 $XDG_DATA_HOME/glyphora/modules/NAME.pages (default\n"
    "                 \"default\"; with --simulate \"virtual\", begun afresh\n"
    "                 at each start as the virtual module is)\n"
    "  --trace FILE   write every byte sent to and received from the module,\n"
    "                 with its time, into FILE (for a bug report)\n"
    "  --help         show this text\n"
    "  --version      show the program's version\n";
} // namespace

CCommandLine ParseCommandLine(const QStringList& arguments)
{
    CCommandLine line;
    bool bPortGiven = false;
    // A branch that takes its value from the next argument advances i itself: in "--port X
    // --offline" the X is consumed and the loop goes on at --offline.
    for (qsizetype i = 1; i < arguments.size(); ++i)
    {
        const QString& argument = arguments[i];
        if (argument == u"--help" || argument == u"-h")
        {
            // Returns before the check for conflicting options, so "--port X --simulate --help"
            // still shows the help.
            line.action = CCommandLine::Action::ShowHelp;
            return line;
        }
        if (argument == u"--version")
        {
            line.action = CCommandLine::Action::ShowVersion;
            return line;
        }
        if (argument == u"--simulate")
        {
            line.bSimulate = true;
        }
        else if (argument == u"--offline")
        {
            line.bOffline = true;
        }
        else if (argument == u"--module" || argument.startsWith(u"--module="))
        {
            // Has to come before the ++i below, which would otherwise read past the end of the
            // list.
            if (argument == u"--module" && i + 1 == arguments.size())
            {
                line.action = CCommandLine::Action::Fail;
                line.error = QStringLiteral("--module needs a name.");
                return line;
            }
            // sizeof counts the literal's closing null, hence the - 1: "--module=" is 9
            // characters, and "--module=lab" gives "lab".
            const QString name = argument == u"--module"
                                     ? arguments[++i]
                                     : argument.mid(qsizetype(sizeof("--module=") - 1));
            // An empty answer means that the name is accepted; otherwise the answer is itself the
            // error text.
            const std::string problem = CheckModuleName(name.toStdString());
            if (!problem.empty())
            {
                line.action = CCommandLine::Action::Fail;
                line.error = QString::fromStdString(problem);
                return line;
            }
            line.moduleName = name.toStdString();
        }
        else if (argument == u"--trace" || argument.startsWith(u"--trace="))
        {
            // A missing value becomes an empty string here, so the one check below refuses a final
            // "--trace", a bare "--trace=" and a second --trace alike.
            const QString file = argument == u"--trace"
                                     ? (i + 1 < arguments.size() ? arguments[++i] : QString())
                                     : argument.mid(qsizetype(sizeof("--trace=") - 1));
            if (file.isEmpty() || !line.traceFile.isEmpty())
            {
                line.action = CCommandLine::Action::Fail;
                line.error = QStringLiteral("--trace needs a file, once.");
                return line;
            }
            line.traceFile = file;
        }
        else if (argument == u"--port" || argument.startsWith(u"--port="))
        {
            QString device;
            if (argument == u"--port")
            {
                if (i + 1 == arguments.size())
                {
                    line.action = CCommandLine::Action::Fail;
                    line.error = QStringLiteral("--port needs a device.");
                    return line;
                }
                device = arguments[++i];
            }
            else
            {
                device = argument.mid(qsizetype(sizeof("--port=") - 1));
            }
            if (device.isEmpty())
            {
                line.action = CCommandLine::Action::Fail;
                line.error = QStringLiteral("--port needs a device.");
                return line;
            }
            // A second --port replaces the first, and counts only once in the check after the
            // loop.
            line.device = device.toStdString();
            bPortGiven = true;
        }
        else
        {
            line.action = CCommandLine::Action::Fail;
            line.error = QStringLiteral("Unknown argument: %1").arg(argument);
            return line;
        }
    }
    // Each flag counts as 0 or 1: "--port X --simulate" gives 2 and is refused, while --simulate
    // given twice still gives 1.
    if (int(bPortGiven) + int(line.bSimulate) + int(line.bOffline) > 1)
    {
        line.action = CCommandLine::Action::Fail;
        line.error = QStringLiteral("Only one of --port, --simulate and --offline can be given.");
    }
    return line;
}

QString UsageText()
{
    return QString::fromLatin1(kUsage).arg(QString::fromStdString(CComPort::DefaultPortName()));
}
QString VersionText()
{
    // The literals are joined at compile time, so GLYPHORA_VERSION must be a macro that expands to
    // a string literal.
    return QStringLiteral("glyphora " GLYPHORA_VERSION "\n");
}

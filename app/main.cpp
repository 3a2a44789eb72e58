#include "app/CVARNPainterApp.h"
#include "app/CommandLine.h"
#include "app/PortChoice.h"
#include "app/SimulatedModule.h"
#include "link/CLineTrace.h"
#include "modulemap/ModuleMapLocation.h"
#include "platform/Platform.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    // Read before the application exists, so that --help needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
    {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CCommandLine line = ParseCommandLine(arguments);
    switch (line.action)
    {
    case CCommandLine::Action::ShowHelp:
        std::fputs(qPrintable(UsageText()), stdout);
        return 0;
    case CCommandLine::Action::ShowVersion:
        std::fputs(qPrintable(VersionText()), stdout);
        return 0;
    case CCommandLine::Action::Fail:
        std::fprintf(stderr, "glyphora: %s\n\n%s", qPrintable(line.error), qPrintable(UsageText()));
        return 2;
    case CCommandLine::Action::Run:
        break;
    }

    // The trace is opened before the window, so that a file that cannot be
    // written is told on the terminal and nothing is sent.
    CLineTrace trace;
    if (!line.traceFile.isEmpty())
    {
        std::string reason;
        if (!trace.Open(std::filesystem::path(line.traceFile.toStdU16String()), &reason))
        {
            std::fprintf(stderr, "glyphora: cannot write the trace %s: %s\n",
                         qPrintable(line.traceFile), reason.c_str());
            return 1;
        }
    }

    CVARNPainterApp app(argc, argv);
    CPageSetup setup{ModuleDevice(line, RememberedPort())};
    setup.bOffline = line.bOffline;
    setup.pTrace = trace.IsOpen() ? &trace : nullptr;
    setup.moduleName = !line.moduleName.empty() ? line.moduleName
                       : line.bSimulate         ? std::string(kVirtualModuleName)
                                                : std::string(kDefaultModuleName);
    // The virtual module inside the program starts with empty pages, and so
    // does its own map.
    setup.bFreshModuleMap = line.bSimulate && line.moduleName.empty();
    // The virtual module lives until the window, and with it the port, is gone.
    std::unique_ptr<CSimulatedModule> pSimulated;
    if (line.bSimulate)
    {
        pSimulated = StartSimulatedModule(setup.device);
        if (!pSimulated)
        {
            return 1;
        }
    }
    const std::unique_ptr<CPlatform> pPlatform = CreateQtPlatform();
    app.InitInstance(*pPlatform, setup, pSimulated ? pSimulated->ScreenWindow() : nullptr);
    if (trace.HasFailed())
    {
        std::fprintf(stderr, "glyphora: the trace %s could not be written whole\n",
                     qPrintable(line.traceFile));
        return 1;
    }
    return 0;
}

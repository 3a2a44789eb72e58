#include "app/CVARNPainterApp.h"
#include "app/CommandLine.h"
#include "link/CComPort.h"
#include "sim/CModuleScreenView.h"
#include "sim/CVirtualModule.h"

#include <QScreen>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kScreenViewScale = 3;
} // namespace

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

    CVARNPainterApp app(argc, argv);
    CPageSetup setup{line.device.empty() ? CComPort::DefaultDevice() : line.device};
    // The virtual module lives until the window, and with it the port, is gone.
    std::unique_ptr<CVirtualModule> pModule;
    if (line.bSimulate)
    {
        pModule = std::make_unique<CVirtualModule>();
        if (!pModule->Start())
        {
            std::fputs("glyphora: the virtual module could not be started.\n", stderr);
            return 1;
        }
        setup.device = pModule->DevicePath();
    }
    // What the virtual module's screen shows, in a corner away from the main
    // window, which opens in the middle of the screen.
    std::unique_ptr<CModuleScreenView> pScreenView;
    if (pModule)
    {
        pScreenView = std::make_unique<CModuleScreenView>(*pModule, kScreenViewScale);
        pScreenView->setWindowTitle(QStringLiteral("Glyphora virtual module"));
        pScreenView->adjustSize();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        pScreenView->move(screen.bottomRight() -
                          QPoint(pScreenView->width(), pScreenView->height()));
        pScreenView->show();
    }
    const std::unique_ptr<CPlatform> pPlatform = CreateQtPlatform();
    app.InitInstance(*pPlatform, setup);
    return 0;
}

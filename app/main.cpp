#include "app/CModuleScreenView.h"
#include "app/CVARNPainterApp.h"
#include "app/CommandLine.h"
#include "link/CComPort.h"
#include "sim/CVirtualModule.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr int kScreenViewScale = 3;
constexpr int kScreenViewGap = 8;

// Puts the view where it covers nothing of the main window: below it, else
// to its right, else in the screen's bottom-right corner.
void PlaceBesideMainWindow(QWidget& view, const QWidget& mainWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect main = mainWindow.frameGeometry();
    const QRect below(QPoint(main.left(), main.bottom() + kScreenViewGap), view.size());
    const QRect right(QPoint(main.right() + kScreenViewGap, main.top()), view.size());
    QRect place(screen.bottomRight() - QPoint(view.width(), view.height()), view.size());
    if (screen.contains(below))
    {
        place = below;
    }
    else if (screen.contains(right))
    {
        place = right;
    }
    view.move(place.topLeft());
}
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
    CPageSetup setup{line.device.empty() ? CComPort::DefaultDevice()
                                         : CComPort::DeviceForPortName(line.device)};
    // The virtual module lives until the window, and with it the port, is gone.
    std::unique_ptr<CVirtualModule> pModule;
    if (line.bSimulate)
    {
        pModule = std::make_unique<CVirtualModule>();
        std::string failure;
        if (!pModule->Start(&failure))
        {
            std::fprintf(stderr, "glyphora: the virtual module could not be started: %s\n",
                         failure.c_str());
            return 1;
        }
        setup.device = pModule->DevicePath();
    }
    // What the virtual module's screen shows, placed once the main window is
    // up (its modal run has begun) so that it covers none of it.
    std::unique_ptr<CModuleScreenView> pScreenView;
    if (pModule)
    {
        pScreenView = std::make_unique<CModuleScreenView>(*pModule, kScreenViewScale);
        pScreenView->setWindowTitle(QStringLiteral("Glyphora virtual module"));
        pScreenView->adjustSize();
        // Events are processed during start-up too (the probe's waits), before
        // the main window exists, so the view waits for the window to show.
        auto* pWaitForMainWindow = new QTimer(pScreenView.get());
        QObject::connect(pWaitForMainWindow, &QTimer::timeout,
                         [pView = pScreenView.get(), pWaitForMainWindow]
                         {
                             const QWidget* pMain = QApplication::activeModalWidget();
                             if (pMain == nullptr || !pMain->isVisible())
                             {
                                 return;
                             }
                             pWaitForMainWindow->stop();
                             PlaceBesideMainWindow(*pView, *pMain);
                             // A window of the modal main window's own is not
                             // blocked by it, and the desktop keeps it above
                             // the main window instead of behind it for good.
                             pView->setWindowFlag(Qt::Tool);
                             pView->winId();
                             pView->windowHandle()->setTransientParent(pMain->windowHandle());
                             pView->show();
                         });
        pWaitForMainWindow->start(20);
    }
    const std::unique_ptr<CPlatform> pPlatform = CreateQtPlatform();
    app.InitInstance(*pPlatform, setup);
    return 0;
}

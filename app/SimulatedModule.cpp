#include "app/SimulatedModule.h"

#include "app/CModuleScreenView.h"
#include "app/CVARNPainterDlg.h"
#include "sim/CVirtualModule.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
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

// The module first, so that the view, which watches it, goes first.
struct CSimulated final : CSimulatedModule
{
    CVirtualModule module;
    std::unique_ptr<CModuleScreenView> pScreenView;

    QWidget* ScreenWindow() override { return pScreenView.get(); }
};

// The program's main window once it is on the screen.
const QWidget* ShownMainWindow()
{
    for (const QWidget* pWidget : QApplication::topLevelWidgets())
    {
        if (dynamic_cast<const CVARNPainterDlg*>(pWidget) != nullptr && pWidget->isVisible())
        {
            return pWidget;
        }
    }
    return nullptr;
}
} // namespace

std::unique_ptr<CSimulatedModule> StartSimulatedModule(std::string& device)
{
    auto pSimulated = std::make_unique<CSimulated>();
    std::string failure;
    if (!pSimulated->module.Start(&failure))
    {
        std::fprintf(stderr, "glyphora: the virtual module could not be started: %s\n",
                     failure.c_str());
        return nullptr;
    }
    device = pSimulated->module.DevicePath();
    // What the virtual module's screen shows, placed once the main window is
    // up so that it covers none of it.
    std::unique_ptr<CModuleScreenView>& pScreenView = pSimulated->pScreenView;
    pScreenView = std::make_unique<CModuleScreenView>(pSimulated->module, kScreenViewScale);
    pScreenView->setWindowTitle(QStringLiteral("Glyphora virtual module"));
    pScreenView->adjustSize();
    // Events are processed during start-up too (the probe's waits), before
    // the main window exists, so the view waits for the window to show.
    auto* pWaitForMainWindow = new QTimer(pScreenView.get());
    QObject::connect(pWaitForMainWindow, &QTimer::timeout,
                     [pView = pScreenView.get(), pWaitForMainWindow]
                     {
                         const QWidget* pMain = ShownMainWindow();
                         if (pMain == nullptr)
                         {
                             return;
                         }
                         pWaitForMainWindow->stop();
                         PlaceBesideMainWindow(*pView, *pMain);
                         // A window of the main window's own: the desktop
                         // keeps it above the main window instead of behind
                         // it for good.
                         pView->setWindowFlag(Qt::Tool);
                         pView->winId();
                         pView->windowHandle()->setTransientParent(pMain->windowHandle());
                         pView->show();
                     });
    pWaitForMainWindow->start(20);
    return pSimulated;
}

#pragma once

#include "app/WindowSetup.h"
#include "editor/CPainterPage.h"
#include "editor/CSessionRunner.h"
#include "sim/CVirtualModule.h"
#include "tests/editor/CScriptedPlatform.h"
#include "tests/editor/TestPrinting.h"
#include "tests/support/CanvasCells.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPoint>
#include <QTimer>
#include <chrono>
#include <functional>
#include <semaphore.h>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

// A close event of the test's own, so that tests running side by side do not
// take each other's signals.
inline std::string UniqueCloseEventName()
{
    static int serial = 0;
    return "/glyphora-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
}

// Takes the named close event if it is set; true when it was.
inline bool TakeCloseEvent(const std::string& name)
{
    sem_t* pEvent = sem_open(name.c_str(), 0);
    if (pEvent == SEM_FAILED)
    {
        return false;
    }
    const bool bSet = sem_trywait(pEvent) == 0;
    sem_close(pEvent);
    return bSet;
}

// Runs the window's events until the page's module command has ended (at
// once when none runs); false when it still runs after the wait.
inline bool WaitForCommandEnd(CPainterPage& page,
                              std::chrono::milliseconds wait = std::chrono::seconds(120))
{
    if (page.IsCommandRunning())
    {
        QEventLoop loop;
        QObject::connect(&page, &CPainterPage::CommandFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(wait, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !page.IsCommandRunning();
}

// Runs the window's events until done() holds; false when it still does not
// after the wait.
inline bool RunEventsUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds wait = std::chrono::seconds(60))
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < wait.count())
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// Pointer events at canvas offsets, sent to a page as the desktop would.
class CPagePointer
{
public:
    void Attach(CPainterPage* pPage) { m_pPage = pPage; }

    void Press(int dx, int dy) { Send(QEvent::MouseButtonPress, dx, dy, Qt::LeftButton); }
    void Move(int dx, int dy) { Send(QEvent::MouseMove, dx, dy, Qt::NoButton); }
    void Release(int dx, int dy) { Send(QEvent::MouseButtonRelease, dx, dy, Qt::LeftButton); }
    // A press and a release in the middle of a cell.
    void ClickCell(int column, int row)
    {
        Press(5 * column + 2, 5 * row + 2);
        Release(5 * column + 2, 5 * row + 2);
    }

private:
    void Send(QEvent::Type type, int dx, int dy, Qt::MouseButton button)
    {
        const RECT& canvas = m_pPage->Canvas().CanvasRect();
        const QPointF local(canvas.left + dx, canvas.top + dy);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : m_heldButtons | button;
        QMouseEvent event(type, local, m_pPage->mapToGlobal(local), button, held, Qt::NoModifier);
        m_heldButtons = held;
        QCoreApplication::sendEvent(m_pPage, &event);
    }

    CPainterPage* m_pPage = nullptr;
    Qt::MouseButtons m_heldButtons = Qt::NoButton;
};

// The editor page against a virtual module (or a given device), with the
// scripted platform, on a module session of its own without a module map,
// initialised as the sheet does it.
class CPageUnderTest
{
public:
    explicit CPageUnderTest(const CModuleFaults& faults = {}, bool bStartModule = true)
    {
        if (bStartModule)
        {
            m_module.SetFaults(faults);
            m_bModuleStarted = m_module.Start();
        }
    }
    ~CPageUnderTest()
    {
        Destroy();
        sem_unlink(m_closeEventName.c_str());
    }

    // Creates and initialises the page on the module, or on device when given.
    void Start(const std::string& device = {})
    {
        Start(CPageSetup{device.empty() ? m_module.DevicePath() : device, m_closeEventName});
    }
    // Without a module: the page opens no port at all.
    void StartOffline()
    {
        Start(CPageSetup{.device = "/dev/glyphora-no-such-port",
                         .closeEventName = m_closeEventName,
                         .bOffline = true});
    }
    // The page, then its session, as the window goes.
    void Destroy()
    {
        m_pPage.reset();
        m_pRunner.reset();
    }

    bool WaitForCommandEnd(std::chrono::milliseconds wait = std::chrono::seconds(120))
    {
        return ::WaitForCommandEnd(*m_pPage, wait);
    }

    CPainterPage& Page() { return *m_pPage; }
    CSessionRunner& Runner() { return *m_pRunner; }
    const RECT& CanvasRect() { return m_pPage->Canvas().CanvasRect(); }

    // Pointer events at canvas offsets, sent to the page as the desktop would.
    void Press(int dx, int dy) { m_pointer.Press(dx, dy); }
    void Move(int dx, int dy) { m_pointer.Move(dx, dy); }
    void Release(int dx, int dy) { m_pointer.Release(dx, dy); }

    // The cells that are not white.
    std::set<std::pair<int, int>> BlackCells() const { return ::BlackCells(m_pPage->Canvas()); }

    CScriptedPlatform m_platform;
    CVirtualModule m_module;
    bool m_bModuleStarted = false;
    std::string m_closeEventName = UniqueCloseEventName();

private:
    void Start(CPageSetup setup)
    {
        m_pRunner = std::make_unique<CSessionRunner>(
            std::make_unique<CModuleSession>(setup.device, setup.closeEventName), std::nullopt);
        m_pPage = std::make_unique<CPainterPage>(m_platform, *m_pRunner, setup.bOffline);
        m_pPage->OnInitDialog();
        m_pointer.Attach(m_pPage.get());
    }

    CPagePointer m_pointer;
    std::unique_ptr<CSessionRunner> m_pRunner;
    std::unique_ptr<CPainterPage> m_pPage;
};

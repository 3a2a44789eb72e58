#pragma once

#include "modulemap/CMapRecorder.h"
#include "run/CPageRun.h"
#include "session/CModuleSession.h"

#include <QObject>
#include <QString>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The window's module: the module session on a thread of its own, and the
// module map's recorder, which only that thread touches. The application
// owns it; the editor page and the Pages tab are views on it, which start
// its commands and follow them through its signals. A command given to Run
// is carried out on the session's thread while the window's thread goes on;
// one command at a time. The session's status texts, its progress, each page
// recorded in the map and the command's end come back as signals on the
// thread this object lives on, in the order the session gave them.
class CSessionRunner final : public QObject
{
    Q_OBJECT

public:
    using Command = std::function<void(CModuleSession& session)>;

    // A connect's outcome, with why the port did not open in the system's
    // words.
    struct CConnectResult
    {
        ConnectOutcome outcome = ConnectOutcome::PortOpenFailed;
        std::string reason;
    };

    // mapStore: the module map that records every run of pages; none: no map.
    CSessionRunner(std::unique_ptr<CModuleSession> pSession, std::optional<CPageMapStore> mapStore,
                   QObject* pParent = nullptr);
    // Asks a command that still runs to stop at its next stopping point and
    // waits for it; the session then closes the port.
    ~CSessionRunner() override;

    // The session, for calls on this object's thread while no command runs
    // (connecting, asking whether the port is open).
    CModuleSession& Session() { return *m_pSession; }
    // The module map's file, to read it on this object's thread; none
    // without a map.
    const std::optional<CPageMapStore>& MapStore() const { return m_mapStore; }

    // A command was started and its end has not been told yet (Finished).
    bool IsBusy() const { return m_bCommandOpen; }
    // Starts the command on the session's thread with the session's cancel
    // cleared, after telling CommandStarted: progressSteps for a progress
    // bar (none for 0), and whether a cancel can stop it early. False, and
    // nothing done, while IsBusy.
    [[nodiscard]] bool Run(Command command, int progressSteps = 0, bool bCancellable = false);
    // The plan's burns, or the erase of first to last, as a run of pages
    // (CPageRun) recorded in the map, page by page; RunEnded tells how it
    // ended. A burn of several pages and an erase can be cancelled.
    [[nodiscard]] bool RunBurn(CRunPlan plan, CRunOptions options);
    [[nodiscard]] bool RunErase(std::int32_t first, std::int32_t last, CRunOptions options);
    // Asks the command in progress to stop at its next stopping point.
    void Cancel() { m_pSession->RequestCancel(); }

    // The start-up connect, begun on the session's thread as soon as the
    // window begins to be built, so that its waits pass while the window's
    // controls, fonts and icons are made. It is no command of the window's:
    // no signal tells of it, and no command starts before FinishConnect.
    void BeginConnect();
    // The outcome of the connect that BeginConnect began, waiting for its
    // end; without one begun, connects now, on this thread.
    CConnectResult FinishConnect();

Q_SIGNALS:
    void CommandStarted(int progressSteps, bool bCancellable);
    void StatusChanged(const QString& status);
    void ProgressChanged(int done, int total);
    // A page of a run of pages begins (before its first frame).
    void PageBegun(std::int32_t page);
    // A step of a run in the map: the map as saved, and what went wrong
    // with it (empty: nothing).
    void PageRecorded(std::int32_t page, const CPageMap& map, const QString& problems);
    // A run of pages has ended, before its Finished.
    void RunEnded(const CRunOutcome& outcome);
    // After the command's last status and progress.
    void Finished();

private:
    void Serve();
    // On the session's thread: runs one run of pages and tells its outcome.
    void RunPages(CModuleSession& session, CRunOptions options,
                  const std::function<CRunOutcome(CPageRun&)>& run);

    std::unique_ptr<CModuleSession> m_pSession;
    std::optional<CPageMapStore> m_mapStore;
    std::optional<CMapRecorder> m_recorder; // the session's thread's alone
    bool m_bCommandOpen = false;            // this object's thread's: IsBusy
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Command m_command;                        // the command to start; empty when there is none
    bool m_bStopping = false;                 // the thread is to end
    bool m_bTellEnd = true;                   // the command's end is told (Finished)
    std::future<CConnectResult> m_connecting; // the start-up connect, until taken
    std::thread m_thread;                     // last, so that it starts once the rest is set up
};

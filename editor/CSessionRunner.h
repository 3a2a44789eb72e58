#pragma once

#include "session/CModuleSession.h"

#include <QObject>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The module session on a thread of its own, for the window: a command given
// to Run is carried out there while the window's thread goes on, and the
// session's status texts, progress and the command's end come back as
// signals, queued to the thread this object lives on, in the order the
// session gave them.
class CSessionRunner final : public QObject
{
    Q_OBJECT

public:
    using Command = std::function<void(CModuleSession& session)>;

    explicit CSessionRunner(std::unique_ptr<CModuleSession> pSession, QObject* pParent = nullptr);
    // Asks a command that still runs to stop at its next stopping point and
    // waits for it; the session then closes the port.
    ~CSessionRunner() override;

    // The session, for calls on this object's thread while no command runs
    // (connecting at start-up, asking whether the port is open).
    CModuleSession& Session() { return *m_pSession; }

    // Starts the command on the session's thread with the session's cancel
    // cleared. False, and nothing done, while the previous command has not
    // ended yet.
    bool Run(Command command);
    // Asks the command in progress to stop at its next stopping point.
    void Cancel() { m_pSession->RequestCancel(); }

Q_SIGNALS:
    void StatusChanged(const QString& status);
    void ProgressChanged(int done, int total);
    // After the command's last status and progress.
    void Finished();

private:
    void Serve();

    std::unique_ptr<CModuleSession> m_pSession;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Command m_command;        // the command to start; empty when there is none
    bool m_bBusy = false;     // a command was given and has not ended
    bool m_bStopping = false; // the thread is to end
    std::thread m_thread;     // last, so that it starts once the rest is set up
};

#include "editor/CSessionRunner.h"

CSessionRunner::CSessionRunner(std::unique_ptr<CModuleSession> pSession, QObject* pParent)
    : QObject(pParent), m_pSession(std::move(pSession)), m_thread([this] { Serve(); })
{
    // Emitted on the session's thread; the connections to the window's
    // objects are queued because those live on another thread.
    CSessionObserver observer;
    observer.status = [this](const std::string& text)
    { emit StatusChanged(QString::fromStdString(text)); };
    observer.progress = [this](std::uint32_t done, std::uint32_t total)
    { emit ProgressChanged(int(done), int(total)); };
    m_pSession->SetObserver(std::move(observer));
}

CSessionRunner::~CSessionRunner()
{
    m_pSession->RequestCancel();
    {
        const std::lock_guard lock(m_mutex);
        m_bStopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool CSessionRunner::Run(Command command)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_bBusy)
        {
            return false;
        }
        m_bBusy = true;
        m_pSession->ClearCancel();
        m_command = std::move(command);
    }
    m_wake.notify_one();
    return true;
}

void CSessionRunner::Serve()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_bStopping || m_command; });
        // A command given before the end is still carried out: it was
        // started, and its stopping point is the session's to choose.
        if (!m_command)
        {
            return;
        }
        const Command command = std::move(m_command);
        m_command = nullptr;
        lock.unlock();
        command(*m_pSession);
        lock.lock();
        m_bBusy = false;
        // Told after the thread is free, so that a command given in answer
        // is taken.
        lock.unlock();
        emit Finished();
        lock.lock();
    }
}

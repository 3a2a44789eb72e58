#include "editor/CSessionRunner.h"

namespace
{
// On the thread of target, after what was handed there before.
template <typename Call> void Queue(QObject* pTarget, Call call)
{
    QMetaObject::invokeMethod(pTarget, std::move(call), Qt::QueuedConnection);
}
} // namespace

CSessionRunner::CSessionRunner(std::unique_ptr<CModuleSession> pSession,
                               std::optional<CPageMapStore> mapStore, QObject* pParent)
    : QObject(pParent), m_pSession(std::move(pSession)), m_mapStore(std::move(mapStore)),
      m_thread([this] { Serve(); })
{
    if (m_mapStore)
    {
        m_recorder.emplace(*m_mapStore);
    }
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

bool CSessionRunner::Run(Command command, int progressSteps, bool bCancellable)
{
    if (m_bCommandOpen || m_connecting.valid())
    {
        return false;
    }
    m_bCommandOpen = true;
    emit CommandStarted(progressSteps, bCancellable);
    {
        const std::lock_guard lock(m_mutex);
        m_pSession->ClearCancel();
        m_command = std::move(command);
        m_bTellEnd = true;
    }
    m_wake.notify_one();
    return true;
}

void CSessionRunner::BeginConnect()
{
    auto pResult = std::make_shared<std::promise<CConnectResult>>();
    m_connecting = pResult->get_future();
    {
        const std::lock_guard lock(m_mutex);
        m_command = [pResult](CModuleSession& session)
        {
            CConnectResult result;
            result.outcome = session.Connect(&result.reason);
            pResult->set_value(std::move(result));
        };
        m_bTellEnd = false;
    }
    m_wake.notify_one();
}

CSessionRunner::CConnectResult CSessionRunner::FinishConnect()
{
    if (m_connecting.valid())
    {
        return m_connecting.get();
    }
    CConnectResult result;
    result.outcome = m_pSession->Connect(&result.reason);
    return result;
}

bool CSessionRunner::RunBurn(CRunPlan plan, CRunOptions options)
{
    const std::size_t count = plan.Items().size();
    return Run([this, plan = std::move(plan), options](CModuleSession& session)
               { RunPages(session, options, [&](CPageRun& run) { return run.Burn(plan); }); },
               int(count * CModuleLink::kWritePageBytes), count > 1);
}

bool CSessionRunner::RunErase(std::int32_t first, std::int32_t last, CRunOptions options)
{
    return Run(
        [this, first, last, options](CModuleSession& session)
        { RunPages(session, options, [&](CPageRun& run) { return run.Erase(first, last); }); },
        last - first + 1, true);
}

void CSessionRunner::RunPages(CModuleSession& session, CRunOptions options,
                              const std::function<CRunOutcome(CPageRun&)>& run)
{
    CRunListener listener;
    listener.pageBegun = [this](std::int32_t page)
    { Queue(this, [this, page] { emit PageBegun(page); }); };
    listener.pageRecorded =
        [this](std::int32_t page, const CPageMap& map, const std::string& problems)
    {
        Queue(this, [this, page, map, problems = QString::fromStdString(problems)]
              { emit PageRecorded(page, map, problems); });
    };
    CPageRun pages(session, m_recorder ? &*m_recorder : nullptr, options, std::move(listener));
    Queue(this, [this, outcome = run(pages)] { emit RunEnded(outcome); });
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
        const bool bTellEnd = m_bTellEnd;
        lock.unlock();
        command(*m_pSession);
        if (!bTellEnd)
        {
            lock.lock();
            continue;
        }
        // Told after what the command told, once the thread is free, so that
        // a command given in answer is taken.
        Queue(this,
              [this]
              {
                  m_bCommandOpen = false;
                  emit Finished();
              });
        lock.lock();
    }
}

/*
 * Runs a burn or an erase on the session and turns its page reports into recorder updates,
 * listener calls and, where the options ask for it, a stop. Burn and Erase both go through Run,
 * which puts its own page handlers on the session for the length of the command and then builds
 * the outcome from the result. The handlers leave the stop reason and the map failure in members
 * that Run reads afterwards, so one object serves one run at a time.
 */
#include "run/CPageRun.h"

#include <utility>

CPageRun::CPageRun(CModuleSession& session, CMapRecorder* pRecorder, CRunOptions options,
                   CRunListener listener)
    : m_session(session), m_pRecorder(pRecorder), m_options(options),
      m_listener(std::move(listener))
{
}

CRunOutcome CPageRun::Burn(const CRunPlan& plan)
{
    if (m_pRecorder)
    {
        // Announced before the command starts, because the page handlers later give the recorder
        // only page numbers, not pictures.
        for (const CRunItem& item : plan.Items())
        {
            m_pRecorder->ExpectBurn(item.page, item.picture);
        }
    }
    const std::vector<CPageBurn> burns = plan.Burns();
    CRunOutcome outcome =
        Run(ERunKind::Burn, plan.Pages(), [&] { return m_session.BurnPages(burns); });
    if (m_pRecorder)
    {
        // Those of pages the run did not reach.
        m_pRecorder->ForgetBurns();
    }
    return outcome;
}

CRunOutcome CPageRun::Erase(std::int32_t first, std::int32_t last)
{
    std::vector<std::int32_t> planned;
    for (std::int32_t page = first; page <= last; ++page)
    {
        planned.push_back(page);
    }
    return Run(ERunKind::Erase, std::move(planned),
               [&] { return m_session.EraseRange(first, last); });
}

CRunOutcome CPageRun::Run(ERunKind kind, std::vector<std::int32_t> planned,
                          const std::function<CRunResult()>& command)
{
    // The session tells its pages to the run for as long as it goes; the
    // observer's other handlers stay the front end's.
    const CSessionObserver frontEnd = m_session.Observer();
    CSessionObserver observer = frontEnd;
    observer.pageBegun = [this](std::int32_t page) { PageBegun(page); };
    observer.pageDone = [this, kind](const CPageResult& result) { PageDone(kind, result); };
    m_session.SetObserver(observer);
    // Stays Stopped when the cancel comes from elsewhere; StopFor replaces it when the run stops
    // itself.
    m_stopReason = ERunEnd::Stopped;
    m_bMapFailed = false;
    const CRunResult run = command();
    m_session.SetObserver(frontEnd);

    CRunOutcome outcome;
    outcome.kind = kind;
    outcome.planned = std::move(planned);
    for (const CPageResult& result : run.pages)
    {
        // An erase run needs only the erase; a burn needs the write as well.
        if (result.bErased && (result.bWritten || kind == ERunKind::Erase))
        {
            outcome.complete.push_back(result.page);
        }
    }
    if (!run.pages.empty())
    {
        outcome.lastPage = run.pages.back().page;
    }
    // A reason noted by StopFor counts only if the session reports that it stopped.
    outcome.end = run.bStopped ? m_stopReason : ERunEnd::Finished;
    outcome.bAllAnswered = run.bAllAnswered;
    outcome.bMapFailed = m_bMapFailed;
    return outcome;
}

void CPageRun::PageBegun(std::int32_t page)
{
    if (m_listener.pageBegun)
    {
        m_listener.pageBegun(page);
    }
    if (m_pRecorder)
    {
        Recorded(page, m_pRecorder->PageBegun(page));
    }
}

void CPageRun::PageDone(ERunKind kind, const CPageResult& result)
{
    // Recorded before the reply is judged, so a page that fails in both ways ends the run as
    // MapFailed when both stop options are set.
    if (m_pRecorder)
    {
        Recorded(result.page, m_pRecorder->PageDone(result.page, result.bErased, result.bWritten));
    }
    if (m_listener.pageDone)
    {
        m_listener.pageDone(result);
    }
    const bool bAnswered = result.bErased && (result.bWritten || kind == ERunKind::Erase);
    if (!bAnswered && m_options.bStopOnNoReply)
    {
        StopFor(ERunEnd::NoReply);
    }
}

void CPageRun::Recorded(std::int32_t page, bool bRecorded)
{
    std::string problems = m_pRecorder->TakeProblems();
    if (!bRecorded)
    {
        m_bMapFailed = true;
        // The stop text is added only when this failure is what stops the run, not when a cancel
        // is already pending.
        if (m_options.bStopOnMapFailure && !m_session.IsCancelRequested())
        {
            problems += MapStopText(page) + "\n";
            StopFor(ERunEnd::MapFailed);
        }
    }
    if (m_listener.pageRecorded)
    {
        m_listener.pageRecorded(page, m_pRecorder->Map(), problems);
    }
}

void CPageRun::StopFor(ERunEnd reason)
{
    // The first reason wins: a later one finds the cancel already requested and changes nothing.
    if (!m_session.IsCancelRequested())
    {
        m_stopReason = reason;
        m_session.RequestCancel();
    }
}

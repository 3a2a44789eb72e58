#pragma once

#include "modulemap/CMapRecorder.h"
#include "run/RunOutcome.h"
#include "run/RunPlan.h"
#include "session/CModuleSession.h"

#include <functional>
#include <string>

// What a front end hears of a run while it goes, on the thread that runs it.
// Each handler may be left empty.
struct CRunListener
{
    // Before the page's first frame, and once its replies are in.
    std::function<void(std::int32_t page)> pageBegun;
    std::function<void(const CPageResult& result)> pageDone;
    // After each step of the module map (the page marked unknown as it
    // begins, then what the module acknowledged): the map as saved, and what
    // went wrong with it since the last step, one a line (empty: nothing).
    std::function<void(std::int32_t page, const CPageMap& map, const std::string& problems)>
        pageRecorded;
};

struct CRunOptions
{
    // End the run after the first page that did not get every reply, rather
    // than send page after page to a module that stopped answering.
    bool bStopOnNoReply = true;
    // End the run after a page that the map could not record, so that no
    // page goes out unrecorded.
    bool bStopOnMapFailure = true;
};

// A run of pages on a module session: a plan of burns, or an erase of a
// range, each page recorded in the module map as the module acknowledges it
// (CMapRecorder: unknown before its first frame, then erased or written).
// The session's own steps stay as they are (its status texts, progress and
// stop between pages); the run asks the session to stop after a page as its
// options say. Runs on the thread that drives the session, which is the only
// one that touches the recorder meanwhile.
class CPageRun
{
public:
    // pRecorder: none when the run is not recorded. The session, the
    // recorder and the listener's targets must outlive the run.
    CPageRun(CModuleSession& session, CMapRecorder* pRecorder, CRunOptions options,
             CRunListener listener = {});

    CRunOutcome Burn(const CRunPlan& plan);
    CRunOutcome Erase(std::int32_t first, std::int32_t last);

private:
    CRunOutcome Run(ERunKind kind, std::vector<std::int32_t> planned,
                    const std::function<CRunResult()>& command);
    void PageBegun(std::int32_t page);
    void PageDone(ERunKind kind, const CPageResult& result);
    void Recorded(std::int32_t page, bool bRecorded);
    void StopFor(ERunEnd reason);

    CModuleSession& m_session;
    CMapRecorder* m_pRecorder;
    CRunOptions m_options;
    CRunListener m_listener;
    ERunEnd m_stopReason = ERunEnd::Stopped; // when the run asked the session to stop
    bool m_bMapFailed = false;
};

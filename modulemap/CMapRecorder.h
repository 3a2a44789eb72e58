#pragma once

#include "modulemap/CPageMapStore.h"

#include <map>
#include <string>

// Records a run of burns or erases in the module map while it goes, page by
// page, as the module acknowledges them, so that the map holds what is known
// even when the run is stopped or the program is killed:
// - before a page's first frame is sent the page becomes unknown;
// - once its replies are in it becomes written when the erase and the write
//   were both acknowledged, erased when only an erase was asked and it was
//   acknowledged, and stays unknown otherwise (a write without its erase, or
//   an erase without its write, leaves the page's content uncertain).
// Each step is one Update of the store. A page the run never begins keeps its
// record.
class CMapRecorder
{
public:
    explicit CMapRecorder(CPageMapStore store) : m_store(std::move(store)) {}

    // The picture a burn will write into page, and where it came from. An
    // expectation lasts until the page is done; ForgetBurns drops those of a
    // run that ended before it reached their pages.
    void ExpectBurn(std::int32_t page, const CSourcedPicture& picture);
    void ForgetBurns() { m_burns.clear(); }

    // The steps above; false when the map could not be changed (Problem()
    // says why). A page with no expected burn is an erase.
    bool PageBegun(std::int32_t page);
    bool PageDone(std::int32_t page, bool bErased, bool bWritten);

    const CPageMapStore& Store() const { return m_store; }
    // The map as last saved (empty before the first step).
    const CPageMap& Map() const { return m_map; }
    // Whether a step has failed since the recorder was made: the map may then
    // hold less than the module does.
    bool HasFailed() const { return m_bFailed; }
    // Warnings (a file set aside) and reasons of failed steps, one a line,
    // since the last call; emptied by the call.
    std::string TakeProblems();

private:
    bool Change(const std::function<void(CPageMap&)>& change);

    CPageMapStore m_store;
    std::map<std::int32_t, CSourcedPicture> m_burns;
    CPageMap m_map;
    std::string m_problems;
    bool m_bFailed = false;
};

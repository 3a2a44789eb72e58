#pragma once

#include "link/CCloseEvent.h"
#include "link/CComPort.h"
#include "link/CModuleLink.h"
#include "protocol/OledPageImage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// One page of a run of burns: the page to erase and write, and its picture.
struct CPageBurn
{
    std::int32_t page = 0;
    OledPageImage image{};
};

// What the module acknowledged of one page.
struct CPageResult
{
    std::int32_t page = 0;
    bool bErased = false;  // the reply to the page's erase came
    bool bWritten = false; // the reply to the page's write came (burns only)
};

// What a run of pages (an erase of a range, a run of burns) did.
struct CRunResult
{
    std::vector<CPageResult> pages; // the pages that were tried, in order
    bool bAllAnswered = false;      // every reply of every page came, and no page was left out
    bool bStopped = false;          // a cancel request ended the run before its last page
};

// What the session tells while a command runs, on the thread that runs it.
// Every handler may be left empty.
struct CSessionObserver
{
    // Each status text, in the order the editor's status line shows them.
    std::function<void(const std::string& text)> status;
    // How far the command is: done of total. Burn image counts the bytes of
    // its write frame (0, then 1 to 1027 as each goes out); an erase of a
    // range counts pages (0 at the start, then one more after each page); a
    // run of burns counts the bytes of all its write frames.
    std::function<void(std::uint32_t done, std::uint32_t total)> progress;
    // A run of pages: before the first frame of each page, and once its
    // replies are in.
    std::function<void(std::int32_t page)> pageBegun;
    std::function<void(const CPageResult& result)> pageDone;
};

// The module session: the close event, the serial port and the module link
// of one module, and the commands of the editor's buttons on it, with their
// status texts. The window and glyphora-cli both drive the module through it.
//
// Commands run on the caller's thread and return when they are done; one at
// a time, never two at once, and the observer may be set only while none
// runs. RequestCancel may come from any thread, or from a signal handler.
// The frames on the line and their waits are CModuleLink's.
class CModuleSession
{
public:
    // A session on the device, not yet connected. closeEventName names the
    // event that is posted each time the open port is closed. The port's
    // times are timing's (CComPort).
    explicit CModuleSession(std::string device,
                            std::string closeEventName = CCloseEvent::kDefaultName,
                            CLineTiming timing = CLineTiming::FromEnvironment());
    ~CModuleSession(); // closes the port if it is open
    CModuleSession(const CModuleSession&) = delete;
    CModuleSession& operator=(const CModuleSession&) = delete;

    const std::string& Device() const { return m_port.Device(); }
    const CLineTiming& Timing() const { return m_port.Timing(); }
    // Empty when the close event works; otherwise why it does not, to be
    // shown once (CCloseEvent::Problem).
    const std::string& CloseEventProblem() const { return m_closeEvent.Problem(); }
    void SetObserver(CSessionObserver observer) { m_observer = std::move(observer); }
    // The port's bytes go to the trace (CComPort::SetTrace); nullptr for none.
    // Only while no command runs.
    void SetTrace(CLineTrace* pTrace) { m_port.SetTrace(pTrace); }
    const CSessionObserver& Observer() const { return m_observer; }

    // Opens the port (closing it first if it was open) and probes for the
    // module, as the editor does when it starts. On PortOpenFailed *pReason,
    // when given, says why the device could not be opened, in the system's
    // words (CComPort::Open). The port stays open on ModuleNotFound.
    ConnectOutcome Connect(std::string* pReason = nullptr);
    // The device and the reason of a failed open, for the details of the
    // open failure: "DEVICE: REASON" (the device alone for an empty reason).
    std::string DescribeOpenFailure(const std::string& reason) const;
    bool IsOpen() const { return m_port.IsOpen(); }
    // Closes the port (its 200 ms wait included) and posts the close event;
    // does nothing when the port is not open.
    void Close() { m_port.Close(); }

    // The commands, each with the status texts of SessionTexts.h in the
    // order the editor's buttons show them. A page outside 0-511 is refused
    // before anything is sent. On a closed port nothing is sent and every
    // reply wait runs out. At the module's pace, with a module that answers
    // at once, Burn image
    // takes about 10.6 s, Display and Clear Screen about 0.1 s, an erase
    // about 1 s a page; a reply that does not come costs three waits (3 s
    // for an erase or a write, 0.3 s for Display and Clear Screen).
    //
    // Burn image: erases the page, then writes it whatever became of the
    // erase, with the erase's outcome, the writing notice and the write's
    // outcome. Never cancelled: a write frame cut short would leave the
    // module taking the next commands' bytes as picture data.
    CPageResult BurnImage(std::int32_t page, const OledPageImage& image);
    bool DisplayPage(std::int32_t page);
    bool ClearScreen();
    // Erases first to last (first <= last), each page once whatever became
    // of the others, with the page's outcome after each. A cancel request
    // stops the run before its next page, with the stopped text naming the
    // last page whose reply was waited for. The first page is always erased.
    CRunResult EraseRange(std::int32_t first, std::int32_t last);
    // Burns each page of the list in order as BurnImage does, with its
    // statuses. A cancel request stops the run before its next page; the
    // page in progress is always finished. All pages are checked first: if
    // any is outside 0-511, nothing is sent.
    CRunResult BurnPages(std::span<const CPageBurn> burns);

    // Asks the command in progress to stop at its next stopping point (the
    // next page of a run). The request stays until ClearCancel, so that a
    // request made before a command starts stops it before its second page.
    // Async-signal-safe.
    void RequestCancel() noexcept { m_bCancelRequested.store(true); }
    void ClearCancel() noexcept { m_bCancelRequested.store(false); }
    bool IsCancelRequested() const noexcept { return m_bCancelRequested.load(); }

    // For a signal handler that ends the program at once: gives up the port's
    // exclusive use of its device (CComPort::ReleaseExclusiveUse).
    void ReleaseExclusiveUse() const noexcept { m_port.ReleaseExclusiveUse(); }

private:
    CPageResult BurnOnePage(std::int32_t page, const OledPageImage& image,
                            std::uint32_t progressBase, std::uint32_t progressTotal);
    void Status(const std::string& text) const;
    void Progress(std::uint32_t done, std::uint32_t total) const;

    CCloseEvent m_closeEvent;
    CComPort m_port;
    CModuleLink m_link;
    CSessionObserver m_observer;
    std::atomic<bool> m_bCancelRequested = false;
    static_assert(std::atomic<bool>::is_always_lock_free);
};

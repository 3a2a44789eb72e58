/*
 * Runs the module's commands over the link and turns each reply into a result flag and a status
 * text. Page numbers are checked before anything is sent; from then on a missing reply is noted in
 * the result and the command goes on to its next step. BurnImage and BurnPages share BurnOnePage,
 * while EraseRange has its own loop, and both loops look for a cancel request only between pages.
 * Observer handlers run inside the command, so a slow one delays the next frame.
 */
#include "session/CModuleSession.h"

#include "protocol/ModuleProtocol.h"
#include "session/SessionTexts.h"

#include <algorithm>
#include <cstdio>

namespace
{
using ModuleProtocol::IsValidPage;
using namespace SessionTexts;

// One of the texts with a %d, for the page.
std::string PageText(const char* format, std::int32_t page)
{
    // snprintf cuts a text longer than 63 characters rather than write past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, int(page));
    return text;
}
} // namespace

// The port takes the event's address and the link refers to the port, so the members must stay
// declared in this order: event, port, link.
CModuleSession::CModuleSession(std::string device, std::string closeEventName, CLineTiming timing)
    : m_closeEvent(std::move(closeEventName)), m_port(std::move(device), &m_closeEvent, timing),
      m_link(m_port)
{
}

CModuleSession::~CModuleSession()
{
    m_port.Close();
}

ConnectOutcome CModuleSession::Connect(std::string* pReason)
{
    return m_link.ConnectModule(pReason);
}

std::string CModuleSession::DescribeOpenFailure(const std::string& reason) const
{
    return reason.empty() ? Device() : Device() + ": " + reason;
}

CPageResult CModuleSession::BurnImage(std::int32_t page, const OledPageImage& image)
{
    if (!IsValidPage(page))
    {
        // A refused page looks like one that got no replies: both flags are false.
        return {page, false, false};
    }
    return BurnOnePage(page, image, 0, CModuleLink::kWritePageBytes);
}

bool CModuleSession::DisplayPage(std::int32_t page)
{
    if (!IsValidPage(page))
    {
        return false;
    }
    const bool bShown = m_link.DisplayPage(page);
    Status(bShown ? kDisplayDone : kDisplayFailed);
    return bShown;
}

bool CModuleSession::ClearScreen()
{
    const bool bCleared = m_link.ClearScreen();
    Status(bCleared ? kClearDone : kClearFailed);
    return bCleared;
}

CRunResult CModuleSession::EraseRange(std::int32_t first, std::int32_t last)
{
    CRunResult run;
    // This check also keeps the unsigned total below from wrapping when last is less than first.
    if (!IsValidPage(first) || !IsValidPage(last) || last < first)
    {
        return run;
    }
    const auto total = std::uint32_t(last - first + 1);
    Progress(0, total);
    run.bAllAnswered = true;
    for (std::int32_t page = first; page <= last; ++page)
    {
        // The first page is let through even if the request was made before the command, as a
        // request stays until ClearCancel.
        if (page > first && IsCancelRequested())
        {
            run.bStopped = true;
            run.bAllAnswered = false;
            // The current page has not been begun, so the text names the one before: a stop seen
            // at page 12 tells 11.
            Status(PageText(kRangeStopped, page - 1));
            break;
        }
        if (m_observer.pageBegun)
        {
            m_observer.pageBegun(page);
        }
        const CPageResult result{page, m_link.ErasePage(page), false};
        run.pages.push_back(result);
        // One missed reply keeps this false for the rest of the run, but the remaining pages are
        // still erased.
        run.bAllAnswered = run.bAllAnswered && result.bErased;
        Status(PageText(result.bErased ? kRangePageErased : kRangePageFailed, page));
        Progress(std::uint32_t(page - first + 1), total);
        if (m_observer.pageDone)
        {
            m_observer.pageDone(result);
        }
    }
    return run;
}

CRunResult CModuleSession::BurnPages(std::span<const CPageBurn> burns)
{
    CRunResult run;
    if (burns.empty() ||
        !std::ranges::all_of(burns, [](const CPageBurn& burn) { return IsValidPage(burn.page); }))
    {
        // bAllAnswered is still false here, so an empty or refused list does not pass for a run
        // that succeeded.
        return run;
    }
    const auto total = std::uint32_t(burns.size() * CModuleLink::kWritePageBytes);
    run.bAllAnswered = true;
    for (std::size_t i = 0; i < burns.size(); ++i)
    {
        if (i > 0 && IsCancelRequested())
        {
            // Unlike EraseRange, no stopped text is told here; the caller learns of the stop from
            // bStopped.
            run.bStopped = true;
            run.bAllAnswered = false;
            break;
        }
        if (m_observer.pageBegun)
        {
            m_observer.pageBegun(burns[i].page);
        }
        // Each page's progress starts where the one before ended: with 1027 bytes a frame, the
        // third page counts from 2054 to 3081.
        const CPageResult result = BurnOnePage(
            burns[i].page, burns[i].image, std::uint32_t(i * CModuleLink::kWritePageBytes), total);
        run.pages.push_back(result);
        run.bAllAnswered = run.bAllAnswered && result.bErased && result.bWritten;
        // A cancel requested inside this handler is seen before the next page, so nothing more
        // goes out.
        if (m_observer.pageDone)
        {
            m_observer.pageDone(result);
        }
    }
    return run;
}

CPageResult CModuleSession::BurnOnePage(std::int32_t page, const OledPageImage& image,
                                        std::uint32_t progressBase, std::uint32_t progressTotal)
{
    // The erase's outcome is only recorded, never tested before the write.
    CPageResult result{page, m_link.ErasePage(page), false};
    Status(result.bErased ? kEraseDone : kEraseFailed);
    Status(kWriting);
    // Told after the erase, so progress does not move while the erase waits for its reply; for the
    // first page this is the 0.
    Progress(progressBase, progressTotal);
    // bytesSent counts within this page's frame; the base turns it into a count over the whole
    // run.
    result.bWritten = m_link.WritePage(page, image,
                                       [&](std::uint32_t bytesSent)
                                       { Progress(progressBase + bytesSent, progressTotal); });
    Status(result.bWritten ? kWriteDone : kWriteFailed);
    return result;
}

void CModuleSession::Status(const std::string& text) const
{
    // Calling an empty std::function throws, so handlers left unset are passed over, here and in
    // Progress.
    if (m_observer.status)
    {
        m_observer.status(text);
    }
}

void CModuleSession::Progress(std::uint32_t done, std::uint32_t total) const
{
    if (m_observer.progress)
    {
        m_observer.progress(done, total);
    }
}

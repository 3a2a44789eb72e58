/*
 * Turns the callbacks of a session and a run into printed lines and one progress bar. PageBegun
 * and PageDone keep the counts and start times from which ProgressNote estimates the time left, so
 * PageBegun must come before a page's progress. Lines go to standard output after the bar is
 * cleared, and the next progress draws it again.
 */
#include "cli/CBurnReporter.h"

#include "cli/ModuleMapAccess.h"
#include "run/DurationText.h"

#include <algorithm>
#include <cstdio>

namespace
{
using Clock = std::chrono::steady_clock;
} // namespace

CSessionObserver CBurnReporter::Observer()
{
    CSessionObserver observer;
    observer.status = [this](const std::string& text) { Status(text); };
    observer.progress = [this](std::uint32_t done, std::uint32_t total) { Progress(done, total); };
    return observer;
}

CRunListener CBurnReporter::Listener()
{
    CRunListener listener = MapProblemPrinter();
    listener.pageBegun = [this](std::int32_t page) { PageBegun(page); };
    listener.pageDone = [this](const CPageResult& result) { PageDone(result); };
    return listener;
}

void CBurnReporter::ClearBar()
{
    if (m_bar)
    {
        m_bar->Clear();
    }
}

void CBurnReporter::Print(std::int32_t page, const std::string& text)
{
    ClearBar();
    if (m_pageCount > 1)
    {
        std::printf("page %d: ", int(page));
    }
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

void CBurnReporter::PrintSkipped(std::int32_t page)
{
    ClearBar();
    std::printf("page %d: unchanged, skipped.\n", int(page));
    std::fflush(stdout);
}

void CBurnReporter::Status(const std::string& text)
{
    Print(m_page.value_or(0), text);
}

void CBurnReporter::PageBegun(std::int32_t page)
{
    const Clock::time_point now = Clock::now();
    // The clock starts with the first page, not with the reporter, so time spent before it doesn't
    // enter the average.
    if (m_pagesBegun == 0)
    {
        m_runStart = now;
    }
    ++m_pagesBegun;
    m_page = page;
    m_pageStart = now;
}

void CBurnReporter::PageDone(const CPageResult&)
{
    ++m_pagesDone;
}

std::string CBurnReporter::ProgressNote(std::uint32_t done, std::uint32_t total) const
{
    // The average spans the first page's start to this page's start, so the page in progress
    // doesn't distort it. With page 3 of 10 begun 40 s after page 1 and 2 pages done, a page takes
    // 20 s; 5 s into page 3, 7 * 20 + 15 = 155 s are left.
    const Clock::time_point now = Clock::now();
    // Until the first page is done, the time of a page with prompt answers.
    const Clock::duration perPage = m_pagesDone > 0
                                        ? (m_pageStart - m_runStart) / std::int64_t(m_pagesDone)
                                        : Clock::duration(CLineTiming().PageBurnTime());
    const std::size_t pagesAfter = m_burnCount - std::min(m_burnCount, m_pagesBegun);
    // A page slower than the average counts as 0 left, not as a negative time that would shorten
    // the estimate for the others.
    const Clock::duration thisPageLeft =
        std::max(Clock::duration(0), perPage - (now - m_pageStart));
    const std::string left =
        DurationText(perPage * std::int64_t(pagesAfter) + thisPageLeft) + " left";
    if (m_pageCount > 1)
    {
        return "page " + std::to_string(m_pagesBegun) + " of " + std::to_string(m_burnCount) +
               ", " + left;
    }
    return std::to_string(done) + "/" + std::to_string(total) + " bytes, " + left;
}

void CBurnReporter::Progress(std::uint32_t done, std::uint32_t total)
{
    if (!m_bar)
    {
        // The first report fixes the bar's total; a later total reaches only the note.
        m_bar.emplace(total, "bytes");
    }
    m_bar->Update(done, ProgressNote(done, total));
}

void CBurnReporter::PrintOutcome(const CRunOutcome& outcome)
{
    ClearBar();
    m_bar.reset();
    if (m_pageCount <= 1)
    {
        return;
    }
    std::printf("%s\n", RunOutcomeText(outcome, true).c_str());
    std::fflush(stdout);
}

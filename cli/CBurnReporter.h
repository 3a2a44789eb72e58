#pragma once

#include "cli/CProgressBar.h"
#include "run/CPageRun.h"
#include "run/RunOutcome.h"
#include "session/CModuleSession.h"

#include <chrono>
#include <optional>
#include <string>

// What glyphora-cli burn prints while a run of burns goes: each status text
// of the session on standard output, after "page N: " when the run has more
// than one page; on a terminal one progress bar over the whole run on
// standard error, with the time left. At the end, for a run of several
// pages, which pages are complete.
class CBurnReporter
{
public:
    // pageCount: the pages of the run, skipped ones too.
    explicit CBurnReporter(std::size_t pageCount) : m_pageCount(pageCount), m_burnCount(pageCount)
    {
    }
    // How many of them are burned, once the skipped ones are known: what the
    // bar's page count and time left are made of.
    void SetBurnCount(std::size_t burnCount) { m_burnCount = burnCount; }

    // Prints a text of the program's own, after "page N: " for a run of
    // several pages.
    void Print(std::int32_t page, const std::string& text);
    // "page N: unchanged, skipped." (--skip-unchanged).
    void PrintSkipped(std::int32_t page);

    // A session observer that hands the session's status texts and progress
    // to Status and Progress, and a run listener that hands the run's pages
    // to PageBegun and PageDone and prints the module map's problems
    // (MapProblemPrinter). The reporter must outlive both.
    CSessionObserver Observer();
    CRunListener Listener();

    // The session's status texts and progress, for the observer.
    void Status(const std::string& text);
    void Progress(std::uint32_t done, std::uint32_t total);
    void PageBegun(std::int32_t page);
    void PageDone(const CPageResult& result);

    // For a run of several pages, the last line: which of the planned pages
    // are complete, and what ended the run before its end (RunOutcomeText).
    void PrintOutcome(const CRunOutcome& outcome);

private:
    // The bar's note: "page 3 of 10, 1 min 14 s left" (or "514/1027 bytes,
    // 5 s left" for one page).
    std::string ProgressNote(std::uint32_t done, std::uint32_t total) const;
    void ClearBar();

    std::size_t m_pageCount;
    std::size_t m_burnCount;
    std::optional<std::int32_t> m_page; // the page in progress
    std::size_t m_pagesBegun = 0;
    std::size_t m_pagesDone = 0;
    std::chrono::steady_clock::time_point m_runStart{};
    std::chrono::steady_clock::time_point m_pageStart{};
    std::optional<CProgressBar> m_bar;
};

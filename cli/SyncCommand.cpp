// glyphora-cli sync: a module brought in step with a page set, through the
// run of pages that burn uses: the pages whose bytes the module map does not
// record are burned in page order, then (--erase-unlisted) the pages that
// the map records as written and no entry claims are erased.

#include "cli/CBurnReporter.h"
#include "cli/CStatusPrinter.h"
#include "cli/CliCommands.h"
#include "cli/ModuleMapAccess.h"
#include "cli/ModuleRun.h"
#include "cli/SetPlan.h"
#include "link/CComPort.h"
#include "run/CPageRun.h"

#include <cstdio>

namespace
{
struct CSyncArgs
{
    // Like trace, a view of the caller's argument, valid only as long as the text behind args.
    std::string_view file;
    std::string port = CComPort::DefaultDevice();
    bool bEraseUnlisted = false;
    std::optional<std::string_view> trace; // --trace FILE
};

// SET [--erase-unlisted] [--port DEVICE], in any order, each once.
std::optional<CSyncArgs> ParseSyncArgs(std::span<const std::string_view> args)
{
    CSyncArgs parsed;
    bool bPortGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        // A repeated option fails its own guard and, as it begins with a dash, cannot pass as the
        // file either, so it ends in the refusal below. An option that lacks its value goes the
        // same way, and so does a second file.
        if (arg == "--erase-unlisted" && !parsed.bEraseUnlisted)
        {
            parsed.bEraseUnlisted = true;
        }
        else if (arg == "--port" && i + 1 < args.size() && !bPortGiven)
        {
            // The next word is the value whatever it looks like: "--port --trace" takes "--trace"
            // as the port's name.
            parsed.port = CComPort::DeviceForPortName(args[++i]);
            bPortGiven = true;
        }
        else if (arg == "--trace" && i + 1 < args.size() && !parsed.trace)
        {
            parsed.trace = args[++i];
        }
        else if (!arg.starts_with('-') && parsed.file.empty())
        {
            parsed.file = arg;
        }
        else
        {
            return std::nullopt;
        }
    }
    // An empty argument counts as no file, since an empty name is what marks the file as not yet
    // given.
    if (parsed.file.empty())
    {
        return std::nullopt;
    }
    return parsed;
}

// The erases of the pages, a run for each stretch of consecutive pages, as
// one outcome; none after a stop request or a run that ended early.
CRunOutcome EraseUnlisted(CPageRun& run, CModuleSession& session,
                          const std::vector<std::int32_t>& pages)
{
    CRunOutcome all;
    all.kind = ERunKind::Erase;
    all.planned = pages;
    // Starts true because the result of each part is and-ed into it; one unanswered part makes the
    // whole false.
    all.bAllAnswered = true;
    for (std::size_t i = 0; i < pages.size() && all.end == ERunEnd::Finished;)
    {
        std::size_t end = i + 1;
        // For pages 4, 5, 6, 9 this stops at end = 3, giving Erase(4, 6); the next round gives
        // Erase(9, 9).
        while (end < pages.size() && pages[end] == pages[end - 1] + 1)
        {
            ++end;
        }
        // Asked before each stretch, so a stop between two runs is noticed. The flag is cleared as
        // well as the end set, because RunSync judges the erases by IsAnsweredAndRecorded and does
        // not look at end.
        if (session.IsCancelRequested())
        {
            all.end = ERunEnd::Stopped;
            all.bAllAnswered = false;
            break;
        }
        const CRunOutcome part = run.Erase(pages[i], pages[end - 1]);
        all.complete.insert(all.complete.end(), part.complete.begin(), part.complete.end());
        // A part without a last page keeps the one from an earlier stretch.
        all.lastPage = part.lastPage.has_value() ? part.lastPage : all.lastPage;
        // An end other than Finished also ends the loop, so the later stretches are not sent.
        all.end = part.end;
        all.bAllAnswered = all.bAllAnswered && part.bAllAnswered;
        all.bMapFailed = all.bMapFailed || part.bMapFailed;
        i = end;
    }
    return all;
}

// Prints, for example, "12 pages in the set: 9 unchanged, 3 to burn, 2 unlisted to erase." and
// flushes it, so that it shows before the run starts.
void PrintSummary(const CSetPages& pages, const CSetPlan& plan)
{
    std::string text = std::to_string(pages.pages.size()) + " page" +
                       (pages.pages.size() == 1 ? "" : "s") +
                       " in the set: " + std::to_string(plan.unchangedCount) + " unchanged, " +
                       std::to_string(plan.burns.Items().size()) + " to burn";
    if (!plan.erases.empty())
    {
        text += ", " + std::to_string(plan.erases.size()) + " unlisted to erase";
    }
    text += plan.burns.IsEmpty() && plan.erases.empty() ? "; nothing to send." : ".";
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}
} // namespace

int RunSync(std::span<const std::string_view> args)
{
    const std::optional<CSyncArgs> parsed = ParseSyncArgs(args);
    if (!parsed)
    {
        return kExitUsage;
    }
    const std::optional<CSetPages> pages = ReadSetPages(parsed->file);
    if (!pages)
    {
        return kExitFailed;
    }
    const std::optional<CPageMapStore> store = ModuleMapStoreFor(pages->set.module);
    if (!store)
    {
        return kExitFailed;
    }
    // Pages whose bytes are there already take their new names at once.
    const std::optional<CPageMap> map = LoadModuleMapForRun(
        *store, [&](CPageMap& changed) { RelabelUnchangedPages(*pages, changed); });
    if (!map)
    {
        return kExitFailed;
    }
    // The steps of the plan point into *pages, which must therefore live until the run is over.
    const CSetPlan plan = PlanSync(*pages, *map, parsed->bEraseUnlisted);
    PrintSummary(*pages, plan);
    // Returns before a session is made, so a module already in step needs no port, and --trace has
    // no effect.
    if (plan.burns.IsEmpty() && plan.erases.empty())
    {
        return kExitOk;
    }

    CModuleSession session(parsed->port);
    CBurnReporter reporter(plan.burns.Items().size() + plan.erases.size());
    reporter.SetBurnCount(plan.burns.Items().size());
    const CSessionObserver burnObserver = reporter.Observer();
    CStatusPrinter erasePrinter("pages");
    CMapRecorder recorder(*store);
    CPageRun run(session, &recorder, {}, reporter.Listener());
    return RunWithStopSignals(
        session,
        [&]
        {
            // Stays true when there is nothing to burn, so that a plan of erases alone still
            // reaches them.
            bool bDone = true;
            if (!plan.burns.IsEmpty())
            {
                // One session serves both phases, so each sets its own observer before it sends
                // anything.
                session.SetObserver(burnObserver);
                const CRunOutcome burned = run.Burn(plan.burns);
                reporter.PrintOutcome(burned);
                // The erases wait for a burn that finished with its pages answered and recorded;
                // after a stop or a failure the unlisted pages are kept.
                bDone = burned.end == ERunEnd::Finished && burned.IsAnsweredAndRecorded();
            }
            if (bDone && !plan.erases.empty())
            {
                session.SetObserver(erasePrinter.Observer());
                const CRunOutcome erased = EraseUnlisted(run, session, plan.erases);
                erasePrinter.Print(RunOutcomeText(erased, false));
                bDone = erased.IsAnsweredAndRecorded();
            }
            return bDone ? kExitOk : kExitFailed;
        },
        parsed->trace);
}

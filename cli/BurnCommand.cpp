// glyphora-cli burn: pictures into consecutive pages of the module, each
// erased and written as the window's Burn image does, recorded in the module
// map as the module acknowledges them.

#include "cli/BurnPictures.h"
#include "cli/CBurnReporter.h"
#include "cli/CliCommands.h"
#include "cli/ModuleMapAccess.h"
#include "cli/ModuleRun.h"
#include "cli/PageArgs.h"
#include "cli/PictureImport.h"
#include "modulemap/CMapRecorder.h"
#include "modulemap/ModuleMapLocation.h"
#include "run/CPageRun.h"
#include "session/CModuleSession.h"
#include "session/SessionTexts.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The string views point into the caller's argument text, which must stay alive as long as this
// struct is used; port holds a string of its own.
struct CBurnArgs
{
    std::optional<std::string_view> trace; // --trace FILE
    std::string_view page;
    std::vector<std::string_view> inputs;
    std::string port = CComPort::DefaultDevice();
    std::string_view module = kDefaultModuleName;
    bool bSkipUnchanged = false;
    CImportOptions import;
};

// PAGE INPUT... [import options] [--skip-unchanged] [--port DEVICE]
// [--module NAME], options in any order, each once.
std::optional<CBurnArgs> ParseBurnArgs(std::span<const std::string_view> allArgs)
{
    const CArgsSplit split = SplitAtEndOfOptions(allArgs);
    const std::span<const std::string_view> args = split.options;
    CBurnArgs parsed;
    CImportOptionParser import;
    bool bPortGiven = false;
    bool bModuleGiven = false;
    std::vector<std::string_view> operands;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        // The import options get the first look at each argument, and what they leave goes to the
        // comparisons below. A Wrong prints its own reason here, while the other refusals return
        // silently and leave the message to the caller's usage text.
        std::string error;
        const CImportOptionParser::ETake taken = import.Take(args, i, &error);
        if (taken == CImportOptionParser::ETake::Wrong)
        {
            std::fprintf(stderr, "glyphora-cli: %s\n", error.c_str());
            return std::nullopt;
        }
        if (taken == CImportOptionParser::ETake::Taken)
        {
            continue;
        }
        const std::string_view arg = args[i];
        // An option at the very end, or one given twice, fails its own branch and falls to the
        // "--" test, which refuses it. A value is taken whatever it looks like: after --port, the
        // next argument is the device name even if it starts with "--".
        const bool bHasValue = i + 1 < args.size();
        if (arg == "--port" && bHasValue && !bPortGiven)
        {
            parsed.port = CComPort::DeviceForPortName(args[++i]);
            bPortGiven = true;
        }
        else if (arg == "--module" && bHasValue && !bModuleGiven)
        {
            parsed.module = args[++i];
            bModuleGiven = true;
        }
        else if (arg == "--trace" && bHasValue && !parsed.trace)
        {
            parsed.trace = args[++i];
        }
        else if (arg == "--skip-unchanged" && !parsed.bSkipUnchanged)
        {
            parsed.bSkipUnchanged = true;
        }
        else if (arg.starts_with("--"))
        {
            return std::nullopt;
        }
        else
        {
            operands.push_back(arg);
        }
    }
    // These were never compared with option names, so an input may start with "--" here. They come
    // after the operands found in the loop, which keeps PAGE first: "3 a.bmp" and then "b.bmp"
    // give page 3 with two inputs.
    operands.insert(operands.end(), split.operands.begin(), split.operands.end());
    if (operands.size() < 2)
    {
        return std::nullopt;
    }
    parsed.page = operands.front();
    parsed.inputs.assign(operands.begin() + 1, operands.end());
    parsed.import = import.Options();
    return parsed;
}

// False, with the reason printed, when count pages from first would go past
// the module's last page.
bool FitsInTheModule(std::int32_t first, std::size_t count)
{
    const std::optional<std::string> problem = RangeProblem(first, count);
    if (problem)
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", problem->c_str());
    }
    return !problem;
}
} // namespace

// All that can be refused up front is checked before the session is made: page number, module
// name, range, pictures, plan and map. Wrong arguments give kExitUsage, pictures or a map that
// can't be read give kExitFailed.
int RunBurn(std::span<const std::string_view> args)
{
    const std::optional<CBurnArgs> parsed = ParseBurnArgs(args);
    if (!parsed)
    {
        return kExitUsage;
    }
    const std::optional<std::int32_t> first = ParsePage(parsed->page);
    if (!first)
    {
        std::fprintf(stderr, "%s\n", SessionTexts::kPageNumberInvalid);
        return kExitUsage;
    }
    const std::optional<CPageMapStore> store = ModuleMapStoreFor(parsed->module);
    if (!store)
    {
        return kExitUsage;
    }
    // The frames counted from the headers: a run too long for the module is
    // refused before any picture is decoded.
    if (!FitsInTheModule(*first, CountImportPages(parsed->inputs, parsed->import)))
    {
        return kExitUsage;
    }
    const std::optional<std::vector<CSourcedPicture>> pictures =
        ReadBurnPictures(parsed->inputs, parsed->import);
    if (!pictures)
    {
        return kExitFailed;
    }
    std::string problem;
    std::optional<CRunPlan> plan = CRunPlan::Consecutive(*first, *pictures, &problem);
    if (!plan)
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", problem.c_str());
        return kExitUsage;
    }
    // Loaded even without --skip-unchanged, so that a map that can't be read ends the command
    // before a page is burned.
    const std::optional<CPageMap> map = LoadModuleMapForRun(*store);
    if (!map)
    {
        return kExitFailed;
    }

    // Declared before the session and the run because the observer and listener keep its address;
    // it is then destroyed after both. It gets the full picture count: with 5 pictures and 2
    // skipped, texts still carry "page N: " while the bar counts to 3.
    CBurnReporter reporter(pictures->size());
    if (parsed->bSkipUnchanged)
    {
        for (const std::int32_t page : plan->SkipUnchanged(*map))
        {
            reporter.PrintSkipped(page);
        }
    }
    // With each page unchanged there is nothing to send, so the command succeeds without making a
    // session.
    if (plan->IsEmpty())
    {
        return kExitOk;
    }
    reporter.SetBurnCount(plan->Items().size());

    CModuleSession session(parsed->port);
    session.SetObserver(reporter.Observer());
    CMapRecorder recorder(*store);
    CPageRun run(session, &recorder, {}, reporter.Listener());
    return RunWithStopSignals(
        session,
        [&]
        {
            // The exit code is kExitOk only if the module answered and the map was recorded; a
            // burn whose record failed counts as failed.
            const CRunOutcome outcome = run.Burn(*plan);
            reporter.PrintOutcome(outcome);
            return outcome.IsAnsweredAndRecorded() ? kExitOk : kExitFailed;
        },
        parsed->trace);
}

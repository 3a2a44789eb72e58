// The module commands of glyphora-cli: each connects as the window does at
// start-up, then runs the window's button's command on the module session and
// prints its status texts as they come.

#include "cli/CStatusPrinter.h"
#include "cli/CliCommands.h"
#include "cli/ModuleMapAccess.h"
#include "cli/ModuleRun.h"
#include "cli/PageArgs.h"
#include "modulemap/CMapRecorder.h"
#include "modulemap/ModuleMapLocation.h"
#include "run/CPageRun.h"
#include "session/CModuleSession.h"
#include "session/SessionTexts.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
struct CDeviceCommand
{
    std::string_view name;
    std::size_t operandCount;
};

constexpr std::array<CDeviceCommand, 4> kDeviceCommands{{
    {.name = "probe", .operandCount = 0},
    {.name = "display", .operandCount = 1},
    {.name = "clear", .operandCount = 0},
    {.name = "erase", .operandCount = 2},
}};

struct CDeviceArgs
{
    std::optional<std::string_view> trace; // --trace FILE
    std::vector<std::string_view> operands;
    std::string port = CComPort::DefaultDevice();
    std::string_view module = kDefaultModuleName; // erase records what it erased
    bool bModuleGiven = false;
};

// No result for an unknown option, a --port without its device or a
// --module without its name; --module for erase only.
std::optional<CDeviceArgs> ParseDeviceArgs(std::string_view command,
                                           std::span<const std::string_view> args)
{
    CDeviceArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--port" && i + 1 < args.size())
        {
            parsed.port = CComPort::DeviceForPortName(args[++i]);
        }
        else if (args[i] == "--trace" && i + 1 < args.size() && !parsed.trace)
        {
            parsed.trace = args[++i];
        }
        else if (args[i] == "--module" && i + 1 < args.size() && command == "erase" &&
                 !parsed.bModuleGiven)
        {
            parsed.module = args[++i];
            parsed.bModuleGiven = true;
        }
        else if (args[i].starts_with("--"))
        {
            return std::nullopt;
        }
        else
        {
            parsed.operands.push_back(args[i]);
        }
    }
    return parsed;
}

// What a command was asked to do, checked before anything is sent.
struct CCommandInput
{
    std::int32_t firstPage = 0;
    std::int32_t lastPage = 0;
};

// Connects, then runs the command unless a stop signal came meanwhile; an
// erase as a run of pages (pRun).
int RunOnModule(CModuleSession& session, CStatusPrinter& printer, std::string_view command,
                const CCommandInput& input, CPageRun* pRun)
{
    bool bAnswered = true;
    if (command == "probe")
    {
        printer.Print("OLED Module found.");
    }
    else if (command == "display")
    {
        bAnswered = session.DisplayPage(input.firstPage);
    }
    else if (command == "clear")
    {
        bAnswered = session.ClearScreen();
    }
    else
    {
        const CRunOutcome outcome = pRun->Erase(input.firstPage, input.lastPage);
        // A stop signal ends the program with the session's own "stopped"
        // text; a run that ended early for another reason says which pages
        // are done.
        if (outcome.end == ERunEnd::NoReply || outcome.end == ERunEnd::MapFailed)
        {
            printer.Print(RunOutcomeText(outcome, true));
        }
        bAnswered = outcome.IsAnsweredAndRecorded();
    }
    return bAnswered ? kExitOk : kExitFailed;
}
} // namespace

bool IsDeviceCommand(std::string_view command)
{
    for (const CDeviceCommand& known : kDeviceCommands)
    {
        if (known.name == command)
        {
            return true;
        }
    }
    return false;
}

int RunDeviceCommand(std::string_view command, std::span<const std::string_view> args)
{
    const std::optional<CDeviceArgs> parsed = ParseDeviceArgs(command, args);
    bool bKnownShape = false;
    for (const CDeviceCommand& known : kDeviceCommands)
    {
        bKnownShape = bKnownShape || (known.name == command && parsed &&
                                      parsed->operands.size() == known.operandCount);
    }
    if (!bKnownShape)
    {
        return kExitUsage;
    }

    CCommandInput input;
    if (command == "display" || command == "erase")
    {
        const std::optional<std::int32_t> first = ParsePage(parsed->operands[0]);
        const std::optional<std::int32_t> last =
            command == "erase" ? ParsePage(parsed->operands[1]) : first;
        if (!first || !last || *last < *first)
        {
            std::fprintf(stderr, "%s\n", SessionTexts::kPageNumberInvalid);
            return kExitUsage;
        }
        input.firstPage = *first;
        input.lastPage = *last;
    }
    // Erase keeps the module map up to date as each page is acknowledged.
    std::optional<CPageMapStore> store;
    if (command == "erase")
    {
        store = ModuleMapStoreFor(parsed->module);
        if (!store)
        {
            return kExitUsage;
        }
        if (!LoadModuleMapForRun(*store))
        {
            return kExitFailed;
        }
    }

    CModuleSession session(parsed->port);
    CStatusPrinter printer("pages");
    session.SetObserver(printer.Observer());
    std::optional<CMapRecorder> recorder;
    std::optional<CPageRun> run;
    if (store)
    {
        run.emplace(session, &recorder.emplace(*store), CRunOptions{}, MapProblemPrinter());
    }
    return RunWithStopSignals(
        session,
        [&] { return RunOnModule(session, printer, command, input, run ? &*run : nullptr); },
        parsed->trace);
}

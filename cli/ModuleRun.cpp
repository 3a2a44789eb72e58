/*
 * Frames a command on a module session, from opening the trace to the exit code. The order
 * matters: the trace is attached before connecting so that it sees the first bytes, the stop
 * signal guard spans connecting, the command and closing, and a signal that came is raised again
 * only after all of that.
 */
#include "cli/ModuleRun.h"

#include "cli/CStopSignalGuard.h"
#include "cli/CliCommands.h"
#include "link/CLineTrace.h"
#include "session/CModuleSession.h"
#include "session/SessionTexts.h"
#include "util/PrintableName.h"
#include "util/Utf8Path.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace
{
bool ConnectToModule(CModuleSession& session)
{
    std::string reason;
    switch (session.Connect(&reason))
    {
    case ConnectOutcome::PortOpenFailed:
        std::fprintf(stderr, "%s\n%s\n", SessionTexts::kPortOpenFailed,
                     PrintableName(session.DescribeOpenFailure(reason)).c_str());
        return false;
    case ConnectOutcome::ModuleNotFound:
        std::fprintf(stderr, "%s\n", SessionTexts::kModuleNotFound);
        return false;
    case ConnectOutcome::ModuleConnected:
        break;
    }
    return true;
}
} // namespace

int RunWithStopSignals(CModuleSession& session, const std::function<int()>& command,
                       std::optional<std::string_view> traceFile)
{
    CLineTrace trace;
    if (traceFile)
    {
        std::string reason;
        if (!trace.Open(PathFromUtf8(*traceFile), &reason))
        {
            std::fprintf(stderr, "glyphora-cli: cannot write the trace %s: %s\n",
                         PrintableName(*traceFile).c_str(), reason.c_str());
            return kExitFailed;
        }
        session.SetTrace(&trace);
    }
    if (!session.CloseEventProblem().empty())
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", session.CloseEventProblem().c_str());
    }
    int exitCode = 1;
    int stopSignal = 0;
    {
        const CStopSignalGuard stopSignalGuard(session);
        // Evaluated from left to right: the cancel is asked about after connecting, so a stop that
        // came in the meantime keeps command from starting.
        exitCode =
            ConnectToModule(session) && !session.IsCancelRequested() ? command() : kExitFailed;
        session.Close();
        // Comes after Close, so that closing can still be traced. It must be done before
        // returning, because trace is a local object and the session outlives it.
        session.SetTrace(nullptr);
        stopSignal = stopSignalGuard.StopSignal();
    }
    if (trace.HasFailed())
    {
        std::fprintf(stderr, "glyphora-cli: the trace %s could not be written whole\n",
                     PrintableName(*traceFile).c_str());
        exitCode = kExitFailed;
    }
    // The streams are flushed first because a process ended by a signal skips the flushing of a
    // normal exit.
    if (stopSignal != 0)
    {
        // Stopped by a signal after the page in progress: end by it, as a
        // signal that had ended the program at once would have.
        std::fflush(nullptr);
        ::raise(stopSignal);
    }
    return exitCode;
}

#pragma once

class CModuleSession;

// Told on standard error when the first stop signal comes.
inline constexpr char kStopFinishingPageText[] =
    "Stopping once the page in progress is complete; a second Ctrl+C stops at once.\n";

// While it lives, the stop signals of a device command go through the
// session's cancel. The first Ctrl+C, kill or terminal hang-up (SIGINT,
// SIGTERM, SIGHUP) asks the session to stop after the page in progress and
// says so on standard error; the command then ends as its cancel allows, and
// the caller ends the program by that signal (StopSignal). A second stop
// signal, or Ctrl+\ or a closed output pipe (SIGQUIT, SIGPIPE) at any time,
// ends the program at once by that signal, after giving up the port's
// exclusive use of its device: a pseudo-terminal (the virtual module's) would
// otherwise stay exclusive after the program has gone and refuse every later
// open. Signals that the program was started with ignored stay ignored; the
// handlers found at the start are put back when the guard ends.
//
// On Windows the first Ctrl+C or Ctrl+Break asks for the stop in the same
// way and a second one ends the process, whose handles the system closes.
//
// The session must outlive the guard; one guard at a time. Close the port
// while the guard lives, so that the close's wait is covered too.
class CStopSignalGuard
{
public:
    explicit CStopSignalGuard(CModuleSession& session);
    ~CStopSignalGuard();
    CStopSignalGuard(const CStopSignalGuard&) = delete;
    CStopSignalGuard& operator=(const CStopSignalGuard&) = delete;

    // The first stop signal that came, 0 when none did.
    int StopSignal() const;
};

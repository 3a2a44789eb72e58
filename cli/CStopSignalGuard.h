#pragma once

class CComPort;

// While it lives, Ctrl+C or Ctrl+\, a hang-up of the terminal, a kill or a
// closed output pipe (SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE) in the
// middle of a command first gives up the port's exclusive use of its device,
// then ends the program by the signal as before. Without this a
// pseudo-terminal (the virtual module's) would stay exclusive after the
// program has gone and refuse every later open. Signals that the program was
// started with ignored stay ignored. The guard closes the port when it ends,
// so that the close's wait is covered too. The port must outlive the guard;
// one guard at a time. On Windows the system frees the port with the process
// however it ends, and the guard only closes it.
class CStopSignalGuard
{
public:
    explicit CStopSignalGuard(CComPort& port);
    ~CStopSignalGuard();
    CStopSignalGuard(const CStopSignalGuard&) = delete;
    CStopSignalGuard& operator=(const CStopSignalGuard&) = delete;

private:
    CComPort* m_pPort;
};

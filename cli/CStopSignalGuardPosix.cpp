#include "cli/CStopSignalGuard.h"

#include "link/CComPort.h"

#include <atomic>
#include <csignal>

namespace
{
// The port of the command that runs, for the signal handler (a lock-free
// atomic may be read there).
std::atomic<const CComPort*> g_pPort = nullptr;
static_assert(std::atomic<const CComPort*>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE};

void OnStopSignal(int signalNumber)
{
    const CComPort* pPort = g_pPort.load();
    if (pPort != nullptr)
    {
        pPort->ReleaseExclusiveUse();
    }
    // The handler was reset on entry (SA_RESETHAND), so the signal, pending
    // until the handler returns, ends the program as it would have.
    ::raise(signalNumber);
}
} // namespace

CStopSignalGuard::CStopSignalGuard(CComPort& port) : m_pPort(&port)
{
    g_pPort = &port;
    for (const int signalNumber : kStopSignals)
    {
        struct sigaction current
        {
        };
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        {
            continue;
        }
        struct sigaction action
        {
        };
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

CStopSignalGuard::~CStopSignalGuard()
{
    m_pPort->Close();
    g_pPort = nullptr;
}

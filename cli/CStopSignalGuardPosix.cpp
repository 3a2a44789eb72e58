#include "cli/CStopSignalGuard.h"

#include "session/CModuleSession.h"
#include "util/CSignalHandlers.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace
{
// The session of the command that runs and the first stop signal, for the
// signal handler (lock-free atomics may be used there).
std::atomic<CModuleSession*> g_pSession = nullptr;
std::atomic<int> g_stopSignal = 0;
static_assert(std::atomic<CModuleSession*>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
bool g_bErrorOnTerminal = false;

// Signals after which the page in progress is finished first.
constexpr int kFinishPageSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
// The guard's handlers, and what the signals had before it.
std::optional<CSignalHandlers> g_handlers;

// Takes a progress bar off its line first.
constexpr char kClearLine[] = "\r\033[K";

bool FinishesPage(int signalNumber)
{
    for (const int finishing : kFinishPageSignals)
    {
        if (finishing == signalNumber)
        {
            return true;
        }
    }
    return false;
}

void StopAtOnce(int signalNumber)
{
    if (CModuleSession* pSession = g_pSession.load())
    {
        pSession->ReleaseExclusiveUse();
    }
    CSignalHandlers::EndBySignal(signalNumber);
}

void OnStopSignal(int signalNumber)
{
    const int savedErrno = errno;
    int none = 0;
    if (!FinishesPage(signalNumber) || !g_stopSignal.compare_exchange_strong(none, signalNumber))
    {
        StopAtOnce(signalNumber);
        errno = savedErrno;
        return;
    }
    if (CModuleSession* pSession = g_pSession.load())
    {
        pSession->RequestCancel();
    }
    if (g_bErrorOnTerminal)
    {
        [[maybe_unused]] const auto cleared =
            ::write(STDERR_FILENO, kClearLine, sizeof kClearLine - 1);
    }
    [[maybe_unused]] const auto written =
        ::write(STDERR_FILENO, kStopFinishingPageText, sizeof kStopFinishingPageText - 1);
    errno = savedErrno;
}
} // namespace

CStopSignalGuard::CStopSignalGuard(CModuleSession& session)
{
    g_pSession = &session;
    g_stopSignal = 0;
    g_bErrorOnTerminal = ::isatty(STDERR_FILENO) == 1;
    g_handlers.emplace(kStopSignals, OnStopSignal);
}

CStopSignalGuard::~CStopSignalGuard()
{
    g_handlers.reset();
    g_pSession = nullptr;
}

int CStopSignalGuard::StopSignal() const
{
    return g_stopSignal.load();
}

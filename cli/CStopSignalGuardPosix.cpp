#include "cli/CStopSignalGuard.h"

#include "session/CModuleSession.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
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
// What each stop signal had before the guard, for the destructor.
std::array<struct sigaction, std::size(kStopSignals)> g_earlier{};
std::array<bool, std::size(kStopSignals)> g_bInstalled{};

constexpr char kFinishingText[] =
    "Stopping once the page in progress is complete; a second Ctrl+C stops at once.\n";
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
    // The signal is blocked until the handler returns; with the default
    // action back it then ends the program as it would have.
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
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
        ::write(STDERR_FILENO, kFinishingText, sizeof kFinishingText - 1);
    errno = savedErrno;
}
} // namespace

CStopSignalGuard::CStopSignalGuard(CModuleSession& session)
{
    g_pSession = &session;
    g_stopSignal = 0;
    g_bErrorOnTerminal = ::isatty(STDERR_FILENO) == 1;
    struct sigaction action
    {
    };
    action.sa_handler = OnStopSignal;
    // One handler at a time: a second signal waits for the first to be done.
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kStopSignals)
    {
        sigaddset(&action.sa_mask, signalNumber);
    }
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    {
        g_bInstalled[i] = ::sigaction(kStopSignals[i], nullptr, &g_earlier[i]) == 0 &&
                          g_earlier[i].sa_handler != SIG_IGN &&
                          ::sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
}

CStopSignalGuard::~CStopSignalGuard()
{
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    {
        if (g_bInstalled[i])
        {
            ::sigaction(kStopSignals[i], &g_earlier[i], nullptr);
        }
    }
    g_pSession = nullptr;
}

int CStopSignalGuard::StopSignal() const
{
    return g_stopSignal.load();
}

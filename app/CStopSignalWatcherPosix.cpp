#include "app/CStopSignalWatcher.h"

#include "util/CSignalHandlers.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace
{
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end and whether a stop signal came, for the handler
// (lock-free atomics may be used there).
std::atomic<int> g_wakeDescriptor = -1;
std::atomic<bool> g_bStopping = false;
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// The first signal wakes the window's thread through the pipe; a second
// ends the program.
void OnStopSignal(int signalNumber)
{
    if (g_bStopping.exchange(true))
    {
        CSignalHandlers::EndBySignal(signalNumber);
        return;
    }
    const int savedErrno = errno;
    const char wake = 1;
    [[maybe_unused]] const auto written = ::write(g_wakeDescriptor.load(), &wake, 1);
    errno = savedErrno;
}
} // namespace

struct CStopSignalWatcher::CNative
{
    std::array<int, 2> pipe{-1, -1}; // read end, write end
    std::optional<QSocketNotifier> notifier;
    std::optional<CSignalHandlers> handlers;
};

CStopSignalWatcher::CStopSignalWatcher(std::function<void()> onStop)
    : m_pNative(std::make_unique<CNative>())
{
    CNative& native = *m_pNative;
    // Without the pipe the signals keep what they had.
    if (::pipe2(native.pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
    {
        return;
    }
    g_bStopping = false;
    g_wakeDescriptor = native.pipe[1];
    native.notifier.emplace(native.pipe[0], QSocketNotifier::Read);
    connect(&*native.notifier, &QSocketNotifier::activated, this,
            [this, onStop = std::move(onStop)]
            {
                char wake = 0;
                while (::read(m_pNative->pipe[0], &wake, 1) == 1)
                {
                }
                onStop();
            });
    native.handlers.emplace(kStopSignals, OnStopSignal);
}

CStopSignalWatcher::~CStopSignalWatcher()
{
    CNative& native = *m_pNative;
    native.handlers.reset();
    native.notifier.reset();
    g_wakeDescriptor = -1;
    for (const int descriptor : native.pipe)
    {
        if (descriptor >= 0)
        {
            ::close(descriptor);
        }
    }
}

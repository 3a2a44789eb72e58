#include "cli/CStopSignalGuard.h"
#include "session/CModuleSession.h"
#include "sim/CVirtualModule.h"

#include <csignal>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <string>
#include <unistd.h>

namespace
{
volatile std::sig_atomic_t g_ownHandlerCalls = 0;
void OwnHandler(int)
{
    g_ownHandlerCalls = g_ownHandlerCalls + 1;
}
} // namespace

// While the guard lives a first stop signal only asks the session to cancel;
// afterwards the handler the program had is back, and the port is still the
// session's to close.
TEST(StopSignalGuard, CancelsThroughTheSessionThenPutsTheEarlierHandlerBack)
{
    CVirtualModule module;
    ASSERT_TRUE(module.Start());
    const std::string closeEvent = "/glyphora-guard-test-" + std::to_string(getpid());
    CModuleSession session(module.DevicePath(), closeEvent);
    ASSERT_EQ(session.Connect(), ConnectOutcome::ModuleConnected);

    struct sigaction own
    {
    };
    own.sa_handler = OwnHandler;
    sigemptyset(&own.sa_mask);
    struct sigaction before
    {
    };
    ASSERT_EQ(::sigaction(SIGTERM, &own, &before), 0);
    {
        const CStopSignalGuard guard(session);
        ::raise(SIGTERM);
        EXPECT_TRUE(session.IsCancelRequested());
        EXPECT_EQ(guard.StopSignal(), SIGTERM);
        EXPECT_EQ(g_ownHandlerCalls, 0);
    }
    EXPECT_TRUE(session.IsOpen());
    struct sigaction after
    {
    };
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, &OwnHandler);
    ::raise(SIGTERM);
    EXPECT_EQ(g_ownHandlerCalls, 1);

    ::sigaction(SIGTERM, &before, nullptr);
    session.Close();
    sem_unlink(closeEvent.c_str());
}

#include "cli/CStopSignalGuard.h"

#include "session/CModuleSession.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <windows.h>

// Ctrl+C and Ctrl+Break reach a console program as control events on a thread
// of their own. The first asks the session to stop after the page in
// progress; a second one, or a closed console, ends the process by the
// system's default handler, which closes every handle of the process and
// with it the port: nothing stays held.
namespace
{
std::atomic<CModuleSession*> g_pSession = nullptr;
std::atomic<int> g_stopSignal = 0;

BOOL WINAPI OnConsoleControl(DWORD controlType)
{
    if (controlType != CTRL_C_EVENT && controlType != CTRL_BREAK_EVENT)
    {
        return FALSE;
    }
    int none = 0;
    if (!g_stopSignal.compare_exchange_strong(none, SIGINT))
    {
        return FALSE;
    }
    if (CModuleSession* pSession = g_pSession.load())
    {
        pSession->RequestCancel();
    }
    std::fputs(kStopFinishingPageText, stderr);
    return TRUE;
}
} // namespace

CStopSignalGuard::CStopSignalGuard(CModuleSession& session)
{
    g_pSession = &session;
    g_stopSignal = 0;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

CStopSignalGuard::~CStopSignalGuard()
{
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    g_pSession = nullptr;
}

int CStopSignalGuard::StopSignal() const
{
    return g_stopSignal.load();
}

#include "cli/CStopSignalGuard.h"

#include "link/CComPort.h"

// Ctrl+C, Ctrl+Break and a closed console end the process by the system's
// default handler, which closes every handle of the process and with it the
// port: nothing stays held, so the guard has only the close to do.
CStopSignalGuard::CStopSignalGuard(CComPort& port) : m_pPort(&port) {}

CStopSignalGuard::~CStopSignalGuard()
{
    m_pPort->Close();
}

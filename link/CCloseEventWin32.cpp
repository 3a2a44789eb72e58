#include "link/CCloseEvent.h"

#include "link/Win32Text.h"

#include <windows.h>

// In the session's namespace of named objects, as an unprefixed name is.
const char* const CCloseEvent::kDefaultName = "waitCloseEvent";

// An automatic-reset event, not set, with no security attributes; one that
// exists already (another program made it) is opened.
CCloseEvent::CCloseEvent(std::string name)
    : m_name(std::move(name)),
      m_hEvent(::CreateEventW(nullptr, FALSE, FALSE, WideFromUtf8(m_name).c_str()))
{
    if (!IsValid())
    {
        m_problem = "the close event " + m_name + " cannot be opened (" +
                    SystemErrorText(::GetLastError()) +
                    "); other programs will not learn when the port is free";
    }
}

// The event object stays while another process holds a handle to it.
CCloseEvent::~CCloseEvent()
{
    if (IsValid())
    {
        ::CloseHandle(m_hEvent);
    }
}

void CCloseEvent::Post()
{
    if (IsValid())
    {
        ::SetEvent(m_hEvent);
    }
}

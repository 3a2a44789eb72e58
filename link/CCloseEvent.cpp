#include "link/CCloseEvent.h"

#include <fcntl.h>

CCloseEvent::CCloseEvent(std::string name)
    : m_name(std::move(name)), m_hEvent(::sem_open(m_name.c_str(), O_CREAT, 0600, 0))
{
}

// The semaphore itself is left in the system: another process may be
// waiting on it, or open it later.
CCloseEvent::~CCloseEvent()
{
    if (IsValid())
    {
        ::sem_close(m_hEvent);
    }
}

void CCloseEvent::Post()
{
    if (!IsValid())
    {
        return;
    }
    // The event is set or not, like an automatic-reset event: a semaphore
    // that nobody waits on would otherwise count every close of every run
    // and let a later waiter through while the port is in use again.
    int value = 0;
    if (::sem_getvalue(m_hEvent, &value) == 0 && value > 0)
    {
        return;
    }
    ::sem_post(m_hEvent);
}

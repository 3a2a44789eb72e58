#include "link/CCloseEvent.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>

namespace
{
constexpr mode_t kOwnerOnly = 0600;
}

CCloseEvent::CCloseEvent(std::string name)
    : m_name(std::move(name)), m_hEvent(::sem_open(m_name.c_str(), O_CREAT, kOwnerOnly, 0))
{
    if (!IsValid())
    {
        const int errorNumber = errno;
        m_problem = "the close event " + m_name + " cannot be opened (" +
                    std::generic_category().message(errorNumber) +
                    "); other programs will not learn when the port is free";
    }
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

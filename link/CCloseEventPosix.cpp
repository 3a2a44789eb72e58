#include "link/CCloseEvent.h"

#include <cerrno>
#include <fcntl.h>
#include <semaphore.h>
#include <system_error>

namespace
{
constexpr mode_t kOwnerOnly = 0600;

sem_t* Semaphore(void* hEvent)
{
    return static_cast<sem_t*>(hEvent);
}

void* OpenOrCreate(const std::string& name)
{
    sem_t* hSemaphore = ::sem_open(name.c_str(), O_CREAT, kOwnerOnly, 0);
    return hSemaphore == SEM_FAILED ? nullptr : hSemaphore;
}
} // namespace

const char* const CCloseEvent::kDefaultName = "/waitCloseEvent";

CCloseEvent::CCloseEvent(std::string name) : m_name(std::move(name)), m_hEvent(OpenOrCreate(m_name))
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
        ::sem_close(Semaphore(m_hEvent));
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
    if (::sem_getvalue(Semaphore(m_hEvent), &value) == 0 && value > 0)
    {
        return;
    }
    ::sem_post(Semaphore(m_hEvent));
}

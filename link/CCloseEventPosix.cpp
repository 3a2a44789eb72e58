#include "link/CCloseEvent.h"

#include <cerrno>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{
constexpr mode_t kOwnerOnly = 0600;

sem_t* Semaphore(void* hEvent)
{
    return static_cast<sem_t*>(hEvent);
}

std::string SystemReason(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

// Where the system keeps the named semaphore: a file that maps the sem_t.
std::string SemaphoreFile(const std::string& name)
{
    return "/dev/shm/sem." + (name.starts_with('/') ? name.substr(1) : name);
}

// Why the semaphore that exists already must not be used; empty when it
// may. Anyone may put a file there: one shorter than a semaphore (an empty
// file) kills the program with SIGBUS when it is posted, and one that
// another user owns can be cut short by that user at any time. A file of
// our own cannot be replaced by another user in the shared, sticky folder.
std::string RefusalOfExisting(const std::string& name)
{
    const int hFile =
        ::open(SemaphoreFile(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (hFile < 0)
    {
        return SystemReason(errno);
    }
    struct stat status
    {
    };
    const bool bRead = ::fstat(hFile, &status) == 0;
    const int errorNumber = errno;
    ::close(hFile);
    if (!bRead)
    {
        return SystemReason(errorNumber);
    }
    if (!S_ISREG(status.st_mode) || status.st_size < off_t(sizeof(sem_t)))
    {
        return "it is not a semaphore";
    }
    if (status.st_uid != ::geteuid())
    {
        return "it belongs to another user";
    }
    return "";
}

// The semaphore, created for this user alone or opened when it is this
// user's; null and reason set otherwise.
void* OpenOrCreate(const std::string& name, std::string& reason)
{
    sem_t* hSemaphore = ::sem_open(name.c_str(), O_CREAT | O_EXCL, kOwnerOnly, 0);
    if (hSemaphore == SEM_FAILED && errno == EEXIST)
    {
        reason = RefusalOfExisting(name);
        if (!reason.empty())
        {
            return nullptr;
        }
        hSemaphore = ::sem_open(name.c_str(), 0);
    }
    if (hSemaphore == SEM_FAILED)
    {
        reason = SystemReason(errno);
        return nullptr;
    }
    return hSemaphore;
}
} // namespace

const char* const CCloseEvent::kDefaultName = "/waitCloseEvent";

CCloseEvent::CCloseEvent(std::string name) : m_name(std::move(name))
{
    std::string reason;
    m_hEvent = OpenOrCreate(m_name, reason);
    if (!IsValid())
    {
        m_problem = "the close event " + m_name + " cannot be opened (" + reason +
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

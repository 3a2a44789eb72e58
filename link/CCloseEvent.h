#pragma once

#include <semaphore.h>
#include <string>

// The process-wide, named "waitCloseEvent": a POSIX named semaphore that is
// posted every time the module's open port is closed, so that another process
// can wait for the port to be free.
class CCloseEvent
{
public:
    static constexpr const char* kDefaultName = "/waitCloseEvent";

    // Creates the semaphore, or opens it when it exists; if neither works the
    // event does nothing.
    explicit CCloseEvent(std::string name = kDefaultName);
    ~CCloseEvent();
    CCloseEvent(const CCloseEvent&) = delete;
    CCloseEvent& operator=(const CCloseEvent&) = delete;

    bool IsValid() const { return m_hEvent != SEM_FAILED; }
    const std::string& Name() const { return m_name; }
    void Post();

private:
    std::string m_name;
    sem_t* m_hEvent;
};

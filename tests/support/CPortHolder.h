#pragma once

#include "link/CComPort.h"

#include <csignal>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Another program that holds a port open on a device until it is killed, as
// a command in the middle of a burn does.
class CPortHolder
{
public:
    // Returns once the other program has opened the port, or failed to.
    explicit CPortHolder(const std::string& device)
    {
        int ready[2] = {-1, -1};
        if (::pipe(ready) != 0)
        {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0)
        {
            CComPort port(device);
            const char opened = port.Open() ? 'y' : 'n';
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &opened, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char opened = 0;
        m_bHolds = m_pid > 0 && ::read(ready[0], &opened, 1) == 1 && opened == 'y';
        ::close(ready[0]);
    }
    ~CPortHolder() { Kill(); }
    CPortHolder(const CPortHolder&) = delete;
    CPortHolder& operator=(const CPortHolder&) = delete;

    bool Holds() const { return m_bHolds; }

    // Ends the other program at once, as kill -9 does, and waits for its end.
    void Kill()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_bHolds = false;
};

#pragma once

#include <string>

// The process-wide, named "waitCloseEvent", set every time the module's open
// port is closed, so that another process can wait for the port to be free.
// It is an automatic-reset event: setting it when it is set already changes
// nothing, and a waiter that takes it resets it. On Windows it is the named
// event object itself (CCloseEventWin32.cpp, in the session's namespace);
// elsewhere a POSIX named semaphore that behaves so (CCloseEventPosix.cpp),
// whose value stays at 1 when set again.
//
// On POSIX the first program to run creates it for its own user alone (mode 0600):
// only that user's programs can set it and wait on it. A semaphore that
// anyone could set would let any local user announce "port free" at will,
// and one that anyone could take would let them swallow the announcement.
class CCloseEvent
{
public:
    // "waitCloseEvent" in the system's namespace of such objects:
    // "/waitCloseEvent" on POSIX, "waitCloseEvent" on Windows.
    static const char* const kDefaultName;

    // Creates the semaphore, or opens it when it exists and is a semaphore
    // of this program's user; otherwise (another user's semaphore, a file
    // that is no semaphore) the event does nothing and Problem says why.
    explicit CCloseEvent(std::string name = kDefaultName);
    ~CCloseEvent();
    CCloseEvent(const CCloseEvent&) = delete;
    CCloseEvent& operator=(const CCloseEvent&) = delete;

    bool IsValid() const { return m_hEvent != nullptr; }
    const std::string& Name() const { return m_name; }
    // Empty when the event works; otherwise one sentence naming the event
    // and the system's reason, for the program to show once.
    const std::string& Problem() const { return m_problem; }
    // Sets the event; does nothing on an event that could not be created.
    void Post();

private:
    std::string m_name;
    void* m_hEvent; // the system's handle (a semaphore, an event); null when none
    std::string m_problem;
};

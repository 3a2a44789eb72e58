/*
 * Runs a program as a child process, captures its standard output and error, and reports its exit
 * code, peak memory and processor time. Start() opens a channel for each stream and spawns the
 * program; Collect() moves what has arrived into m_run. ReadOutputLine() and Finish() call
 * Collect() in a loop against a deadline, and Finish() then reaps the child. A handle or process
 * number of -1 stands for nothing open or running.
 */
#include "tests/support/CChildProcess.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

// Sets the handle to -1, so closing it twice does no harm to a number that has since been reused.
void CloseHandle(int& hFile)
{
    if (hFile >= 0)
    {
        ::close(hFile);
        hFile = -1;
    }
}

// A pipe, or a pseudo-terminal standing in for a terminal: the read end for
// the test, the write end for the program.
bool OpenChannel(bool bTerminal, int& hRead, int& hWrite)
{
    if (!bTerminal)
    {
        std::array<int, 2> ends{};
        // Close-on-exec keeps these handles out of the program; it gets only the copies that dup2
        // makes in Start().
        if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        {
            return false;
        }
        hRead = ends[0];
        hWrite = ends[1];
        return true;
    }
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. The other side
    // can be opened only after it is unlocked.
    hRead = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (hRead < 0 || ::grantpt(hRead) != 0 || ::unlockpt(hRead) != 0)
    {
        return false;
    }
    hWrite = ::open(::ptsname(hRead), O_RDWR | O_NOCTTY | O_CLOEXEC);
    return hWrite >= 0;
}
} // namespace

CChildProcess::~CChildProcess()
{
    // A wait of zero makes Finish() kill the child at once and reap it, so no zombie is left.
    if (m_pid > 0)
    {
        Finish(std::chrono::milliseconds(0));
    }
}

bool CChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                          bool bErrorOnTerminal, const std::filesystem::path& workFolder)
{
    int hOutWrite = -1;
    int hErrWrite = -1;
    if (!OpenChannel(false, m_hOut, hOutWrite) || !OpenChannel(bErrorOnTerminal, m_hErr, hErrWrite))
    {
        CloseHandle(hOutWrite);
        CloseHandle(hErrWrite);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program reads end of file instead of sharing the test's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, hOutWrite, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, hErrWrite, STDERR_FILENO);
    if (!workFolder.empty())
    {
        posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
    {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // The stop signals act as when started from an interactive shell, even
    // when the test runs with them ignored (a background job ignores SIGINT).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signalNumber : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE})
    {
        sigaddset(&stopSignals, signalNumber);
    }
    posix_spawnattr_setsigdefault(&attributes, &stopSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int error =
        ::posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The test's copies of the write ends have to go, or the channels would not reach their end
    // when the program exits.
    CloseHandle(hOutWrite);
    CloseHandle(hErrWrite);
    if (error != 0)
    {
        m_pid = -1;
        return false;
    }
    return true;
}

bool CChildProcess::Collect(std::chrono::milliseconds wait)
{
    // poll skips a negative handle and leaves its revents at 0, so a closed channel can stay in
    // the list.
    std::array<pollfd, 2> handles{{{m_hOut, POLLIN, 0}, {m_hErr, POLLIN, 0}}};
    if (m_hOut < 0 && m_hErr < 0)
    {
        return false;
    }
    // A timeout also returns true: the channels are still open, and the callers check their own
    // deadline.
    if (::poll(handles.data(), handles.size(), int(wait.count())) <= 0)
    {
        return true;
    }
    std::array<int*, 2> owners{&m_hOut, &m_hErr};
    std::array<std::string*, 2> texts{&m_run.out, &m_run.err};
    for (std::size_t i = 0; i < handles.size(); ++i)
    {
        if (handles[i].revents == 0)
        {
            continue;
        }
        std::array<char, 4096> buffer{};
        const ssize_t got = ::read(*owners[i], buffer.data(), buffer.size());
        if (got > 0)
        {
            texts[i]->append(buffer.data(), std::size_t(got));
        }
        else
        {
            CloseHandle(*owners[i]); // the end; a terminal reports it as an error
        }
    }
    return m_hOut >= 0 || m_hErr >= 0;
}

std::optional<std::string> CChildProcess::ReadOutputLine(std::chrono::milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    for (;;)
    {
        // The search comes before the deadline check, so a line already collected is returned even
        // with no wait. With "a\nb" the first call gives "a" and moves m_outTaken to 2; "b" waits
        // for its newline.
        const std::size_t end = m_run.out.find('\n', m_outTaken);
        if (end != std::string::npos)
        {
            std::string line = m_run.out.substr(m_outTaken, end - m_outTaken);
            m_outTaken = end + 1;
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !Collect(left))
        {
            return std::nullopt;
        }
    }
}

void CChildProcess::Signal(int signalNumber)
{
    // kill with 0 or -1 would signal a whole group of processes or nearly all of them.
    if (m_pid > 0)
    {
        ::kill(m_pid, signalNumber);
    }
}

CProgramRun CChildProcess::Finish(std::chrono::milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
        {
            // SIGKILL cannot be caught or ignored, so the wait below comes to an end.
            Signal(SIGKILL);
            break;
        }
        if (!Collect(left))
        {
            break;
        }
    }
    CloseHandle(m_hOut);
    CloseHandle(m_hErr);
    int status = 0;
    struct rusage usage = {};
    if (m_pid > 0 && ::wait4(m_pid, &status, 0, &usage) == m_pid)
    {
        // A death by signal is reported as a shell does: SIGKILL, 9, gives 137.
        m_run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        m_run.peakMemoryKiB = usage.ru_maxrss;
        // User and system time together, with the microseconds turned into seconds.
        m_run.processorSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    m_pid = -1;
    return m_run;
}

CProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       bool bErrorOnTerminal, std::chrono::milliseconds wait,
                       const std::filesystem::path& workFolder)
{
    CChildProcess child;
    if (!child.Start(program, args, bErrorOnTerminal, workFolder))
    {
        // A program that could not be started gives a default result.
        return {};
    }
    return child.Finish(wait);
}

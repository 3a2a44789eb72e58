#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// What a finished program left behind.
struct CProgramRun
{
    int exitCode = -1;           // 128 + the signal's number when a signal ended it
    long peakMemoryKiB = 0;      // the program's largest resident size
    double processorSeconds = 0; // the program's user and system time (POSIX)
    std::string out;
    std::string err;
};

// A program run from a test, with its standard output and error collected
// (standard input is empty). Standard error can be a terminal instead of a
// pipe, for programs that draw on a terminal only.
class CChildProcess
{
public:
    CChildProcess() = default;
    ~CChildProcess(); // kills the program if it still runs
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Runs the program in workFolder, or in the test's own folder when empty.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               bool bErrorOnTerminal = false, const std::filesystem::path& workFolder = {});

    // The next line of standard output, without its line feed; no result
    // when none came within the wait.
    std::optional<std::string> ReadOutputLine(std::chrono::milliseconds wait);

    void Signal(int signalNumber);

    // Collects the rest of the output and waits for the program to end; kills
    // it when it has not ended within the wait.
    CProgramRun Finish(std::chrono::milliseconds wait);

private:
    // Reads what is available from the pipes for at most the wait; false
    // once both are at their end.
    bool Collect(std::chrono::milliseconds wait);

    pid_t m_pid = -1;
    int m_hOut = -1;
    int m_hErr = -1;
    CProgramRun m_run;
    std::size_t m_outTaken = 0; // bytes of m_run.out handed out as lines
};

// Runs the program to its end.
CProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       bool bErrorOnTerminal = false,
                       std::chrono::milliseconds wait = std::chrono::seconds(120),
                       const std::filesystem::path& workFolder = {});

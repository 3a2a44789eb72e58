#pragma once

#include <csignal>
#include <span>
#include <vector>

// While it lives, handler takes each signal of signalNumbers that the program
// was not started with ignored (those stay ignored), with all of them blocked
// while it runs; the handlers found at the start come back when it ends.
// POSIX.
class CSignalHandlers
{
public:
    CSignalHandlers(std::span<const int> signalNumbers, void (*handler)(int));
    ~CSignalHandlers();
    CSignalHandlers(const CSignalHandlers&) = delete;
    CSignalHandlers& operator=(const CSignalHandlers&) = delete;

    // For a handler that ends the program at once: puts the signal's default
    // action back and raises it, which ends the program by that signal as
    // soon as the handler returns. Async-signal-safe.
    static void EndBySignal(int signalNumber) noexcept;

private:
    struct CEarlier
    {
        int signalNumber;
        struct sigaction action;
    };
    std::vector<CEarlier> m_earlier; // the signals taken, and what each had
};

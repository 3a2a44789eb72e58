/*
 * Installs one handler for several signals while an object lives. The constructor records in
 * m_earlier the signals it took over, with their earlier actions, and the destructor puts those
 * back. EndBySignal stands apart and raises a signal under its default action.
 */
#include "util/CSignalHandlers.h"

CSignalHandlers::CSignalHandlers(std::span<const int> signalNumbers, void (*handler)(int))
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    // One handler at a time: a second signal waits for the first to be done.
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : signalNumbers)
    {
        sigaddset(&action.sa_mask, signalNumber);
    }
    for (const int signalNumber : signalNumbers)
    {
        CEarlier earlier{signalNumber, {}};
        // Asking first with a null new action leaves a signal that is already ignored as it is and
        // off the list.
        if (::sigaction(signalNumber, nullptr, &earlier.action) == 0 &&
            earlier.action.sa_handler != SIG_IGN &&
            ::sigaction(signalNumber, &action, nullptr) == 0)
        {
            m_earlier.push_back(earlier);
        }
    }
}

CSignalHandlers::~CSignalHandlers()
{
    for (const CEarlier& earlier : m_earlier)
    {
        ::sigaction(earlier.signalNumber, &earlier.action, nullptr);
    }
}

void CSignalHandlers::EndBySignal(int signalNumber) noexcept
{
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
}

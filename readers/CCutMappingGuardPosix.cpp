#include "readers/CCutMappingGuard.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// The mappings watched: a fixed table the signal handler reads without locks.
struct CWatchedMapping
{
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> bCut{false};
    std::atomic<bool> bUsed{false};
};

constexpr int kSlots = 64;
CWatchedMapping g_mappings[kSlots];
struct sigaction g_previous = {};
std::once_flag g_installed;

// Re-raises the signal the way the program had it handled before.
void PassOn(int signal, siginfo_t* pInfo, void* pContext)
{
    if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr)
    {
        g_previous.sa_sigaction(signal, pInfo, pContext);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN &&
        g_previous.sa_handler != nullptr)
    {
        g_previous.sa_handler(signal);
        return;
    }
    // The default: end by the signal, as without the guard.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void OnBusError(int signal, siginfo_t* pInfo, void* pContext)
{
    const auto address = reinterpret_cast<std::uintptr_t>(pInfo->si_addr);
    for (CWatchedMapping& mapping : g_mappings)
    {
        const std::uintptr_t start = mapping.start.load();
        const std::uintptr_t end = mapping.end.load();
        if (!mapping.bUsed.load() || address < start || address >= end)
        {
            continue;
        }
        // Zeros from the page that failed to the mapping's end; the read
        // that failed is made again and finds them.
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const std::uintptr_t from = address / page * page;
        const std::uintptr_t to = (end + page - 1) / page * page;
        if (mmap(reinterpret_cast<void*>(from), to - from, PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
        {
            break;
        }
        mapping.bCut.store(true);
        return;
    }
    PassOn(signal, pInfo, pContext);
}

void InstallHandler()
{
    struct sigaction action = {};
    action.sa_sigaction = &OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}
} // namespace

bool CCutMappingGuard::Watch(const void* pStart, std::size_t size)
{
    std::call_once(g_installed, &InstallHandler);
    for (int slot = 0; slot < kSlots; ++slot)
    {
        bool bFree = false;
        if (g_mappings[slot].bUsed.compare_exchange_strong(bFree, true))
        {
            g_mappings[slot].bCut.store(false);
            g_mappings[slot].start.store(reinterpret_cast<std::uintptr_t>(pStart));
            g_mappings[slot].end.store(reinterpret_cast<std::uintptr_t>(pStart) + size);
            m_nSlot = slot;
            return true;
        }
    }
    return false;
}

bool CCutMappingGuard::WasCut() const
{
    return m_nSlot >= 0 && g_mappings[m_nSlot].bCut.load();
}

CCutMappingGuard::~CCutMappingGuard()
{
    Stop();
}

void CCutMappingGuard::Stop()
{
    if (m_nSlot >= 0)
    {
        g_mappings[m_nSlot].start.store(0);
        g_mappings[m_nSlot].end.store(0);
        g_mappings[m_nSlot].bCut.store(false);
        g_mappings[m_nSlot].bUsed.store(false);
        m_nSlot = -1;
    }
}

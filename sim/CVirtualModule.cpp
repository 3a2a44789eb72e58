#include "sim/CVirtualModule.h"

#include "protocol/ModuleProtocol.h"
#include "sim/ModulePageStore.h"
#include "sim/ModuleScreen.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

using namespace ModuleProtocol;

// The length of the frame that a command byte begins; 0 for a byte that
// begins no frame.
std::size_t FrameLength(std::uint8_t command)
{
    switch (command)
    {
    case kProbe:
    case kClear:
        return 1;
    case kErase:
    case kDisplay:
        return 3;
    case kWrite:
        return kWriteFrameBytes;
    default:
        return 0;
    }
}

struct CPendingReply
{
    Clock::time_point due;
    std::vector<std::uint8_t> bytes;
};

// What a frame changed, to be acted on without the lock held.
struct CFrameEffects
{
    std::optional<std::vector<OledPageImage>> storedPages; // to write to the store file
    std::optional<OledPageImage> screen;                   // the new screen
    std::vector<std::uint8_t> reply;                       // empty: no answer
    std::uint32_t replyDelayMs = 0;
};

void CloseHandle(int& hFile)
{
    if (hFile >= 0)
    {
        ::close(hFile);
        hFile = -1;
    }
}
} // namespace

struct CVirtualModule::CState
{
    mutable std::mutex mutex;
    mutable std::condition_variable receivedChanged;

    // Guarded by mutex.
    CModuleFaults faults;
    std::filesystem::path storeFile;
    std::filesystem::path screenFile;
    std::function<void()> screenChangedHandler;
    std::vector<OledPageImage> pages = std::vector<OledPageImage>(kPageCount, OledPageImage{});
    OledPageImage screen{};
    std::optional<int> shownPage;
    std::vector<std::uint8_t> received;
    std::uint64_t totalReceived = 0; // not reset by ClearReceived: the hang-up counts all
    std::uint32_t commandCount = 0;
    bool bHungUp = false;
    std::string devicePath;

    bool bStopping = false; // guarded by mutex
    int hWake = -1;         // wakes the module's thread; lives as long as the module

    // Owned by the module's thread while it runs.
    int hMaster = -1;
    int hSubsidiary = -1;
    std::thread thread;
    std::vector<std::uint8_t> frame;
    std::deque<CPendingReply> pendingReplies;

    bool OpenPair();
    void Run();
    void HangUp();
    void TakeBytes(const std::uint8_t* pBytes, std::size_t count);
    CFrameEffects CarryOutFrame(); // mutex held
    void ApplyEffects(CFrameEffects effects);
    void SendDueReplies();
    int PollTimeoutMs() const;
};

bool CVirtualModule::CState::OpenPair()
{
    hMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (hMaster < 0)
    {
        return false;
    }
    std::array<char, 128> name{};
    if (::grantpt(hMaster) != 0 || ::unlockpt(hMaster) != 0 ||
        ::ptsname_r(hMaster, name.data(), name.size()) != 0)
    {
        return false;
    }
    // Holding the subsidiary side open ourselves keeps the master from
    // seeing a hang-up whenever no port has the device open.
    hSubsidiary = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (hSubsidiary < 0)
    {
        return false;
    }
    // Raw, so that no echo or translation touches the binary frames before a
    // port sets its own line up.
    termios settings{};
    if (::tcgetattr(hSubsidiary, &settings) != 0)
    {
        return false;
    }
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&settings, B1200);
    ::cfsetospeed(&settings, B1200);
    if (::tcsetattr(hSubsidiary, TCSANOW, &settings) != 0)
    {
        return false;
    }
    // Replies that no port reads must never block the module.
    const int flags = ::fcntl(hMaster, F_GETFL);
    if (flags < 0 || ::fcntl(hMaster, F_SETFL, flags | O_NONBLOCK) != 0)
    {
        return false;
    }
    std::lock_guard lock(mutex);
    devicePath = name.data();
    return true;
}

void CVirtualModule::CState::HangUp()
{
    CloseHandle(hMaster);
    pendingReplies.clear();
    std::lock_guard lock(mutex);
    bHungUp = true;
    receivedChanged.notify_all();
}

int CVirtualModule::CState::PollTimeoutMs() const
{
    if (pendingReplies.empty())
    {
        return -1;
    }
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(pendingReplies.front().due - Clock::now());
    return int(std::max<std::int64_t>(0, wait.count()));
}

void CVirtualModule::CState::Run()
{
    std::array<std::uint8_t, 4096> buffer{};
    for (;;)
    {
        std::size_t readLimit = buffer.size();
        {
            std::lock_guard lock(mutex);
            if (bStopping)
            {
                return;
            }
            if (faults.hangUpAfterBytes)
            {
                // Read no further than the byte after which the line goes.
                const std::uint64_t limit = *faults.hangUpAfterBytes;
                readLimit =
                    totalReceived >= limit
                        ? 0
                        : std::size_t(std::min<std::uint64_t>(readLimit, limit - totalReceived));
            }
        }
        if (readLimit == 0)
        {
            HangUp();
            return;
        }
        std::array<pollfd, 2> handles{{{hWake, POLLIN, 0}, {hMaster, POLLIN, 0}}};
        const int ready = ::poll(handles.data(), handles.size(), PollTimeoutMs());
        if (ready < 0 && errno != EINTR)
        {
            return;
        }
        if ((handles[0].revents & POLLIN) != 0)
        {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = ::read(hWake, &count, sizeof count);
        }
        if ((handles[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
        {
            const ssize_t got = ::read(hMaster, buffer.data(), readLimit);
            if (got > 0)
            {
                TakeBytes(buffer.data(), std::size_t(got));
            }
            else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            {
                // The line is gone; nothing more can arrive.
                return;
            }
        }
        SendDueReplies();
    }
}

void CVirtualModule::CState::TakeBytes(const std::uint8_t* pBytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        CFrameEffects effects;
        {
            std::lock_guard lock(mutex);
            received.push_back(pBytes[i]);
            ++totalReceived;
            if (frame.empty() && FrameLength(pBytes[i]) == 0)
            {
                continue; // an unknown command byte
            }
            frame.push_back(pBytes[i]);
            if (frame.size() < FrameLength(frame.front()))
            {
                continue;
            }
            effects = CarryOutFrame();
            frame.clear();
        }
        ApplyEffects(std::move(effects));
    }
    std::lock_guard lock(mutex);
    receivedChanged.notify_all();
}

CFrameEffects CVirtualModule::CState::CarryOutFrame()
{
    CFrameEffects effects;
    const std::uint32_t frameNumber = ++commandCount;
    const std::uint8_t command = frame.front();
    const bool bHasPage = frame.size() >= 3;
    const int page = bHasPage ? frame[1] << 8 | frame[2] : 0;
    if (page >= kPageCount)
    {
        return effects; // refused: taken whole, not answered
    }
    switch (command)
    {
    case kErase:
        pages[std::size_t(page)].fill(0);
        break;
    case kWrite:
        std::copy(frame.begin() + 3, frame.end(), pages[std::size_t(page)].begin());
        break;
    case kDisplay:
        screen = pages[std::size_t(page)];
        shownPage = page;
        effects.screen = screen;
        break;
    case kClear:
        screen.fill(0);
        shownPage.reset();
        effects.screen = screen;
        break;
    default:
        break;
    }
    if ((command == kErase || command == kWrite) && !storeFile.empty())
    {
        effects.storedPages = pages;
    }

    const bool bSilent =
        faults.bSilent ||
        (faults.silentAfterCommands && frameNumber > *faults.silentAfterCommands) ||
        std::find(faults.silentForCommands.begin(), faults.silentForCommands.end(), command) !=
            faults.silentForCommands.end();
    if (!bSilent)
    {
        effects.reply.assign(faults.strayBytesBefore, kStrayByte);
        effects.reply.push_back(faults.wrongReply.value_or(command == kProbe ? kProbe : kAck));
        effects.replyDelayMs = faults.replyDelayMs;
    }
    return effects;
}

void CVirtualModule::CState::ApplyEffects(CFrameEffects effects)
{
    std::filesystem::path store;
    std::filesystem::path screenPath;
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex);
        store = storeFile;
        screenPath = screenFile;
        handler = screenChangedHandler;
    }
    // The module stores before it answers, so a host that got the answer
    // finds the page in the file.
    if (effects.storedPages)
    {
        WritePageStore(*effects.storedPages, store);
    }
    if (effects.screen)
    {
        if (!screenPath.empty())
        {
            WriteScreenBmp(*effects.screen, screenPath);
        }
        if (handler)
        {
            handler();
        }
    }
    if (!effects.reply.empty())
    {
        Clock::time_point due = Clock::now() + std::chrono::milliseconds(effects.replyDelayMs);
        if (!pendingReplies.empty())
        {
            due = std::max(due, pendingReplies.back().due); // replies keep their order
        }
        pendingReplies.push_back({due, std::move(effects.reply)});
        SendDueReplies();
    }
}

void CVirtualModule::CState::SendDueReplies()
{
    while (!pendingReplies.empty() && pendingReplies.front().due <= Clock::now())
    {
        const std::vector<std::uint8_t>& bytes = pendingReplies.front().bytes;
        std::size_t sent = 0;
        while (sent < bytes.size())
        {
            const ssize_t written = ::write(hMaster, bytes.data() + sent, bytes.size() - sent);
            if (written < 0 && errno == EINTR)
            {
                continue;
            }
            if (written <= 0)
            {
                break; // nobody reads and the queue is full: the bytes are lost
            }
            sent += std::size_t(written);
        }
        pendingReplies.pop_front();
    }
}

CVirtualModule::CVirtualModule() : m_pState(std::make_unique<CState>())
{
    m_pState->hWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CVirtualModule::~CVirtualModule()
{
    Stop();
    CloseHandle(m_pState->hWake);
}

bool CVirtualModule::Start()
{
    CState& state = *m_pState;
    if (state.thread.joinable())
    {
        return false;
    }
    if (!state.storeFile.empty() && std::filesystem::exists(state.storeFile))
    {
        std::optional<std::vector<OledPageImage>> pages = ReadPageStore(state.storeFile);
        if (!pages)
        {
            return false;
        }
        state.pages = std::move(*pages);
    }
    if (state.hWake < 0 || !state.OpenPair())
    {
        CloseHandle(state.hMaster);
        CloseHandle(state.hSubsidiary);
        return false;
    }
    if (!state.screenFile.empty())
    {
        WriteScreenBmp(state.screen, state.screenFile);
    }
    state.bStopping = false;
    state.bHungUp = false;
    state.frame.clear();
    state.thread = std::thread([&state] { state.Run(); });
    return true;
}

void CVirtualModule::Stop()
{
    CState& state = *m_pState;
    if (!state.thread.joinable())
    {
        return;
    }
    {
        std::lock_guard lock(state.mutex);
        state.bStopping = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = ::write(state.hWake, &one, sizeof one);
    state.thread.join();
    state.pendingReplies.clear();
    CloseHandle(state.hMaster);
    CloseHandle(state.hSubsidiary);
    std::lock_guard lock(state.mutex);
    state.devicePath.clear();
}

std::string CVirtualModule::DevicePath() const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->devicePath;
}

void CVirtualModule::SetFaults(const CModuleFaults& faults)
{
    {
        std::lock_guard lock(m_pState->mutex);
        m_pState->faults = faults;
    }
    // A hang-up that is already due must not wait for the next byte.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = ::write(m_pState->hWake, &one, sizeof one);
}

void CVirtualModule::SetStoreFile(std::filesystem::path path)
{
    std::lock_guard lock(m_pState->mutex);
    m_pState->storeFile = std::move(path);
}

void CVirtualModule::SetScreenFile(std::filesystem::path path)
{
    std::lock_guard lock(m_pState->mutex);
    m_pState->screenFile = std::move(path);
}

void CVirtualModule::SetScreenChangedHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_pState->mutex);
    m_pState->screenChangedHandler = std::move(handler);
}

OledPageImage CVirtualModule::Page(int page) const
{
    std::lock_guard lock(m_pState->mutex);
    return page >= 0 && page < kPageCount ? m_pState->pages[std::size_t(page)] : OledPageImage{};
}

std::optional<int> CVirtualModule::ShownPage() const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->shownPage;
}

OledPageImage CVirtualModule::Screen() const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->screen;
}

std::vector<std::uint8_t> CVirtualModule::Received() const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->received;
}

void CVirtualModule::ClearReceived()
{
    std::lock_guard lock(m_pState->mutex);
    m_pState->received.clear();
}

std::uint32_t CVirtualModule::CommandCount() const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->commandCount;
}

bool CVirtualModule::WaitForReceived(std::size_t byteCount, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_pState->mutex);
    return m_pState->receivedChanged.wait_for(
               lock, timeout,
               [&] { return m_pState->received.size() >= byteCount || m_pState->bHungUp; }) &&
           m_pState->received.size() >= byteCount;
}

bool CVirtualModule::HasHungUp() const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->bHungUp;
}

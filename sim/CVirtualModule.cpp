#include "sim/CVirtualModule.h"

#include "bmp/PagePicture.h"
#include "protocol/ModuleProtocol.h"
#include "sim/ModulePageStore.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

using namespace ModuleProtocol;

// A healthy line brings a byte every 8.33 ms; a frame without one for this
// long has been given up by its sender. The same at every speed-up, since a
// busy machine may hold a fast sender as long as a slow one.
constexpr auto kFrameGiveUp = 1s;
// How often the module looks for an exclusive flag that a killed port left.
constexpr auto kExclusiveCheckInterval = 250ms;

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

// A page's new content, from an erase or a write.
struct CPageChange
{
    int page = 0;
    OledPageImage image{};
    const char* command = ""; // "erase" or "write", for messages
};

// What a frame changed, to be acted on without the lock held.
struct CFrameEffects
{
    std::optional<CPageChange> pageChange; // to store, then to keep
    std::optional<OledPageImage> screen;   // the new screen
    std::vector<std::uint8_t> reply;       // empty: no answer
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

std::string SystemReason(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

// A store or screen file named by the user must be one the module can write
// without waiting: a pipe or a device would hold it in open, or take its
// bytes somewhere else. Empty when the path is fine (missing, or a regular
// file).
std::string RefusalOfNonFile(const std::filesystem::path& path, const char* what)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
    {
        return "";
    }
    return std::string("the ") + what + " " + path.string() + " is not a regular file";
}
} // namespace

struct CVirtualModule::CState
{
    mutable std::mutex mutex;
    mutable std::condition_variable receivedChanged;

    explicit CState(CLineTiming lineTiming) : timing(lineTiming) {}

    const CLineTiming timing;

    // Guarded by mutex.
    CModuleFaults faults;
    std::filesystem::path storeFile;
    std::filesystem::path screenFile;
    std::function<void()> screenChangedHandler;
    std::function<void(const CReceivedFrame&)> frameHandler;
    std::function<void(const std::string&)> messageHandler;
    std::vector<OledPageImage> pages = std::vector<OledPageImage>(kPageCount, OledPageImage{});
    OledPageImage screen{};
    std::optional<int> shownPage;
    std::deque<std::uint8_t> received;         // the latest kReceivedLogLimit bytes
    std::uint64_t receivedCount = 0;           // since ClearReceived
    std::deque<CReceivedFrame> receivedFrames; // the latest kReceivedLogLimit frames
    std::uint64_t totalReceived = 0;           // not reset by ClearReceived: the hang-up counts all
    std::uint32_t commandCount = 0;
    bool bHungUp = false;
    std::string hangUpReason;
    std::string devicePath;

    bool bStopping = false; // guarded by mutex
    int hWake = -1;         // wakes the module's thread; lives as long as the module

    // Owned by the module's thread while it runs.
    int hMaster = -1;
    int hSubsidiary = -1;
    CPageStore store;
    std::thread thread;
    std::vector<std::uint8_t> frame;
    Clock::time_point lastByteAt{};
    Clock::time_point frameBegan{}; // when the frame's first byte was read
    Clock::time_point nextExclusiveCheck{};
    std::deque<CPendingReply> pendingReplies;

    bool OpenPair(std::string& reason);
    void Run();
    void HangUp(std::string reason);
    void TakeBytes(const std::uint8_t* pBytes, std::size_t count);
    void LogReceived(std::uint8_t byte); // mutex held
    CFrameEffects CarryOutFrame();       // mutex held
    void ApplyEffects(CFrameEffects effects);
    void DropGivenUpFrame(Clock::time_point now);
    void FreeStaleExclusiveUse();
    void SendDueReplies();
    int PollTimeoutMs() const;
    void Tell(const std::string& message);
};

bool CVirtualModule::CState::OpenPair(std::string& reason)
{
    const auto fail = [&](const char* step)
    {
        const std::string why = SystemReason(errno);
        reason = std::string("cannot ") + step + ": " + why;
        return false;
    };
    hMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (hMaster < 0)
    {
        return fail("open a pseudo-terminal");
    }
    std::array<char, 128> name{};
    if (::grantpt(hMaster) != 0 || ::unlockpt(hMaster) != 0)
    {
        return fail("unlock the pseudo-terminal");
    }
    if (const int error = ::ptsname_r(hMaster, name.data(), name.size()); error != 0)
    {
        errno = error;
        return fail("name the pseudo-terminal");
    }
    // Holding the subsidiary side open ourselves keeps the master from
    // seeing a hang-up whenever no port has the device open.
    hSubsidiary = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (hSubsidiary < 0)
    {
        return fail("open the pseudo-terminal's device");
    }
    // Raw, so that no echo or translation touches the binary frames before a
    // port sets its own line up.
    termios settings{};
    if (::tcgetattr(hSubsidiary, &settings) != 0)
    {
        return fail("read the pseudo-terminal's settings");
    }
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&settings, B1200);
    ::cfsetospeed(&settings, B1200);
    if (::tcsetattr(hSubsidiary, TCSANOW, &settings) != 0)
    {
        return fail("set the pseudo-terminal raw");
    }
    // Replies that no port reads must never block the module.
    const int flags = ::fcntl(hMaster, F_GETFL);
    if (flags < 0 || ::fcntl(hMaster, F_SETFL, flags | O_NONBLOCK) != 0)
    {
        return fail("make the pseudo-terminal non-blocking");
    }
    std::lock_guard lock(mutex);
    devicePath = name.data();
    return true;
}

void CVirtualModule::CState::Tell(const std::string& message)
{
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(mutex);
        handler = messageHandler;
    }
    if (handler)
    {
        handler(message);
    }
    else
    {
        std::fprintf(stderr, "virtual module: %s\n", message.c_str());
    }
}

void CVirtualModule::CState::HangUp(std::string reason)
{
    CloseHandle(hMaster);
    pendingReplies.clear();
    {
        // Marked before it is told, so that whoever hears of it finds it so.
        std::lock_guard lock(mutex);
        bHungUp = true;
        hangUpReason = reason;
        receivedChanged.notify_all();
    }
    if (!reason.empty())
    {
        Tell(reason + "; the module has hung up");
    }
}

int CVirtualModule::CState::PollTimeoutMs() const
{
    Clock::time_point wakeAt = nextExclusiveCheck;
    if (!pendingReplies.empty())
    {
        wakeAt = std::min(wakeAt, pendingReplies.front().due);
    }
    if (!frame.empty())
    {
        wakeAt = std::min(wakeAt, lastByteAt + kFrameGiveUp);
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now());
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
            HangUp("");
            return;
        }
        std::array<pollfd, 2> handles{{{hWake, POLLIN, 0}, {hMaster, POLLIN, 0}}};
        const int ready = ::poll(handles.data(), handles.size(), PollTimeoutMs());
        if (ready < 0 && errno != EINTR)
        {
            HangUp("the line failed: " + SystemReason(errno));
            return;
        }
        if ((handles[0].revents & POLLIN) != 0)
        {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = ::read(hWake, &count, sizeof count);
        }
        if ((handles[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0)
        {
            const ssize_t got = ::read(hMaster, buffer.data(), readLimit);
            if (got > 0)
            {
                TakeBytes(buffer.data(), std::size_t(got));
            }
            else if (got == 0)
            {
                HangUp("the line ended");
                return;
            }
            else if (errno != EAGAIN && errno != EINTR)
            {
                HangUp("the line failed: " + SystemReason(errno));
                return;
            }
        }
        const auto now = Clock::now();
        DropGivenUpFrame(now);
        if (now >= nextExclusiveCheck)
        {
            FreeStaleExclusiveUse();
            nextExclusiveCheck = now + kExclusiveCheckInterval;
        }
        SendDueReplies();
    }
}

void CVirtualModule::CState::DropGivenUpFrame(Clock::time_point now)
{
    if (frame.empty() || now - lastByteAt < kFrameGiveUp)
    {
        return;
    }
    char command[8];
    std::snprintf(command, sizeof command, "%02X", frame.front());
    const std::string message = "dropped an unfinished frame (command " + std::string(command) +
                                ", " + std::to_string(frame.size()) + " of " +
                                std::to_string(FrameLength(frame.front())) +
                                " bytes) after 1 s without a byte";
    frame.clear();
    Tell(message);
}

// A port takes the device's lock before it makes the terminal exclusive and
// ends the exclusive use before it lets the lock go, so an exclusive flag
// while nobody holds the lock is one that a killed port left behind. The
// check takes a shared lock, which a port's exclusive one refuses.
void CVirtualModule::CState::FreeStaleExclusiveUse()
{
    int exclusive = 0;
    if (::ioctl(hSubsidiary, TIOCGEXCL, &exclusive) != 0 || exclusive == 0)
    {
        return;
    }
    if (::flock(hSubsidiary, LOCK_SH | LOCK_NB) != 0)
    {
        return; // a port holds the device
    }
    ::ioctl(hSubsidiary, TIOCNXCL);
    ::flock(hSubsidiary, LOCK_UN);
}

void CVirtualModule::CState::LogReceived(std::uint8_t byte)
{
    received.push_back(byte);
    if (received.size() > kReceivedLogLimit)
    {
        received.pop_front();
    }
    ++receivedCount;
}

void CVirtualModule::CState::TakeBytes(const std::uint8_t* pBytes, std::size_t count)
{
    const auto now = Clock::now();
    // The module may not have looked at the clock since the last byte (a
    // busy machine): a frame given up before these bytes came is dropped
    // before they are taken.
    DropGivenUpFrame(now);
    lastByteAt = now;
    std::unique_lock lock(mutex);
    for (std::size_t i = 0; i < count; ++i)
    {
        ++totalReceived;
        if (frame.empty() && FrameLength(pBytes[i]) == 0)
        {
            LogReceived(pBytes[i]); // an unknown command byte
            continue;
        }
        if (frame.empty())
        {
            frameBegan = now;
        }
        frame.push_back(pBytes[i]);
        if (frame.size() < FrameLength(frame.front()))
        {
            LogReceived(pBytes[i]);
            continue;
        }
        const CReceivedFrame taken{frameBegan, frame.front(),
                                   frame.size() >= 3 ? frame[1] << 8 | frame[2] : -1};
        receivedFrames.push_back(taken);
        if (receivedFrames.size() > kReceivedLogLimit)
        {
            receivedFrames.pop_front();
        }
        const std::function<void(const CReceivedFrame&)> frameTold = frameHandler;
        CFrameEffects effects = CarryOutFrame();
        frame.clear();
        lock.unlock();
        if (frameTold)
        {
            frameTold(taken);
        }
        ApplyEffects(std::move(effects));
        lock.lock();
        // Counted once its frame has been carried out, for WaitForReceived.
        LogReceived(pBytes[i]);
    }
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
        effects.pageChange = CPageChange{page, OledPageImage{}, "erase"};
        break;
    case kWrite:
        effects.pageChange = CPageChange{page, OledPageImage{}, "write"};
        std::copy(frame.begin() + 3, frame.end(), effects.pageChange->image.begin());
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

    const bool bSilent =
        faults.bSilent ||
        (faults.silentAfterCommands && frameNumber > *faults.silentAfterCommands) ||
        std::find(faults.silentForCommands.begin(), faults.silentForCommands.end(), command) !=
            faults.silentForCommands.end();
    if (!bSilent)
    {
        effects.reply.assign(std::min(faults.strayBytesBefore, kMaxStrayBytes), kStrayByte);
        effects.reply.push_back(faults.wrongReply.value_or(command == kProbe ? kProbe : kAck));
        effects.replyDelayMs = faults.replyDelayMs;
    }
    return effects;
}

void CVirtualModule::CState::ApplyEffects(CFrameEffects effects)
{
    std::filesystem::path storePath;
    std::filesystem::path screenPath;
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex);
        storePath = storeFile;
        screenPath = screenFile;
        handler = screenChangedHandler;
    }
    if (effects.pageChange)
    {
        const CPageChange& change = *effects.pageChange;
        // The module stores before it answers, so a host that got the
        // answer finds the page in the file; what it cannot store it does
        // not claim to have done.
        std::string reason;
        if (store.IsOpen() && !store.StorePage(change.page, change.image, reason))
        {
            Tell("could not store page " + std::to_string(change.page) + " in " +
                 storePath.string() + " (" + reason + "); the " + change.command +
                 " is not answered");
            return;
        }
        std::lock_guard lock(mutex);
        pages[std::size_t(change.page)] = change.image;
    }
    if (effects.screen)
    {
        if (!screenPath.empty() && !WritePagePicture(*effects.screen, screenPath))
        {
            const std::string why = SystemReason(errno);
            Tell("could not write the screen file " + screenPath.string() + " (" + why + ")");
        }
        if (handler)
        {
            handler();
        }
    }
    if (!effects.reply.empty())
    {
        Clock::time_point due =
            Clock::now() + timing.Scaled(std::chrono::milliseconds(effects.replyDelayMs));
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

CVirtualModule::CVirtualModule(CLineTiming timing) : m_pState(std::make_unique<CState>(timing))
{
    m_pState->hWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CVirtualModule::~CVirtualModule()
{
    Stop();
    CloseHandle(m_pState->hWake);
}

bool CVirtualModule::Start(std::string* pReason)
{
    CState& state = *m_pState;
    if (state.thread.joinable())
    {
        if (pReason != nullptr)
        {
            *pReason = "the virtual module runs already";
        }
        return false;
    }
    std::string reason;
    const auto fail = [&]
    {
        state.store.Close();
        CloseHandle(state.hMaster);
        CloseHandle(state.hSubsidiary);
        std::lock_guard lock(state.mutex);
        state.devicePath.clear();
        if (pReason != nullptr)
        {
            *pReason = reason;
        }
        return false;
    };
    if (state.hWake < 0)
    {
        reason = "cannot make the module's wake-up event";
        return fail();
    }
    if (!state.screenFile.empty())
    {
        reason = RefusalOfNonFile(state.screenFile, "screen file");
    }
    if (reason.empty() && !state.storeFile.empty())
    {
        reason = RefusalOfNonFile(state.storeFile, "store");
    }
    if (!reason.empty())
    {
        return fail();
    }
    if (!state.storeFile.empty() && !state.store.Open(state.storeFile, state.pages, reason))
    {
        return fail();
    }
    if (!state.screenFile.empty() && !WritePagePicture(state.screen, state.screenFile))
    {
        const std::string why = SystemReason(errno);
        reason = "cannot write the screen file " + state.screenFile.string() + ": " + why;
        return fail();
    }
    if (!state.OpenPair(reason))
    {
        return fail();
    }
    state.bStopping = false;
    state.bHungUp = false;
    state.hangUpReason.clear();
    state.frame.clear();
    state.nextExclusiveCheck = Clock::now() + kExclusiveCheckInterval;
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
    state.store.Close();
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

void CVirtualModule::SetFrameHandler(std::function<void(const CReceivedFrame&)> handler)
{
    std::lock_guard lock(m_pState->mutex);
    m_pState->frameHandler = std::move(handler);
}

void CVirtualModule::SetScreenChangedHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_pState->mutex);
    m_pState->screenChangedHandler = std::move(handler);
}

void CVirtualModule::SetMessageHandler(std::function<void(const std::string&)> handler)
{
    std::lock_guard lock(m_pState->mutex);
    m_pState->messageHandler = std::move(handler);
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
    return std::vector<std::uint8_t>(m_pState->received.begin(), m_pState->received.end());
}

std::vector<std::uint8_t> CVirtualModule::TakeReceived()
{
    std::lock_guard lock(m_pState->mutex);
    std::vector<std::uint8_t> taken(m_pState->received.begin(), m_pState->received.end());
    m_pState->received.clear();
    m_pState->receivedCount = 0;
    return taken;
}

std::vector<CReceivedFrame> CVirtualModule::ReceivedFrames() const
{
    std::lock_guard lock(m_pState->mutex);
    return std::vector<CReceivedFrame>(m_pState->receivedFrames.begin(),
                                       m_pState->receivedFrames.end());
}

void CVirtualModule::ClearReceived()
{
    std::lock_guard lock(m_pState->mutex);
    m_pState->received.clear();
    m_pState->receivedFrames.clear();
    m_pState->receivedCount = 0;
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
               [&] { return m_pState->receivedCount >= byteCount || m_pState->bHungUp; }) &&
           m_pState->receivedCount >= byteCount;
}

bool CVirtualModule::HasHungUp() const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->bHungUp;
}

std::string CVirtualModule::HangUpReason() const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->hangUpReason;
}

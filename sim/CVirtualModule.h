#pragma once

#include "protocol/CLineTiming.h"
#include "protocol/ModuleProtocol.h"
#include "protocol/OledPageImage.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How the virtual module misbehaves, for tests. The defaults answer every
// frame at once, as a healthy module does. A frame is carried out (page
// stored, erased, shown, screen cleared) whether or not it is answered.
struct CModuleFaults
{
    bool bSilent = false;                   // never answer
    std::optional<std::uint8_t> wrongReply; // answer with this byte instead
    std::uint32_t strayBytesBefore = 0;     // send this many kStrayByte before each reply
    // Answer this late (at the module's pace: divided by the module's
    // speed-up); frames keep being read meanwhile.
    std::uint32_t replyDelayMs = 0;
    // Answer the first K frames (the probe included), then none.
    std::optional<std::uint32_t> silentAfterCommands;
    // Close the line (the pseudo-terminal's master side) once N bytes have
    // been received, as an unplugged module does: whatever comes after the
    // Nth byte is not taken, and the module ends.
    std::optional<std::uint32_t> hangUpAfterBytes;
    // Never answer frames with these command bytes (e.g. 0x08: a module that
    // answers the write of a page but not its erase).
    std::vector<std::uint8_t> silentForCommands;
};

// A complete frame as the module took it.
struct CReceivedFrame
{
    std::chrono::steady_clock::time_point time; // when its first byte was read from the line
    std::uint8_t command = 0;
    std::int32_t page = -1; // -1 for frames without a page (probe, clear)
};

// A stand-in for the display module on a pseudo-terminal. It keeps 512 pages
// and which page its screen shows, and answers the frames as the module does:
// EE to the probe (EE), 5E to erase (08 hi lo), write (05 hi lo + 1024
// bytes), display (06 hi lo) and clear (FC). A frame for a page above 511 is
// taken whole and not answered; an unknown command byte is skipped. A frame
// that stops coming (no byte for 1 s, where a healthy line brings one every
// 8.33 ms) is dropped, so that a host stopped in the middle of a page does not
// leave the module taking every later command as picture data.
//
// A port that is killed while it holds the device leaves the terminal's
// exclusive flag behind, which would lock everybody but root out for good;
// the module clears it within a second once no port holds the device's lock.
//
// The module runs on a thread of its own, started by Start; every accessor
// may be called from any thread.
class CVirtualModule
{
public:
    static constexpr int kPageCount = ModuleProtocol::kPageCount;
    // What the module sends as a stray byte (CModuleFaults::strayBytesBefore):
    // neither of the replies the host expects.
    static constexpr std::uint8_t kStrayByte = 0xA5;
    // The most bytes that Received keeps: the latest ones.
    static constexpr std::size_t kReceivedLogLimit = 1 << 20;
    // The most stray bytes before a reply (CModuleFaults::strayBytesBefore).
    static constexpr std::uint32_t kMaxStrayBytes = 1024;

    // A module whose line runs at timing's pace (CLineTiming::FromEnvironment
    // unless given): its reply delays are timing's.
    explicit CVirtualModule(CLineTiming timing = CLineTiming::FromEnvironment());
    ~CVirtualModule(); // stops the module
    CVirtualModule(const CVirtualModule&) = delete;
    CVirtualModule& operator=(const CVirtualModule&) = delete;

    // Opens the store file (if one was given; see SetStoreFile), writes the
    // screen file (if given), opens the pseudo-terminal pair, sets its line
    // raw and starts answering. The module keeps a handle of its own on the
    // subsidiary side, so ports may open and close it at will. False when
    // something of that fails, and then nothing runs and *pReason (when
    // given) says what, naming the file: a store or screen file that is not
    // a regular file (a folder, a pipe, a device), a store that cannot be
    // opened for reading and writing, that another module holds, or that is
    // not 512 pages long; a screen file that cannot be written; no
    // pseudo-terminal. False too when the module already runs.
    bool Start(std::string* pReason = nullptr);
    // Ends the module's thread and closes the pair. Does nothing when not started.
    void Stop();

    // The device a port opens to talk to the module (the pseudo-terminal's
    // subsidiary side); empty before Start.
    std::string DevicePath() const;

    // May be changed while the module runs; takes effect from the next frame.
    void SetFaults(const CModuleFaults& faults);

    // Pages are kept in the file between runs when given (before Start):
    // 512 x 1024 bytes, page 0 first; it is created, empty, when missing.
    // While the module runs it holds the file locked. Every erase and write
    // changes its page in the file in place and reaches the disk before the
    // answer; an erase or write that cannot be stored is not carried out and
    // not answered, and the message handler is told why.
    void SetStoreFile(std::filesystem::path path);
    // The screen is written as a 128 x 64 BMP file (lit pixels white, dark
    // ones black) at Start and after every display and clear, when given
    // (before Start).
    void SetScreenFile(std::filesystem::path path);

    // Called on the module's thread after the screen has changed (display or
    // clear), with no lock held: the handler may call the accessors. May be
    // replaced at any time; a call already under way ends with the old one.
    void SetScreenChangedHandler(std::function<void()> handler);
    // Each complete frame is told to the handler on the module's thread as
    // it is taken, before it is answered, with no lock held. May be replaced
    // at any time.
    void SetFrameHandler(std::function<void(const CReceivedFrame&)> handler);

    // Told, on the module's thread with no lock held, one sentence about
    // each thing that went wrong while it runs: an erase or write it could
    // not store, a screen file it could not write, a frame it dropped, a line
    // that failed. Without a handler they go to standard error. Set before
    // Start.
    void SetMessageHandler(std::function<void(const std::string&)> handler);

    // What the module has: a page (page 0-511; all dark after an erase),
    // the page last shown (none after a clear or at start), and the screen
    // itself (a copy of the page taken when it was shown; all dark, 0, after
    // a clear or at start).
    OledPageImage Page(int page) const;
    std::optional<int> ShownPage() const;
    OledPageImage Screen() const;

    // The bytes received since the last ClearReceived, in order of arrival,
    // up to the latest kReceivedLogLimit of them; the count of complete
    // frames (refused ones included, unknown bytes not).
    std::vector<std::uint8_t> Received() const;
    // The complete frames taken since the last ClearReceived (refused ones
    // included, unknown bytes and dropped frames not), with their times, up
    // to the latest kReceivedLogLimit of them.
    std::vector<CReceivedFrame> ReceivedFrames() const;
    void ClearReceived();
    // What Received gives, cleared at the same time (as ClearReceived
    // clears): no byte arriving meanwhile is lost or given twice.
    std::vector<std::uint8_t> TakeReceived();
    std::uint32_t CommandCount() const;

    // Waits until at least byteCount bytes have been received since the last
    // ClearReceived, and the frames they complete carried out, at most
    // timeout. True when they have.
    bool WaitForReceived(std::size_t byteCount, std::chrono::milliseconds timeout) const;

    // True once the module has hung up: as asked (CModuleFaults::
    // hangUpAfterBytes), or because its line failed. The module answers no
    // more then.
    bool HasHungUp() const;
    // Why the line failed; empty while the module runs and after a hang-up
    // that was asked for.
    std::string HangUpReason() const;

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};

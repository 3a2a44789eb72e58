#pragma once

#include "canvas/OledPageImage.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// How the virtual module misbehaves, for tests. The defaults answer every
// frame at once, as a healthy module does.
struct CModuleFaults
{
    bool bSilent = false;                 // never answer
    std::optional<std::uint8_t> wrongReply; // answer with this byte instead
    std::uint32_t strayBytesBefore = 0;   // send this many other bytes before each reply
    std::uint32_t replyDelayMs = 0;       // answer this late
    std::optional<std::uint32_t> silentAfterCommands; // stop answering after K commands
    std::optional<std::uint32_t> hangUpAfterBytes;    // close the line after N received bytes
};

// A stand-in for the display module on a pseudo-terminal. It keeps 512 pages
// and which page its screen shows, and answers the frames as the module does:
// EE to the probe, 5E to erase, write, display and clear. A page above 511 is
// refused by not answering. It runs on a thread of its own.
class CVirtualModule
{
public:
    static constexpr int kPageCount = 512;

    CVirtualModule();
    ~CVirtualModule(); // stops the module
    CVirtualModule(const CVirtualModule&) = delete;
    CVirtualModule& operator=(const CVirtualModule&) = delete;

    // Opens the pseudo-terminal pair and starts answering. False on failure.
    bool Start();
    void Stop();

    // The device a port opens to talk to the module (the pseudo-terminal's
    // subsidiary side), valid after Start.
    std::string DevicePath() const;

    void SetFaults(const CModuleFaults& faults);

    // Pages are kept in the file between runs when given: loaded by Start,
    // rewritten after every change.
    void SetStoreFile(std::filesystem::path path);
    // The screen is written as a BMP file after every change when given.
    void SetScreenFile(std::filesystem::path path);

    // Called on the module's thread after the screen has changed.
    void SetScreenChangedHandler(std::function<void()> handler);

    // What the module has: a page, the page on screen (none: dark), the
    // screen itself (an erased page and a cleared screen are all dark: 0).
    OledPageImage Page(int page) const;
    std::optional<int> ShownPage() const;
    OledPageImage Screen() const;

    // Every byte received so far, in order of arrival, and the count of
    // complete frames.
    std::vector<std::uint8_t> Received() const;
    void ClearReceived();
    std::uint32_t CommandCount() const;

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};

#include "link/CModuleLink.h"

#include "link/CComPort.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace
{
using namespace ModuleProtocol;
constexpr int kReplyAttempts = 3;

// Sleeps at least wait: a sleep of the steady clock may end a little early
// on Windows, whose timer counts in ticks of its own.
void Sleep(CLineTiming::Duration wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_until(deadline);
    }
}

// Command byte, page high byte, page low byte.
std::array<std::uint8_t, 3> PageFrame(std::uint8_t command, std::int32_t page)
{
    return {command, static_cast<std::uint8_t>((page & 0xFF00) >> 8),
            static_cast<std::uint8_t>(page & 0xFF)};
}
} // namespace

bool CModuleLink::Probe()
{
    const std::uint8_t frame = kProbe;
    SendFrame(&frame, 1);
    return WaitForReply(Timing().ReplyWait(kProbe), kProbe);
}

bool CModuleLink::ErasePage(std::int32_t page)
{
    const auto frame = PageFrame(kErase, page);
    SendFrame(frame.data(), frame.size());
    return WaitForReply(Timing().ReplyWait(kErase), kAck);
}

bool CModuleLink::WritePage(std::int32_t page, const OledPageImage& image,
                            const ProgressHandler& progress)
{
    const auto header = PageFrame(kWrite, page);
    m_pPort->DiscardInput();
    // One write per byte: the module takes the page a byte at a time.
    std::uint32_t sent = 0;
    const auto sendByte = [&](std::uint8_t byte)
    {
        m_pPort->Write(&byte, 1);
        ++sent;
        if (progress)
        {
            progress(sent);
        }
    };
    std::ranges::for_each(header, sendByte);
    std::ranges::for_each(image.begin(), image.end() - 1, sendByte);
    // The frame takes 8.6 s; whatever came meanwhile (a late answer to an
    // earlier command, a module that answers early) is not this frame's reply.
    m_pPort->DiscardInput();
    sendByte(image.back());
    return WaitForReply(Timing().ReplyWait(kWrite), kAck);
}

bool CModuleLink::DisplayPage(std::int32_t page)
{
    const auto frame = PageFrame(kDisplay, page);
    SendFrame(frame.data(), frame.size());
    return WaitForReply(Timing().ReplyWait(kDisplay), kAck);
}

bool CModuleLink::ClearScreen()
{
    const std::uint8_t frame = kClear;
    SendFrame(&frame, 1);
    return WaitForReply(Timing().ReplyWait(kClear), kAck);
}

const CLineTiming& CModuleLink::Timing() const
{
    return m_pPort->Timing();
}

bool CModuleLink::WaitForReply(CLineTiming::Duration wait, std::uint8_t expected)
{
    for (int attempt = 0; attempt < kReplyAttempts && !m_pPort->IsLineLost(); ++attempt)
    {
        Sleep(wait);
        std::uint8_t reply = 0;
        if (m_pPort->ReadByte(reply) == CComPort::ReadOutcome::Byte && reply == expected)
        {
            return true;
        }
    }
    return false;
}

ConnectOutcome CModuleLink::ConnectModule(std::string* pReason)
{
    Sleep(Timing().ConnectSettle());
    m_pPort->Close();
    m_pPort->Open(pReason);
    Sleep(Timing().ConnectSettle());
    if (!m_pPort->IsOpen())
    {
        return ConnectOutcome::PortOpenFailed;
    }
    return Probe() ? ConnectOutcome::ModuleConnected : ConnectOutcome::ModuleNotFound;
}

void CModuleLink::SendFrame(const std::uint8_t* pFrame, std::uint32_t size)
{
    m_pPort->DiscardInput();
    m_pPort->Write(pFrame, size);
}

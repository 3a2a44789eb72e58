#pragma once

#include "tests/link/LinkTiming.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace link_test
{
using namespace link_timing;
using Bytes = std::vector<std::uint8_t>;

// A bare pseudo-terminal pair: the port opens the subsidiary side, the test
// plays the module on the master side. The test keeps a handle of its own on
// the subsidiary side to look at and change the line settings the port sees.
class CPtyLine
{
public:
    CPtyLine()
    {
        char name[PATH_MAX] = {};
        if (::openpty(&m_hMaster, &m_hSubsidiary, name, nullptr, nullptr) == 0)
        {
            m_device = name;
            ::fcntl(m_hMaster, F_SETFL, O_NONBLOCK);
        }
    }
    ~CPtyLine()
    {
        HangUp();
        if (m_hSubsidiary >= 0)
        {
            ::close(m_hSubsidiary);
        }
    }
    CPtyLine(const CPtyLine&) = delete;
    CPtyLine& operator=(const CPtyLine&) = delete;

    const std::string& Device() const { return m_device; }
    int Subsidiary() const { return m_hSubsidiary; }

    termios Settings() const
    {
        termios line{};
        ::tcgetattr(m_hSubsidiary, &line);
        return line;
    }
    void SetSettings(const termios& line) { ::tcsetattr(m_hSubsidiary, TCSANOW, &line); }

    // Sends from the module's side and waits until the bytes wait in the
    // port's receive queue.
    void Send(const Bytes& bytes)
    {
        ASSERT_EQ(::write(m_hMaster, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        const auto deadline = Clock::now() + kBusyMachineSlack;
        int queued = 0;
        while (::ioctl(m_hSubsidiary, TIOCINQ, &queued) == 0 && queued < int(bytes.size()) &&
               Clock::now() < deadline)
        {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_GE(queued, int(bytes.size()));
    }

    // What arrives on the module's side until count bytes are in or the wait
    // ends.
    Bytes Receive(std::size_t count, Clock::duration wait)
    {
        Bytes got;
        const auto deadline = Clock::now() + wait;
        while (got.size() < count)
        {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready{m_hMaster, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0)
            {
                break;
            }
            std::uint8_t chunk[256];
            const ssize_t n = ::read(m_hMaster, chunk, std::min(sizeof chunk, count - got.size()));
            if (n <= 0)
            {
                break;
            }
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }

    // The module goes away: the master side closes, as when a cable is pulled.
    void HangUp()
    {
        if (m_hMaster >= 0)
        {
            ::close(m_hMaster);
            m_hMaster = -1;
        }
    }

private:
    int m_hMaster = -1;
    int m_hSubsidiary = -1;
    std::string m_device;
};
} // namespace link_test

#pragma once

// Talking to the virtual module in tests: frames, faults, and the host's side
// of the line as a plain file handle.

#include "sim/CVirtualModule.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace module_test
{
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: the module answers within microseconds, but the machine may be busy.
constexpr auto kAnswerBound = 5s;

// Faults with one thing changed from a healthy module.
template <typename Change> CModuleFaults Faults(Change change)
{
    CModuleFaults faults;
    change(faults);
    return faults;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

inline OledPageImage Filled(std::uint8_t value)
{
    OledPageImage image{};
    image.fill(value);
    return image;
}

inline OledPageImage Pattern(std::uint8_t seed)
{
    OledPageImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
    {
        image[i] = std::uint8_t(i * 7 + seed);
    }
    return image;
}

inline Bytes WriteFrame(std::uint8_t high, std::uint8_t low, const OledPageImage& image)
{
    Bytes frame(3 + image.size());
    frame[0] = 0x05;
    frame[1] = high;
    frame[2] = low;
    std::copy(image.begin(), image.end(), frame.begin() + 3);
    return frame;
}

// The host's side of the line, as a plain file handle on the device.
class CRawLine
{
public:
    explicit CRawLine(const std::string& device)
        : m_hLine(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~CRawLine()
    {
        if (m_hLine >= 0)
        {
            ::close(m_hLine);
        }
    }
    bool IsOpen() const { return m_hLine >= 0; }

    void Send(const Bytes& bytes)
    {
        std::size_t sent = 0;
        const auto deadline = Clock::now() + kAnswerBound;
        while (sent < bytes.size() && Clock::now() < deadline)
        {
            const ssize_t n = ::write(m_hLine, bytes.data() + sent, bytes.size() - sent);
            if (n > 0)
            {
                sent += std::size_t(n);
            }
            else
            {
                pollfd handle{m_hLine, POLLOUT, 0};
                ::poll(&handle, 1, 50);
            }
        }
        ASSERT_EQ(sent, bytes.size());
    }

    // Everything that arrives until count bytes are in, or the wait ends.
    Bytes ReadUpTo(std::size_t count, std::chrono::milliseconds wait)
    {
        Bytes got;
        const auto deadline = Clock::now() + wait;
        while (got.size() < count)
        {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd handle{m_hLine, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&handle, 1, int(left.count())) <= 0)
            {
                break;
            }
            std::uint8_t byte = 0;
            const ssize_t n = ::read(m_hLine, &byte, 1);
            if (n <= 0)
            {
                break;
            }
            got.push_back(byte);
        }
        return got;
    }

    // What the module answered to the frame, expected to be answerSize bytes
    // long: a probe is sent behind the frame, and its answer marks the end, so
    // that no time has to be waited out to know that nothing more came.
    Bytes AnswerTo(const Bytes& frame, std::size_t answerSize = 1)
    {
        Send(Concat({frame, {0xEE}}));
        Bytes got = ReadUpTo(answerSize + 1, kAnswerBound);
        if (!got.empty() && got.back() == 0xEE)
        {
            got.pop_back();
        }
        return got;
    }

    int Handle() const { return m_hLine; }

private:
    int m_hLine;
};
} // namespace module_test

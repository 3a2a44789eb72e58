// The Windows port on a real COM port with a module behind it. The port is
// named by GLYPHORA_TEST_PORT (e.g. COM5) and the module logs every byte it
// receives to the file GLYPHORA_TEST_MODULE_LOG; without them the tests that
// need the module are skipped. scripts/test-windows.sh runs them under Wine
// against glyphora-module-sim on Linux.

#include "link/CCloseEvent.h"
#include "link/CComPort.h"
#include "link/CModuleLink.h"
#include "tests/link/LinkTiming.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace
{
using namespace link_timing;
using Bytes = std::vector<std::uint8_t>;

std::optional<std::string> Environment(const char* name)
{
    const char* pValue = std::getenv(name);
    return pValue != nullptr && *pValue != '\0' ? std::optional<std::string>(pValue) : std::nullopt;
}

bool RunsUnderWine()
{
    const HMODULE hNtdll = ::GetModuleHandleW(L"ntdll.dll");
    return hNtdll != nullptr && ::GetProcAddress(hNtdll, "wine_get_version") != nullptr;
}

TEST(ComPortNames, ComNamesGetTheDevicePrefix)
{
    const struct
    {
        const char* name;
        const char* device;
    } cases[] = {
        {"COM5", "\\\\.\\COM5"},
        {"com12", "\\\\.\\com12"},
        {"COM256", "\\\\.\\COM256"},
        {"\\\\.\\COM3", "\\\\.\\COM3"},
        {"COM", "COM"},
        {"COMX", "COMX"},
        {"COM5:", "COM5:"},
        {"LPT1", "LPT1"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CComPort::DeviceForPortName(c.name), c.device) << c.name;
    }
    EXPECT_EQ(CComPort::DefaultDevice(), "\\\\.\\COM5");
    EXPECT_EQ(CComPort::DefaultPortName(), "COM5");
}

TEST(ComPortOpen, AMissingPortFailsWithTheSystemsReasonAndStaysClosed)
{
    CComPort port(CComPort::DeviceForPortName("COM199"));
    std::string reason;
    EXPECT_FALSE(port.Open(&reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(port.IsOpen());
    const std::uint8_t frame[] = {0xFC};
    std::uint8_t byte = 0xA5;
    const auto elapsed = TimeOf(
        [&]
        {
            EXPECT_EQ(port.Write(frame, 1), 0u);
            EXPECT_EQ(port.ReadByte(byte), CComPort::ReadOutcome::NotOpen);
            port.Close();
        });
    EXPECT_EQ(byte, 0xA5);
    EXPECT_LT(elapsed, 150ms);
}

TEST(ComPortOpen, FailsOnWhatIsNoSerialPortAndSaysWhy)
{
    const CTempFolder folder;
    const std::filesystem::path file = folder / "picture.bmp";
    const std::uint8_t contents[] = {0x42, 0x4D};
    WriteBytes(file, contents);
    const struct
    {
        const char* name;
        std::string device;
    } cases[] = {
        {"the null device", "NUL"},
        {"a file", file.string()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CComPort port(c.device);
        std::string reason;
        EXPECT_FALSE(port.Open(&reason));
        EXPECT_EQ(reason, "not a serial port");
        EXPECT_FALSE(port.IsOpen());
    }
    EXPECT_EQ(ReadBytes(file), std::vector<std::uint8_t>(std::begin(contents), std::end(contents)))
        << "the file is left as it was";
}

// A port on the module, and the module's log of what it received.
class Win32PortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::optional<std::string> port = Environment("GLYPHORA_TEST_PORT");
        const std::optional<std::string> log = Environment("GLYPHORA_TEST_MODULE_LOG");
        if (!port || !log)
        {
            GTEST_SKIP() << "GLYPHORA_TEST_PORT and GLYPHORA_TEST_MODULE_LOG name no module";
        }
        m_device = CComPort::DeviceForPortName(*port);
        m_log = *log;
        m_logStart = ReadBytes(m_log).size();
    }

    // What the module received since the test began, once it has count
    // bytes or the wait ends; the log follows within a tenth of a second.
    Bytes Received(std::size_t count) const
    {
        const auto deadline = Clock::now() + kBusyMachineSlack;
        Bytes log = ReadBytes(m_log);
        while (log.size() < m_logStart + count && Clock::now() < deadline)
        {
            std::this_thread::sleep_for(20ms);
            log = ReadBytes(m_log);
        }
        return Bytes(log.begin() + std::ptrdiff_t(std::min(m_logStart, log.size())), log.end());
    }

    std::string m_device;
    std::string m_log;
    std::size_t m_logStart = 0;
};

TEST_F(Win32PortTest, CommandsPutTheirFramesOnTheLineAndGetTheReplies)
{
    CComPort port(m_device);
    CModuleLink link(port);
    std::string reason;
    ASSERT_EQ(link.ConnectModule(&reason), ConnectOutcome::ModuleConnected) << reason;
    bool bDisplayed = false;
    const auto displaying = TimeOf([&] { bDisplayed = link.DisplayPage(256); });
    EXPECT_TRUE(bDisplayed);
    // Even a prompt answer costs the whole wait, after the frame's line time.
    EXPECT_GE(displaying, 100ms + LineTime(3));
    EXPECT_LT(displaying, 100ms + LineTime(3) + kBusyMachineSlack);
    EXPECT_TRUE(link.ClearScreen());
    EXPECT_TRUE(link.ErasePage(511));
    const Bytes expected = {0xEE, 0x06, 0x01, 0x00, 0xFC, 0x08, 0x01, 0xFF};
    EXPECT_EQ(Received(expected.size() + 1), expected);
}

TEST_F(Win32PortTest, EveryByteValueOfAPageReachesTheModule)
{
    // 00 (null stripping), 11 and 13 (XON/XOFF), 0A and 0D (line ends) and
    // 1A (end of file in text mode) among them.
    OledPageImage image{};
    std::iota(image.begin(), image.end(), std::uint8_t(0));
    CComPort port(m_device);
    CModuleLink link(port);
    ASSERT_TRUE(port.Open());
    bool bWritten = false;
    const auto writing = TimeOf([&] { bWritten = link.WritePage(7, image); });
    EXPECT_TRUE(bWritten);
    Bytes expected = {0x05, 0x00, 0x07};
    expected.insert(expected.end(), image.begin(), image.end());
    EXPECT_EQ(Received(expected.size() + 1), expected);
    // Each byte went by a write of its own that ended when it had left the
    // line, then the reply's wait.
    EXPECT_GE(writing, LineTime(expected.size()) + 1000ms);
    EXPECT_LT(writing, LineTime(expected.size()) + 1000ms + 3 * kBusyMachineSlack);
}

TEST_F(Win32PortTest, TransfersKeepTheirTimeOuts)
{
    CComPort port(m_device);
    ASSERT_TRUE(port.Open());
    port.DiscardInput();
    std::uint8_t byte = 0xA5;
    CComPort::ReadOutcome outcome = CComPort::ReadOutcome::Byte;
    const auto reading = TimeOf([&] { outcome = port.ReadByte(byte); });
    EXPECT_EQ(outcome, CComPort::ReadOutcome::TimedOut);
    EXPECT_EQ(byte, 0xA5);
    EXPECT_GE(reading, 15ms); // 20 ms on a timer with a coarse tick
    EXPECT_LT(reading, 20ms + kBusyMachineSlack);

    // Bytes that begin no frame: the module takes and skips them.
    const Bytes filler(12, 0x00);
    std::uint32_t written = 0;
    const auto writing = TimeOf([&] { written = port.Write(filler.data(), 12); });
    EXPECT_EQ(written, 12u);
    EXPECT_GE(writing, LineTime(12));
    EXPECT_LT(writing, 130ms + kBusyMachineSlack); // 10 ms a byte + 10 ms
    EXPECT_EQ(Received(filler.size() + 1), filler);
    EXPECT_FALSE(port.IsLineLost());
}

TEST_F(Win32PortTest, CloseSetsTheNamedAutomaticResetEventOncePerCloseOfAnOpenPort)
{
    const std::string name = "glyphora-test-" + std::to_string(::GetCurrentProcessId());
    CCloseEvent closeEvent(name);
    ASSERT_TRUE(closeEvent.IsValid());
    // Another program's handle on the same event, by its name.
    const HANDLE hOther = ::OpenEventA(SYNCHRONIZE, FALSE, name.c_str());
    ASSERT_NE(hOther, nullptr);
    const auto isSet = [hOther] { return ::WaitForSingleObject(hOther, 0) == WAIT_OBJECT_0; };

    CComPort port(m_device, &closeEvent);
    port.Close();
    EXPECT_FALSE(isSet()) << "closing a port that was never opened sets nothing";

    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.Open()) << "opening an open port";
    const auto closing = TimeOf([&] { port.Close(); });
    EXPECT_GE(closing, 200ms);
    EXPECT_LT(closing, 200ms + kBusyMachineSlack);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(isSet());
    EXPECT_FALSE(isSet()) << "the waiter that took it reset it";

    // Two closes before anyone waits leave it set once.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(port.Open());
        port.Close();
    }
    EXPECT_TRUE(isSet());
    EXPECT_FALSE(isSet());
    ::CloseHandle(hOther);
}

TEST_F(Win32PortTest, AnOpenPortHasTheDeviceToItself)
{
    if (RunsUnderWine())
    {
        GTEST_SKIP() << "Wine opens a COM port as often as asked, share mode 0 or not";
    }
    CComPort first(m_device);
    ASSERT_TRUE(first.Open());
    CComPort second(m_device);
    std::string reason;
    EXPECT_FALSE(second.Open(&reason));
    EXPECT_EQ(reason, "in use by another program");
    first.Close();
    EXPECT_TRUE(second.Open());
}
} // namespace

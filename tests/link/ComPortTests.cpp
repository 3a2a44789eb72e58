/*
 * Runs CComPort against a pseudo-terminal, with the test playing the module on the other side, and
 * CCloseEvent against real named semaphores. CPtyLine carries the bytes and shows the line
 * settings the port applied, while CTestCloseEvent looks at the event as another process would.
 * Many checks are about time: a lower bound proves that the port kept the line's pace, and an
 * upper bound allows slack for a busy machine. Tests about permissions and exclusive use drop
 * capabilities first, since root would pass those barriers, and skip themselves where that is
 * impossible.
 */
#include "link/CCloseEvent.h"
#include "link/CComPort.h"
#include "tests/link/CPtyLine.h"
#include "tests/link/LinkTiming.h"
#include "tests/support/CPortHolder.h"
#include "tests/support/CaseName.h"
#include "tests/support/WithoutCapabilities.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <poll.h>
#include <pty.h>
#include <semaphore.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace link_timing;
using link_test::Bytes;
using link_test::CPtyLine;

// A close event of the test's own, removed from the system afterwards.
class CTestCloseEvent
{
public:
    // The process id and the test's name keep parallel runs and different tests apart. A test must
    // be running, since current_test_info() is null otherwise.
    CTestCloseEvent()
        : m_name("/glyphora-link-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          m_event(m_name)
    {
    }
    // Unlinking removes the name at once, although m_event still has the semaphore open; the
    // system frees it after the last close. The next case in a loop therefore starts with a new
    // semaphore under the same name.
    ~CTestCloseEvent() { ::sem_unlink(m_name.c_str()); }

    CCloseEvent& Event() { return m_event; }

    // The semaphore's value as another process that opens it by name sees it.
    int Value() const
    {
        sem_t* hOther = ::sem_open(m_name.c_str(), 0);
        // Stays -1 if the semaphore cannot be opened, which no expected value matches.
        int value = -1;
        if (hOther != SEM_FAILED)
        {
            ::sem_getvalue(hOther, &value);
            ::sem_close(hOther);
        }
        return value;
    }
    // What a waiting process does: takes the event if it is set.
    void Take()
    {
        sem_t* hOther = ::sem_open(m_name.c_str(), 0);
        // A failure here leaves only Take(); the test itself goes on. The sem_trywait below does
        // not block, so taking an event that is not set changes nothing.
        ASSERT_NE(hOther, SEM_FAILED);
        ::sem_trywait(hOther);
        ::sem_close(hOther);
    }

private:
    // Must stay declared before m_event, which is constructed from it.
    std::string m_name;
    CCloseEvent m_event;
};

// Consecutive values from first on, wrapping after 255, so a lost, doubled or swapped byte shows
// up in a comparison. Sequence(256, 0) holds each byte value once.
Bytes Sequence(std::size_t count, std::uint8_t first)
{
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// The directory iterator has a descriptor of its own open while it counts. It is included in each
// count alike, so only differences between two counts mean anything.
std::size_t OpenDescriptorCount()
{
    const std::filesystem::path fds = "/proc/self/fd";
    return std::size_t(std::distance(std::filesystem::directory_iterator(fds),
                                     std::filesystem::directory_iterator()));
}

// What an ordinary user's thread sees: exclusive use of a terminal holds.
bool RunWithoutSysAdmin(const std::function<void()>& action)
{
    // Returns false if the capability could not be dropped; the callers then skip, as the result
    // would say nothing about an ordinary user.
    return RunWithoutCapabilities({CAP_SYS_ADMIN}, action);
}

// GoogleTest builds a new fixture for each test, so each one starts on a fresh line with no
// settings or bytes from the test before.
class ComPortTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(m_line.Device().empty()) << "no pseudo-terminal"; }

    CPtyLine m_line;
};

// Everything an earlier program may have left on a terminal that would
// change binary data, the speed and the frame format.
termios CookedSettings(termios line, bool bHardwareFlowControl)
{
    line.c_iflag |=
        IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK;
    line.c_oflag |= OPOST | ONLCR | OCRNL;
    line.c_lflag |= ECHO | ECHONL | ICANON | ISIG | IEXTEN;
    line.c_cflag |= CSTOPB;
    // With CLOCAL off the terminal heeds the modem lines, so the port has to turn it on itself.
    line.c_cflag &= ~tcflag_t(CLOCAL);
    if (bHardwareFlowControl)
    {
        line.c_cflag |= CRTSCTS;
    }
    else
    {
        line.c_cflag &= ~tcflag_t(CRTSCTS);
    }
    ::cfsetispeed(&line, B9600);
    ::cfsetospeed(&line, B9600);
    return line;
}

TEST_F(ComPortTest, OpenSetsARawLineOf1200BaudEightNoneOne)
{
    // A pseudo-terminal forces 8 data bits without parity and the receiver
    // on by itself, so those are checked but not proven here.
    for (const bool bHardwareFlowControl : {false, true})
    {
        SCOPED_TRACE(bHardwareFlowControl ? "RTS/CTS on before" : "RTS/CTS off before");
        // The settings are spoiled again in each round, because the previous round's port has
        // worked on the same line.
        m_line.SetSettings(CookedSettings(m_line.Settings(), bHardwareFlowControl));
        CComPort port(m_line.Device());
        ASSERT_TRUE(port.Open());
        const termios line = m_line.Settings();
        EXPECT_EQ(::cfgetispeed(&line), speed_t(B1200));
        EXPECT_EQ(::cfgetospeed(&line), speed_t(B1200));
        EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
        EXPECT_EQ(line.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
        // Flow control is the one setting that Open() must leave as it found it, on or off.
        EXPECT_EQ((line.c_cflag & CRTSCTS) != 0, bHardwareFlowControl);
        EXPECT_EQ(line.c_iflag & (BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                  IXANY | INPCK),
                  0u);
        EXPECT_EQ(line.c_oflag & OPOST, 0u);
        EXPECT_EQ(line.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
        port.Close();
    }
}

TEST_F(ComPortTest, EveryByteValueCrossesTheLineUnchanged)
{
    // With the cooked settings left in force, a carriage return (13) would arrive at the port as a
    // line feed (10), for example.
    m_line.SetSettings(CookedSettings(m_line.Settings(), false));
    CComPort port(m_line.Device());
    ASSERT_TRUE(port.Open());
    const Bytes all = Sequence(256, 0);

    // Four writes of 64: each fits within its time-out at 1200 baud.
    for (std::size_t start = 0; start < all.size(); start += 64)
    {
        EXPECT_EQ(port.Write(all.data() + start, 64), 64u);
    }
    // Asking for one byte too many makes a surplus byte visible, at the price of waiting out the
    // full 500 ms.
    EXPECT_EQ(m_line.Receive(all.size() + 1, 500ms), all) << "from the port to the module";

    m_line.Send(all);
    Bytes received;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        // Set anew for each read, so a read that brings nothing adds 0x5A and not a copy of the
        // byte before.
        std::uint8_t byte = 0x5A;
        port.ReadByte(byte);
        received.push_back(byte);
    }
    EXPECT_EQ(received, all) << "from the module to the port";
}

// A byte takes 10 bits on the line, a start bit, 8 data bits and a stop bit, so at 1200 baud it
// lasts about 8.33 ms. Twelve bytes need 100 ms, and their time-out is 10 * 12 + 10 = 130 ms.
TEST_F(ComPortTest, WriteLastsAtLeastTheLineTimeOfItsBytes)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> writes; // the sizes of consecutive writes
    };
    const Case cases[] = {
        {"one byte", {1}},
        {"three bytes", {3}},
        {"twelve bytes", {12}},
        {"ten single bytes in a row", std::vector<std::uint32_t>(10, 1)},
    };
    CComPort port(m_line.Device(), nullptr, kModulePace);
    ASSERT_TRUE(port.Open());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::uint32_t total = std::accumulate(c.writes.begin(), c.writes.end(), 0u);
        const Bytes bytes = Sequence(total, 0x30);
        std::vector<std::uint32_t> results;
        Clock::duration timeOuts{};
        const auto elapsed = TimeOf(
            [&]
            {
                std::uint32_t offset = 0;
                for (const std::uint32_t size : c.writes)
                {
                    results.push_back(port.Write(bytes.data() + offset, size));
                    offset += size;
                    // The time-out belongs to a write and not to a byte, so the extra 10 ms counts
                    // once per write.
                    timeOuts += std::chrono::milliseconds(10 * size + 10);
                }
            });
        EXPECT_EQ(results, c.writes);
        // An earlier return would mean that Write() only queued the bytes and did not wait for the
        // line.
        EXPECT_GE(elapsed, LineTime(total));
        EXPECT_LT(elapsed, timeOuts + kBusyMachineSlack);
        EXPECT_EQ(m_line.Receive(total + 1, 200ms), bytes);
    }
}

// A line run faster than the module is for the virtual module alone: a
// port on any other terminal keeps the module's pace, so that a real module
// is never driven faster than it can follow.
TEST_F(ComPortTest, ASpeedUpHoldsOnAPseudoTerminalOnly)
{
    const CLineTiming fast = CLineTiming::SpedUp(50).value();
    CComPort onThePty(m_line.Device(), nullptr, fast);
    ASSERT_TRUE(onThePty.Open());
    EXPECT_EQ(onThePty.Timing().SpeedUp(), 50u);
    const Bytes frame = Sequence(30, 0x40);
    const auto writing = TimeOf([&] { onThePty.Write(frame.data(), 30); });
    // At the module's pace 30 bytes last 250 ms; sped up 50 times they last 5 ms.
    EXPECT_GE(writing, LineTime(30) / 50);
    EXPECT_LT(writing, LineTime(30)) << "the bytes took the module's line time";
    const auto closing = TimeOf([&] { onThePty.Close(); });
    // The 200 ms pause of Close() shrinks by the same factor, to 4 ms.
    EXPECT_GE(closing, 200ms / 50);

    // The multiplexer of pseudo-terminals is a terminal but no module's line.
    CComPort elsewhere("/dev/ptmx", nullptr, fast);
    if (!elsewhere.Open())
    {
        GTEST_SKIP() << "/dev/ptmx cannot be opened as a port here";
    }
    // The port was given the fast timing but must not use it while it is open on this device.
    EXPECT_TRUE(elsewhere.Timing().IsModulePace());
    const auto closingElsewhere = TimeOf([&] { elsewhere.Close(); });
    EXPECT_GE(closingElsewhere, 200ms);
    // After Close() the port reports the timing it was constructed with again, so the slower pace
    // belongs to the open line and not to the port.
    EXPECT_EQ(elsewhere.Timing().SpeedUp(), 50u) << "closed, the port has no line to spare";
}

TEST_F(ComPortTest, WriteOnAHeldLineEndsAtItsTimeOut)
{
    CComPort port(m_line.Device());
    ASSERT_TRUE(port.Open());
    // Suspends output through the test's own handle. The bytes cannot leave the terminal, so
    // Write() has to give up by itself.
    ASSERT_EQ(::tcflow(m_line.Subsidiary(), TCOOFF), 0);
    const Bytes frame = {0x08, 0x01, 0xFF};
    // Starts at 1 so that the 0 expected below must come from Write().
    std::uint32_t written = 1;
    const auto elapsed = TimeOf([&] { written = port.Write(frame.data(), 3); });
    EXPECT_EQ(written, 0u);
    EXPECT_GE(elapsed, 40ms); // 10 ms per byte + 10 ms
    EXPECT_LT(elapsed, 1000ms + kBusyMachineSlack);

    ASSERT_EQ(::tcflow(m_line.Subsidiary(), TCOON), 0);
    const Bytes next = {0x06, 0x00, 0x07};
    EXPECT_EQ(port.Write(next.data(), 3), 3u);
    // Six bytes are the held frame and the new one. Whether the held bytes still come out is left
    // open, so only the last three are compared.
    const Bytes got = m_line.Receive(6, 200ms);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(Bytes(got.end() - 3, got.end()), next);
}

TEST_F(ComPortTest, ReadByteOnAnEmptyLineWaitsAbout20Ms)
{
    CComPort port(m_line.Device());
    ASSERT_TRUE(port.Open());
    std::uint8_t byte = 0xA5;
    CComPort::ReadOutcome outcome{};
    const auto elapsed = TimeOf([&] { outcome = port.ReadByte(byte); });
    EXPECT_EQ(outcome, CComPort::ReadOutcome::TimedOut);
    // A read that times out must leave the caller's variable alone.
    EXPECT_EQ(byte, 0xA5);
    // One millisecond below the nominal 20 allows for rounding in the timer.
    EXPECT_GE(elapsed, 19ms);
    EXPECT_LT(elapsed, 20ms + kBusyMachineSlack);
}

TEST_F(ComPortTest, BytesThatArrivedEarlierComeInOrderOfArrival)
{
    CComPort port(m_line.Device());
    ASSERT_TRUE(port.Open());
    // Send() returns only when both bytes are in the receive queue, so the first two reads cannot
    // time out for lack of data.
    m_line.Send({0x5E, 0x13});
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    std::uint8_t third = 0xA5;
    EXPECT_EQ(port.ReadByte(first), CComPort::ReadOutcome::Byte);
    EXPECT_EQ(port.ReadByte(second), CComPort::ReadOutcome::Byte);
    // The third read shows that no byte is delivered twice.
    EXPECT_EQ(port.ReadByte(third), CComPort::ReadOutcome::TimedOut);
    EXPECT_EQ(first, 0x5E);
    EXPECT_EQ(second, 0x13);
    EXPECT_EQ(third, 0xA5);
}

TEST_F(ComPortTest, DiscardInputEmptiesTheReceiveQueue)
{
    CComPort port(m_line.Device());
    ASSERT_TRUE(port.Open());
    m_line.Send({0x5E, 0xEE, 0x5E});
    // The bytes are known to have arrived by now; had they still been on their way, they could
    // come in after the discard and fail the test.
    port.DiscardInput();
    std::uint8_t byte = 0xA5;
    port.ReadByte(byte);
    // The variable still holds its start value, so the read found nothing left in the queue.
    EXPECT_EQ(byte, 0xA5);

    m_line.Send({0x42});
    port.ReadByte(byte);
    EXPECT_EQ(byte, 0x42) << "bytes that come after the discard are kept";
}

// Runs the same four calls on a port in each state that counts as closed. They must fail quietly,
// and none may wait: the limit of 150 ms lies below the 200 ms that closing an open port takes.
TEST_F(ComPortTest, ClosedPortSendsNothingAndReturnsAtOnce)
{
    struct Case
    {
        const char* name;
        bool bOnTheLine;    // the port names the test's line, or a missing device
        bool bOpenAndClose; // opened and closed again before the test
    };
    const Case cases[] = {
        {"never opened", true, false},
        {"closed again", true, true},
        {"open failed", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestCloseEvent closeEvent;
        CComPort port(c.bOnTheLine ? m_line.Device() : "/dev/glyphora-no-such-tty",
                      &closeEvent.Event());
        if (c.bOpenAndClose)
        {
            ASSERT_TRUE(port.Open());
            port.Close();
            // The close just made has set the event. It is taken here, so that a value of 1 at the
            // end could only come from the second Close().
            closeEvent.Take();
        }
        else if (!c.bOnTheLine)
        {
            ASSERT_FALSE(port.Open());
        }
        const Bytes frame = {0x08, 0x00, 0x01};
        std::uint32_t written = 1;
        std::uint8_t byte = 0xA5;
        CComPort::ReadOutcome outcome{};
        const auto elapsed = TimeOf(
            [&]
            {
                written = port.Write(frame.data(), 3);
                outcome = port.ReadByte(byte);
                port.DiscardInput();
                port.Close();
            });
        EXPECT_EQ(written, 0u);
        EXPECT_EQ(outcome, CComPort::ReadOutcome::NotOpen);
        EXPECT_EQ(byte, 0xA5);
        EXPECT_FALSE(port.IsOpen());
        // A port that is not open is told apart from one whose line has gone.
        EXPECT_FALSE(port.IsLineLost());
        EXPECT_LT(elapsed, 150ms);
        EXPECT_EQ(closeEvent.Value(), 0) << "closing a closed port sets no event";
        // Listens on the test's line even where the port names a missing device; nothing may
        // arrive there in any of the cases.
        EXPECT_TRUE(m_line.Receive(1, 100ms).empty());
    }
}

// Plays each string of steps on one port and one event, then compares the event's final value. In
// "OCTOC" the value goes to 1 at the first close, to 0 when taken, and to 1 again at the second
// close. In "OCOC" the second close finds the event already set and must leave it at 1 instead of
// counting up to 2.
TEST_F(ComPortTest, CloseTakes200MsAndSetsTheEventOncePerCloseOfAnOpenPort)
{
    struct Case
    {
        const char* name;
        bool bDeviceExists;
        const char* steps; // O open, C close, T another process takes the event
        int valueAfter;
    };
    const Case cases[] = {
        {"never opened", true, "C", 0},
        {"open failed", false, "OC", 0},
        {"opened and closed", true, "OC", 1},
        {"closed twice", true, "OCC", 1},
        // The event resets only when taken, as an automatic-reset event.
        {"opened and closed twice", true, "OCOC", 1},
        {"taken after the close", true, "OCT", 0},
        {"taken between two closes", true, "OCTOC", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestCloseEvent closeEvent;
        ASSERT_TRUE(closeEvent.Event().IsValid());
        CComPort port(c.bDeviceExists ? m_line.Device() : "/dev/glyphora-no-such-tty",
                      &closeEvent.Event(), kModulePace);
        for (const char* step = c.steps; *step != '\0'; ++step)
        {
            if (*step == 'O')
            {
                // Also covers the case where opening has to fail; the C that follows then closes a
                // port that was never open.
                EXPECT_EQ(port.Open(), c.bDeviceExists);
            }
            else if (*step == 'T')
            {
                closeEvent.Take();
            }
            else
            {
                // Has to be read before Close(), because it decides which time limit applies.
                const bool bWasOpen = port.IsOpen();
                const auto elapsed = TimeOf([&] { port.Close(); });
                EXPECT_FALSE(port.IsOpen());
                if (bWasOpen)
                {
                    EXPECT_GE(elapsed, 200ms);
                    EXPECT_LT(elapsed, 200ms + kBusyMachineSlack);
                }
                else
                {
                    EXPECT_LT(elapsed, 150ms);
                }
            }
        }
        EXPECT_EQ(closeEvent.Value(), c.valueAfter);
    }
}

TEST_F(ComPortTest, OpenOnAnOpenPortAppliesNothingAgain)
{
    CComPort port(m_line.Device());
    ASSERT_TRUE(port.Open());
    termios changed = m_line.Settings();
    // ECHO serves as a marker. Opening a closed port clears it, so finding it still set shows that
    // the second Open() did not touch the line.
    changed.c_lflag |= ECHO;
    m_line.SetSettings(changed);
    EXPECT_TRUE(port.Open());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_NE(m_line.Settings().c_lflag & ECHO, 0u);
}

TEST_F(ComPortTest, ReopensAfterClose)
{
    CComPort port(m_line.Device());
    ASSERT_TRUE(port.Open());
    port.Close();
    // The close must have given up its lock and exclusive mode, or the port would shut itself out
    // here.
    ASSERT_TRUE(port.Open());
    const Bytes frame = {0xFC};
    EXPECT_EQ(port.Write(frame.data(), 1), 1u);
    EXPECT_EQ(m_line.Receive(2, 200ms), frame);
}

// The three devices fail at different points: the missing one and the folder cannot be opened at
// all, while /dev/null opens well and is turned down only because it is no terminal. That last
// case is the one where a descriptor could be left behind.
TEST(ComPortOpen, FailsOnWhatIsNotAnExistingTerminalAndSaysWhy)
{
    struct Case
    {
        const char* name;
        const char* device;
        const char* reason;
    };
    const Case cases[] = {
        {"missing device", "/dev/glyphora-no-such-tty", "No such file or directory"},
        {"not a terminal", "/dev/null", "not a terminal"},
        {"a folder", "/", "Is a directory"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t descriptorsBefore = OpenDescriptorCount();
        CComPort port(c.device);
        std::string reason;
        EXPECT_FALSE(port.Open(&reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore) << "nothing is left open";
        // Calls Open() without a string for the reason, which must not be written to then.
        EXPECT_FALSE(port.Open()) << "the reason may be left out";
    }
}

TEST_F(ComPortTest, ADeviceWithoutPermissionGivesTheSystemsReason)
{
    // Mode 0 shuts out the owner as well. The test's own handle goes on working, since permissions
    // are checked only when a file is opened.
    ASSERT_EQ(::fchmod(m_line.Subsidiary(), 0), 0);
    // Starts as true, so the check below passes only if Open() really ran and returned false.
    bool bOpened = true;
    std::string reason;
    const bool bRan = RunWithoutCapabilities({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH},
                                             [&]
                                             {
                                                 CComPort port(m_line.Device());
                                                 bOpened = port.Open(&reason);
                                             });
    if (!bRan)
    {
        // The capability lets root open a file of mode 0, so the port would open and the test
        // would prove nothing.
        GTEST_SKIP() << "cannot drop CAP_DAC_OVERRIDE, which opens any file";
    }
    EXPECT_FALSE(bOpened);
    EXPECT_EQ(reason, "Permission denied");
}

// COM numbers count from 1 and the serial devices from 0, so COM5 is /dev/ttyS4, which is also the
// default.
TEST(ComPortOpen, ComNumbersNameTheSerialDevices)
{
    EXPECT_EQ(CComPort::DeviceForComNumber(1), "/dev/ttyS0");
    EXPECT_EQ(CComPort::DeviceForComNumber(5), "/dev/ttyS4");
    EXPECT_EQ(CComPort::DefaultDevice(), "/dev/ttyS4");
}

TEST_F(ComPortTest, AnOpenPortHasTheDeviceToItself)
{
    CComPort first(m_line.Device());
    ASSERT_TRUE(first.Open());
    // Both flags start with the opposite of the expected result, so an action that did not run
    // cannot pass for a success.
    bool bSecondOpened = true;
    bool bThirdOpened = false;
    // Without CAP_SYS_ADMIN, since that lets a process (root, usually) open
    // a terminal that is held exclusively.
    const bool bRan = RunWithoutSysAdmin(
        [&]
        {
            CComPort second(m_line.Device());
            bSecondOpened = second.Open();
        });
    if (!bRan)
    {
        GTEST_SKIP() << "cannot drop CAP_SYS_ADMIN, which bypasses exclusive access";
    }
    EXPECT_FALSE(bSecondOpened) << "a second port opened the device";
    EXPECT_TRUE(first.IsOpen());

    first.Close();
    // Done without the capability too, because with it a terminal still in exclusive mode would
    // open all the same and the last check would mean nothing.
    RunWithoutSysAdmin(
        [&]
        {
            CComPort third(m_line.Device());
            bThirdOpened = third.Open();
        });
    EXPECT_TRUE(bThirdOpened) << "the device stayed exclusive after its port was closed";
}

TEST_F(ComPortTest, HungUpDeviceFailsEveryTransferAtOnce)
{
    CTestCloseEvent closeEvent;
    CComPort port(m_line.Device(), &closeEvent.Event(), kModulePace);
    ASSERT_TRUE(port.Open());
    m_line.HangUp();

    // The port does not watch the line by itself; it learns of the loss from a transfer that
    // fails.
    EXPECT_FALSE(port.IsLineLost()) << "nothing has told the port yet";

    std::uint8_t byte = 0xA5;
    std::uint32_t written = 0;
    std::vector<CComPort::ReadOutcome> outcomes;
    constexpr std::uint32_t kWrites = 100;
    const auto elapsed = TimeOf(
        [&]
        {
            outcomes.push_back(port.ReadByte(byte));
            port.DiscardInput();
            for (std::uint32_t i = 0; i < kWrites; ++i)
            {
                // Single bytes make the cost of each failing call count: if Write() waited out the
                // line time of lost bytes, the hundred calls would go well past the limit.
                const std::uint8_t one = std::uint8_t(i);
                written += port.Write(&one, 1);
            }
            outcomes.push_back(port.ReadByte(byte));
        });
    // One read comes before the writes and one after them. Both must report the loss, and neither
    // may pass it off as a time-out on a quiet line.
    EXPECT_EQ(outcomes, std::vector<CComPort::ReadOutcome>(2, CComPort::ReadOutcome::LineLost));
    EXPECT_TRUE(port.IsLineLost());
    EXPECT_EQ(byte, 0xA5);
    EXPECT_EQ(written, 0u);
    // A live line would take the writes' line time, 833 ms.
    EXPECT_LT(elapsed, LineTime(kWrites) / 2);
    EXPECT_TRUE(port.IsOpen()) << "the port stays open until it is closed";

    const auto closing = TimeOf([&] { port.Close(); });
    // Closing keeps its full pause and sets the event even though the line is gone, so a process
    // waiting for the event is still woken.
    EXPECT_GE(closing, 200ms);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.IsLineLost()) << "a closed port has no line to lose";
    EXPECT_EQ(closeEvent.Value(), 1);
    EXPECT_FALSE(port.Open()) << "the device is gone";
}
// Whether the terminal behind handle is in exclusive mode.
bool IsExclusive(int handle)
{
    int exclusive = 0;
    // A failing ioctl counts as not exclusive.
    return ::ioctl(handle, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

// A root process bypasses the terminal's exclusive mode, so the port's lock
// is what keeps a second port off the device: each port is an open of its
// own, even within one program.
TEST_F(ComPortTest, ASecondPortOnTheDeviceIsRefusedAsInUse)
{
    CComPort first(m_line.Device());
    ASSERT_TRUE(first.Open());
    // Taken while the first port is open, to compare with the settings after the refusal.
    const termios held = m_line.Settings();

    CComPort second(m_line.Device());
    std::string reason;
    EXPECT_FALSE(second.Open(&reason));
    EXPECT_EQ(reason, CComPort::kInUseReason);
    EXPECT_FALSE(second.IsOpen());

    // The refused port must leave the holder's device as it was.
    EXPECT_TRUE(IsExclusive(m_line.Subsidiary()));
    const termios after = m_line.Settings();
    EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&held));
    EXPECT_EQ(after.c_lflag, held.c_lflag);
    const Bytes frame = {0xFC};
    EXPECT_EQ(first.Write(frame.data(), 1), 1u);
    // The holder's line must still carry data after the refusal, with no byte added by the refused
    // port.
    EXPECT_EQ(m_line.Receive(2, 200ms), frame);

    first.Close();
    // The port that was refused is used again, so a failed Open() must leave it fit for another
    // try.
    EXPECT_TRUE(second.Open(&reason)) << reason;
}

TEST_F(ComPortTest, TheDeviceIsFreeAgainWhenItsHolderIsKilled)
{
    CPortHolder holder(m_line.Device());
    // Without this the refusal below could have some other cause than the holder.
    ASSERT_TRUE(holder.Holds());

    CComPort port(m_line.Device());
    std::string reason;
    EXPECT_FALSE(port.Open(&reason)) << "the holder's lock did not hold";
    EXPECT_EQ(reason, CComPort::kInUseReason);

    holder.Kill();
    // The holder had no chance to close its port, so the device has to become free with nobody
    // cleaning up.
    EXPECT_TRUE(port.Open(&reason)) << reason;
}

// A terminal used as the port (--port /dev/tty) must not stay raw at 1200
// baud after the program.
TEST_F(ComPortTest, TheLineSettingsFoundAtOpenAreBackAfterwards)
{
    struct Case
    {
        const char* name;
        // The way in which the port gives up the line in this case.
        std::function<void(CComPort&)> giveUp;
    };
    const Case cases[] = {
        {"closed", [](CComPort& port) { port.Close(); }},
        {"given up by a signal handler", [](CComPort& port) { port.ReleaseExclusiveUse(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from the cooked settings again, so a case that restores nothing cannot
        // spoil the next one or hide behind it.
        m_line.SetSettings(CookedSettings(m_line.Settings(), false));
        const termios before = m_line.Settings();
        CComPort port(m_line.Device());
        ASSERT_TRUE(port.Open());
        // Makes sure that Open() did change the line; otherwise the comparisons below would hold
        // without anything being restored.
        ASSERT_NE(m_line.Settings().c_lflag, before.c_lflag);
        c.giveUp(port);
        const termios after = m_line.Settings();
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(::cfgetospeed(&after), speed_t(B9600));
        // The control characters are an array, which EXPECT_EQ would compare by address, so they
        // are compared element by element.
        EXPECT_TRUE(
            std::equal(std::begin(after.c_cc), std::end(after.c_cc), std::begin(before.c_cc)));
        EXPECT_FALSE(IsExclusive(m_line.Subsidiary()));
    }
}

TEST(CloseEventOfAnotherUser, SaysOnceWhyItCannotBeOpened)
{
    const std::string name = "/glyphora-link-test-" + std::to_string(::getpid()) + "-foreign";
    // A semaphore nobody may open stands for one that another user created.
    sem_t* hForeign = ::sem_open(name.c_str(), O_CREAT | O_EXCL, 0, 0);
    // The creator gets a working handle in spite of mode 0; the mode counts only for later opens.
    ASSERT_NE(hForeign, SEM_FAILED);
    std::string problem;
    // Starts as true, so only an event that was really constructed and refused can turn it to
    // false.
    bool bValid = true;
    const bool bRan = RunWithoutCapabilities({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH},
                                             [&]
                                             {
                                                 CCloseEvent event(name);
                                                 bValid = event.IsValid();
                                                 problem = event.Problem();
                                                 event.Post(); // does nothing
                                             });
    ::sem_close(hForeign);
    ::sem_unlink(name.c_str());
    // The skip comes after the semaphore is closed and unlinked, so that it does not stay in the
    // system when the test is skipped.
    if (!bRan)
    {
        GTEST_SKIP() << "cannot drop CAP_DAC_OVERRIDE, which opens any semaphore";
    }
    EXPECT_FALSE(bValid);
    EXPECT_NE(problem.find(name), std::string::npos) << problem;
    EXPECT_NE(problem.find("Permission denied"), std::string::npos) << problem;

    CTestCloseEvent own;
    EXPECT_TRUE(own.Event().IsValid());
    // A usable event reports no problem, so an empty text can be told from a refusal.
    EXPECT_EQ(own.Event().Problem(), "");
}

// Anyone may put a file where the semaphore lives (the folder is open to
// all): an empty one made every program that posted the event die of
// SIGBUS, and one of another user can be emptied by its owner at any time.
struct CForeignSemaphoreFile
{
    // Ends the semaphore's name, which keeps the cases apart, so it may hold only characters that
    // are valid in a file name.
    const char* name;
    bool bEmpty;
    bool bOtherOwner;
};

class CloseEventOverAFile : public testing::TestWithParam<CForeignSemaphoreFile>
{
};

TEST_P(CloseEventOverAFile, IsRefusedAndPostingDoesNothing)
{
    const CForeignSemaphoreFile& kind = GetParam();
    // Checked before anything is created, so a skipped case leaves no file behind.
    if (kind.bOtherOwner && ::geteuid() != 0)
    {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    const std::string name = "/glyphora-link-test-" + std::to_string(::getpid()) + "-" + kind.name;
    // On Linux the C library keeps the semaphore "/name" in the file /dev/shm/sem.name, so the
    // leading slash is dropped before the name is put in.
    const std::string file = "/dev/shm/sem." + name.substr(1);
    if (kind.bEmpty)
    {
        // O_EXCL makes the test fail on a file that is already there instead of working on
        // something it did not create.
        const int hFile = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        ASSERT_GE(hFile, 0) << file;
        ::close(hFile);
    }
    else
    {
        // A properly initialised semaphore, so the owner set below is the only thing wrong with
        // it.
        sem_t* hOther = ::sem_open(name.c_str(), O_CREAT | O_EXCL, 0666, 0);
        ASSERT_NE(hOther, SEM_FAILED);
        ::sem_close(hOther);
    }
    if (kind.bOtherOwner)
    {
        // Any user other than the one running the test would do. The file is changed after its
        // creation, as only root can give files away.
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0) << file;
    }
    std::string problem;
    bool bValid = true;
    {
        // The event lives in a block of its own, so its destructor also runs on the refused file
        // before that is unlinked.
        CCloseEvent event(name);
        bValid = event.IsValid();
        problem = event.Problem();
        // Has to do nothing. Touching a mapping of an empty file raises SIGBUS, which would end
        // the whole test program and not just fail this case.
        event.Post();
    }
    ::unlink(file.c_str());
    EXPECT_FALSE(bValid);
    EXPECT_NE(problem.find(name), std::string::npos) << problem;
}

// The fourth combination, neither empty nor of another user, is left out because it is an ordinary
// semaphore that the event should accept.
INSTANTIATE_TEST_SUITE_P(Files, CloseEventOverAFile,
                         testing::Values(CForeignSemaphoreFile{"Empty", true, false},
                                         CForeignSemaphoreFile{"EmptyOfAnotherUser", true, true},
                                         CForeignSemaphoreFile{"OfAnotherUser", false, true}),
                         CaseName());
} // namespace

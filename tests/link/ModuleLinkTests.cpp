#include "link/CComPort.h"
#include "link/CModuleLink.h"
#include "sim/CVirtualModule.h"
#include "tests/link/CPtyLine.h"
#include "tests/link/LinkTiming.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModuleTestSupport.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace link_timing;
using Bytes = std::vector<std::uint8_t>;
using module_test::Faults;
using Command = std::function<bool(CModuleLink&)>;

constexpr const char* kMissingDevice = "/dev/glyphora-no-such-tty";

OledPageImage Pattern()
{
    OledPageImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
    {
        image[i] = std::uint8_t(i * 37 + 11);
    }
    return image;
}

// Rows are shown by their names in the test log.
template <typename Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* pOut)
{
    *pOut << c.name;
}

// A virtual module with a port open on it, and the link on that port, both
// at the tests' speed-up unless the test asks for the module's pace.
class ModuleLinkTest : public ::testing::Test
{
protected:
    explicit ModuleLinkTest(CLineTiming timing = CLineTiming::FromEnvironment())
        : m_timing(timing), m_module(timing)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_module.Start());
        m_pPort = std::make_unique<CComPort>(m_module.DevicePath(), nullptr, m_timing);
        m_pLink = std::make_unique<CModuleLink>(*m_pPort);
        ASSERT_TRUE(m_pPort->Open());
    }

    // Everything the module received, once at least count bytes are in.
    Bytes ReceivedAtLeast(std::size_t count)
    {
        EXPECT_TRUE(m_module.WaitForReceived(count, kBusyMachineSlack));
        return m_module.Received();
    }

    CLineTiming m_timing;
    CVirtualModule m_module;
    std::unique_ptr<CComPort> m_pPort;
    std::unique_ptr<CModuleLink> m_pLink;
};

struct FrameCase
{
    const char* name;
    Command command;
    Bytes frame;
    std::chrono::milliseconds wait; // before the reply is read
};

// The waits themselves, at the module's pace.
class FrameTest : public ModuleLinkTest, public ::testing::WithParamInterface<FrameCase>
{
protected:
    FrameTest() : ModuleLinkTest(kModulePace) {}
};

TEST_P(FrameTest, PutsExactlyItsFrameOnTheLineAndTakesTheReply)
{
    const FrameCase& c = GetParam();
    bool bAnswered = false;
    const auto elapsed = TimeOf([&] { bAnswered = c.command(*m_pLink); });
    EXPECT_TRUE(bAnswered);
    EXPECT_EQ(ReceivedAtLeast(c.frame.size()), c.frame);
    EXPECT_EQ(m_module.CommandCount(), 1u);
    // Even a prompt answer costs the whole wait, after the frame's line time.
    EXPECT_GE(elapsed, c.wait + LineTime(c.frame.size()));
    EXPECT_LT(elapsed, c.wait + LineTime(c.frame.size()) + kBusyMachineSlack);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FrameTest,
    ::testing::Values(
        FrameCase{"probe", [](CModuleLink& link) { return link.Probe(); }, {0xEE}, 100ms},
        FrameCase{"erase page 0",
                  [](CModuleLink& link) { return link.ErasePage(0); },
                  {0x08, 0x00, 0x00},
                  1000ms},
        FrameCase{"erase page 511",
                  [](CModuleLink& link) { return link.ErasePage(511); },
                  {0x08, 0x01, 0xFF},
                  1000ms},
        FrameCase{"display page 256",
                  [](CModuleLink& link) { return link.DisplayPage(256); },
                  {0x06, 0x01, 0x00},
                  100ms},
        FrameCase{"display page 7",
                  [](CModuleLink& link) { return link.DisplayPage(7); },
                  {0x06, 0x00, 0x07},
                  100ms},
        FrameCase{
            "clear screen", [](CModuleLink& link) { return link.ClearScreen(); }, {0xFC}, 100ms}),
    CaseName());

// A whole page at the module's pace: the line time of every byte.
class WholePageTest : public ModuleLinkTest
{
protected:
    WholePageTest() : ModuleLinkTest(kModulePace) {}
};

TEST_F(WholePageTest, WritePageSendsItsHeaderThenEveryImageByteByItself)
{
    const OledPageImage image = Pattern();
    Bytes expected = {0x05, 0x01, 0x2C}; // page 300
    expected.insert(expected.end(), image.begin(), image.end());

    std::vector<std::uint32_t> progress;
    std::vector<std::size_t> onTheLine; // bytes the module had at each report
    bool bAnswered = false;
    const auto elapsed = TimeOf(
        [&]
        {
            bAnswered =
                m_pLink->WritePage(300, image,
                                   [&](std::uint32_t bytesSent)
                                   {
                                       progress.push_back(bytesSent);
                                       onTheLine.push_back(ReceivedAtLeast(bytesSent).size());
                                   });
        });

    EXPECT_TRUE(bAnswered);
    EXPECT_EQ(ReceivedAtLeast(expected.size()), expected);
    EXPECT_EQ(m_module.Page(300), image);
    std::vector<std::uint32_t> oneByOne(CModuleLink::kWritePageBytes);
    std::iota(oneByOne.begin(), oneByOne.end(), 1u);
    EXPECT_EQ(progress, oneByOne);
    // When a byte is reported, exactly the bytes before it have gone: each
    // went by a write of its own that ended when it had left.
    EXPECT_EQ(onTheLine, std::vector<std::size_t>(oneByOne.begin(), oneByOne.end()));
    EXPECT_GE(elapsed, LineTime(expected.size()) + 1000ms);
    EXPECT_LT(elapsed, LineTime(expected.size()) + 1000ms + 3 * kBusyMachineSlack);
}

struct ReplyCase
{
    const char* name;
    Command command;
    CModuleFaults faults;
    bool bExpected;
    std::chrono::milliseconds minimum; // the sleeps of the attempts it takes
};

// The attempts against replies that come late, at the module's pace.
class ReplyTest : public ModuleLinkTest, public ::testing::WithParamInterface<ReplyCase>
{
protected:
    ReplyTest() : ModuleLinkTest(kModulePace) {}
};

TEST_P(ReplyTest, EveryAttemptTakesOneByte)
{
    const ReplyCase& c = GetParam();
    m_module.SetFaults(c.faults);
    bool bAnswered = !c.bExpected;
    const auto elapsed = TimeOf([&] { bAnswered = c.command(*m_pLink); });
    EXPECT_EQ(bAnswered, c.bExpected);
    EXPECT_GE(elapsed, c.minimum);
    EXPECT_LT(elapsed, c.minimum + kBusyMachineSlack);
    EXPECT_EQ(m_module.CommandCount(), 1u) << "a frame is never sent twice";
}

const Command kDisplay = [](CModuleLink& link) { return link.DisplayPage(5); };
const Command kProbe = [](CModuleLink& link) { return link.Probe(); };

INSTANTIATE_TEST_SUITE_P(
    Attempts, ReplyTest,
    ::testing::Values(
        ReplyCase{"prompt acknowledgement", kDisplay, {}, true, 100ms},
        ReplyCase{"two stray bytes then the acknowledgement", kDisplay,
                  Faults([](CModuleFaults& f) { f.strayBytesBefore = 2; }), true, 300ms},
        ReplyCase{"three stray bytes then the acknowledgement", kDisplay,
                  Faults([](CModuleFaults& f) { f.strayBytesBefore = 3; }), false, 300ms},
        // Halfway between the end of the first read (100 ms + 25 ms of frame +
        // 20 ms) and the second wait's end, so that a busy machine's late
        // wake-up cannot move it to another attempt.
        ReplyCase{"acknowledgement later than one wait", kDisplay,
                  Faults([](CModuleFaults& f) { f.replyDelayMs = 195; }), true, 200ms},
        ReplyCase{"the probe byte instead", kDisplay,
                  Faults([](CModuleFaults& f) { f.wrongReply = 0xEE; }), false, 300ms},
        ReplyCase{"no answer", kDisplay, Faults([](CModuleFaults& f) { f.bSilent = true; }), false,
                  300ms},
        ReplyCase{"probe echoed", kProbe, {}, true, 100ms},
        ReplyCase{"probe acknowledged instead of echoed", kProbe,
                  Faults([](CModuleFaults& f) { f.wrongReply = 0x5E; }), false, 300ms},
        ReplyCase{"probe unanswered", kProbe, Faults([](CModuleFaults& f) { f.bSilent = true; }),
                  false, 300ms}),
    CaseName());

TEST_F(ModuleLinkTest, AReplyThatCameTooLateIsNotCreditedToTheNextCommand)
{
    // The acknowledgement behind three stray bytes is still waiting when the
    // command gives up.
    m_module.SetFaults(Faults([](CModuleFaults& f) { f.strayBytesBefore = 3; }));
    EXPECT_FALSE(m_pLink->ClearScreen());
    m_module.SetFaults(Faults([](CModuleFaults& f) { f.bSilent = true; }));
    EXPECT_FALSE(m_pLink->ClearScreen()) << "the stale acknowledgement answered the next command";
    m_module.SetFaults({});
    EXPECT_TRUE(m_pLink->ClearScreen());
    EXPECT_EQ(ReceivedAtLeast(3), (Bytes{0xFC, 0xFC, 0xFC}));
}

struct ConnectCase
{
    const char* name;
    bool bModuleDevice; // the port names the module's device, or a missing one
    CModuleFaults faults;
    bool bOpenBefore;
    ConnectOutcome outcome;
    std::chrono::milliseconds minimum; // at the module's pace
    bool bHeldByAnotherPort = false;
    std::string reason = ""; // why the port did not open
};

class ConnectTest : public ::testing::TestWithParam<ConnectCase>
{
};

TEST_P(ConnectTest, ConnectModuleOpensAndProbes)
{
    const ConnectCase& c = GetParam();
    const CLineTiming timing = CLineTiming::FromEnvironment();
    CVirtualModule module(timing);
    module.SetFaults(c.faults);
    ASSERT_TRUE(module.Start());
    CComPort holder(module.DevicePath());
    if (c.bHeldByAnotherPort)
    {
        ASSERT_TRUE(holder.Open());
    }
    CComPort port(c.bModuleDevice ? module.DevicePath() : kMissingDevice, nullptr, timing);
    CModuleLink link(port);
    if (c.bOpenBefore)
    {
        ASSERT_TRUE(port.Open());
    }
    ConnectOutcome outcome{};
    std::string reason;
    const auto elapsed = TimeOf([&] { outcome = link.ConnectModule(&reason); });
    EXPECT_EQ(outcome, c.outcome);
    if (c.outcome == ConnectOutcome::PortOpenFailed)
    {
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_EQ(port.IsOpen(), c.outcome != ConnectOutcome::PortOpenFailed);
    EXPECT_GE(elapsed, timing.Scaled(c.minimum));
    EXPECT_LT(elapsed, timing.Scaled(c.minimum) + kBusyMachineSlack);
    const Bytes probe = c.outcome == ConnectOutcome::PortOpenFailed ? Bytes{} : Bytes{0xEE};
    module.WaitForReceived(probe.size() + 1, 100ms);
    EXPECT_EQ(module.Received(), probe);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConnectTest,
    ::testing::Values(ConnectCase{"no device",
                                  false,
                                  {},
                                  false,
                                  ConnectOutcome::PortOpenFailed,
                                  20ms,
                                  false,
                                  "No such file or directory"},
                      // Its probe would land in the middle of the other port's frames.
                      ConnectCase{"a device another port holds",
                                  true,
                                  {},
                                  false,
                                  ConnectOutcome::PortOpenFailed,
                                  20ms,
                                  true,
                                  CComPort::kInUseReason},
                      ConnectCase{"a device without a module", true,
                                  Faults([](CModuleFaults& f) { f.bSilent = true; }), false,
                                  ConnectOutcome::ModuleNotFound, 320ms},
                      ConnectCase{"a device that acknowledges the probe", true,
                                  Faults([](CModuleFaults& f) { f.wrongReply = 0x5E; }), false,
                                  ConnectOutcome::ModuleNotFound, 320ms},
                      ConnectCase{
                          "the module", true, {}, false, ConnectOutcome::ModuleConnected, 120ms},
                      // An open port is closed first, which takes its 200 ms.
                      ConnectCase{"the module on a port already open",
                                  true,
                                  {},
                                  true,
                                  ConnectOutcome::ModuleConnected,
                                  320ms}),
    CaseName());

struct ClosedPortCase
{
    const char* name;
    Command command;
    std::chrono::milliseconds waits; // three attempts, at the module's pace
};

class ClosedPortTest : public ::testing::TestWithParam<ClosedPortCase>
{
};

TEST_P(ClosedPortTest, SendsNothingAndFailsAfterItsThreeWaits)
{
    const ClosedPortCase& c = GetParam();
    const CLineTiming timing = CLineTiming::FromEnvironment();
    CVirtualModule module(timing);
    ASSERT_TRUE(module.Start());
    CComPort port(module.DevicePath(), nullptr, timing);
    CModuleLink link(port);
    bool bAnswered = true;
    const auto elapsed = TimeOf([&] { bAnswered = c.command(link); });
    EXPECT_FALSE(bAnswered);
    EXPECT_GE(elapsed, timing.Scaled(c.waits));
    EXPECT_LT(elapsed, timing.Scaled(c.waits) + kBusyMachineSlack);
    EXPECT_FALSE(module.WaitForReceived(1, 100ms));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ClosedPortTest,
    ::testing::Values(
        ClosedPortCase{"probe", [](CModuleLink& link) { return link.Probe(); }, 300ms},
        ClosedPortCase{"display", [](CModuleLink& link) { return link.DisplayPage(1); }, 300ms},
        ClosedPortCase{"clear", [](CModuleLink& link) { return link.ClearScreen(); }, 300ms},
        ClosedPortCase{"erase", [](CModuleLink& link) { return link.ErasePage(1); }, 3000ms},
        ClosedPortCase{"write page", [](CModuleLink& link) { return link.WritePage(1, Pattern()); },
                       3000ms}),
    CaseName());

TEST_F(ModuleLinkTest, UnplugInTheMiddleOfABurnFailsItAndEverythingAfter)
{
    constexpr std::uint32_t kBytesBeforeUnplug = 100;
    m_module.SetFaults(Faults([&](CModuleFaults& f) { f.hangUpAfterBytes = kBytesBeforeUnplug; }));
    bool bAnswered = true;
    const auto burning = TimeOf([&] { bAnswered = m_pLink->WritePage(0, Pattern()); });
    EXPECT_FALSE(bAnswered);
    EXPECT_TRUE(m_module.HasHungUp());
    EXPECT_TRUE(m_pPort->IsLineLost());
    EXPECT_EQ(m_module.Received().size(), kBytesBeforeUnplug);
    // The bytes up to the unplug; neither the rest of the page's line time
    // nor the reply waits are spent on a line that is gone.
    EXPECT_LT(burning, m_timing.Scaled(LineTime(kBytesBeforeUnplug)) + kBusyMachineSlack);

    const struct
    {
        const char* name;
        Command command;
        std::chrono::milliseconds waits;
    } later[] = {
        {"probe", [](CModuleLink& link) { return link.Probe(); }, 300ms},
        {"display", [](CModuleLink& link) { return link.DisplayPage(0); }, 300ms},
        {"clear", [](CModuleLink& link) { return link.ClearScreen(); }, 300ms},
    };
    for (const auto& c : later)
    {
        SCOPED_TRACE(c.name);
        bool bLater = true;
        const auto elapsed = TimeOf([&] { bLater = c.command(*m_pLink); });
        EXPECT_FALSE(bLater);
        // Less than three of the shortest reply waits there are.
        EXPECT_LT(elapsed, std::min<Clock::duration>(c.waits, 3 * CLineTiming::kShortestReplyWait));
    }
    EXPECT_EQ(m_pLink->ConnectModule(), ConnectOutcome::PortOpenFailed) << "the device is gone";
    EXPECT_FALSE(m_pPort->IsOpen());
}
// The review's case: erase 0 30 against a module that hangs up after ten
// bytes took 89 s, three seconds of reply waits for every page after the loss.
TEST_F(ModuleLinkTest, PagesAfterTheLineIsLostFailAtOnce)
{
    constexpr std::int32_t kGoodPages = 3; // 9 bytes of erase frames
    m_module.SetFaults(Faults([](CModuleFaults& f) { f.hangUpAfterBytes = 3 * kGoodPages + 1; }));
    std::vector<bool> erased;
    const auto elapsed = TimeOf(
        [&]
        {
            for (std::int32_t page = 0; page <= 30; ++page)
            {
                erased.push_back(m_pLink->ErasePage(page));
            }
        });
    ASSERT_EQ(erased.size(), 31u);
    EXPECT_TRUE(erased[0] && erased[1] && erased[2]);
    EXPECT_EQ(std::count(erased.begin() + kGoodPages, erased.end(), true), 0);
    EXPECT_TRUE(m_pPort->IsLineLost());
    // The good pages' waits, one more for the page in which the line went,
    // and nothing for the 27 after.
    EXPECT_GE(elapsed, m_timing.Scaled(kGoodPages * 1000ms));
    EXPECT_LT(elapsed,
              m_timing.Scaled((kGoodPages + 1) * (1000ms + LineTime(3))) + 2 * kBusyMachineSlack);
}

// The review's case: a module that acknowledged the erase a second time,
// late, during the 8.6 s of the write frame, and never answered the write.
TEST(ModuleLinkReply, AReplyThatCameDuringThePagesFrameIsNotItsReply)
{
    link_test::CPtyLine line;
    ASSERT_FALSE(line.Device().empty());
    CComPort port(line.Device());
    ASSERT_TRUE(port.Open());
    CModuleLink link(port);
    Bytes received;
    std::thread module(
        [&]
        {
            received = line.Receive(100, 5s);
            line.Send({0x5E});
            const Bytes rest = line.Receive(CModuleLink::kWritePageBytes - 100, 15s);
            received.insert(received.end(), rest.begin(), rest.end());
        });
    const bool bAnswered = link.WritePage(4, Pattern());
    module.join();
    EXPECT_FALSE(bAnswered);
    EXPECT_EQ(received.size(), CModuleLink::kWritePageBytes);
}
} // namespace

#include "link/CComPort.h"
#include "link/CModuleLink.h"
#include "sim/CVirtualModule.h"
#include "tests/link/LinkTiming.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModuleTestSupport.h"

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

// A virtual module with a port open on it, and the link on that port.
class ModuleLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module.Start());
        m_pPort = std::make_unique<CComPort>(m_module.DevicePath());
        m_pLink = std::make_unique<CModuleLink>(*m_pPort);
        ASSERT_TRUE(m_pPort->Open());
    }

    // Everything the module received, once at least count bytes are in.
    Bytes ReceivedAtLeast(std::size_t count)
    {
        EXPECT_TRUE(m_module.WaitForReceived(count, kBusyMachineSlack));
        return m_module.Received();
    }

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

class FrameTest : public ModuleLinkTest, public ::testing::WithParamInterface<FrameCase>
{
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

TEST_F(ModuleLinkTest, WritePageSendsItsHeaderThenEveryImageByteByItself)
{
    const OledPageImage image = Pattern();
    Bytes expected = {0x05, 0x01, 0x2C}; // page 300
    expected.insert(expected.end(), image.begin(), image.end());

    std::vector<std::uint32_t> progress;
    std::vector<std::size_t> onTheLine; // bytes the module had at each report
    std::uint32_t idleCalls = 0;
    m_pLink->SetIdleHandler([&] { ++idleCalls; });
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
    EXPECT_GE(idleCalls, CModuleLink::kWritePageBytes);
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

class ReplyTest : public ModuleLinkTest, public ::testing::WithParamInterface<ReplyCase>
{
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
        ReplyCase{"acknowledgement later than one wait", kDisplay,
                  Faults([](CModuleFaults& f) { f.replyDelayMs = 150; }), true, 200ms},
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
    std::chrono::milliseconds minimum;
};

class ConnectTest : public ::testing::TestWithParam<ConnectCase>
{
};

TEST_P(ConnectTest, ConnectModuleOpensAndProbes)
{
    const ConnectCase& c = GetParam();
    CVirtualModule module;
    module.SetFaults(c.faults);
    ASSERT_TRUE(module.Start());
    CComPort port(c.bModuleDevice ? module.DevicePath() : kMissingDevice);
    CModuleLink link(port);
    if (c.bOpenBefore)
    {
        ASSERT_TRUE(port.Open());
    }
    ConnectOutcome outcome{};
    const auto elapsed = TimeOf([&] { outcome = link.ConnectModule(); });
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(port.IsOpen(), c.outcome != ConnectOutcome::PortOpenFailed);
    EXPECT_GE(elapsed, c.minimum);
    EXPECT_LT(elapsed, c.minimum + kBusyMachineSlack);
    const Bytes probe = c.outcome == ConnectOutcome::PortOpenFailed ? Bytes{} : Bytes{0xEE};
    module.WaitForReceived(probe.size() + 1, 100ms);
    EXPECT_EQ(module.Received(), probe);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConnectTest,
    ::testing::Values(
        ConnectCase{"no device", false, {}, false, ConnectOutcome::PortOpenFailed, 20ms},
        ConnectCase{"a device without a module", true,
                    Faults([](CModuleFaults& f) { f.bSilent = true; }), false,
                    ConnectOutcome::ModuleNotFound, 320ms},
        ConnectCase{"a device that acknowledges the probe", true,
                    Faults([](CModuleFaults& f) { f.wrongReply = 0x5E; }), false,
                    ConnectOutcome::ModuleNotFound, 320ms},
        ConnectCase{"the module", true, {}, false, ConnectOutcome::ModuleConnected, 120ms},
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
    std::chrono::milliseconds waits; // three attempts
};

class ClosedPortTest : public ::testing::TestWithParam<ClosedPortCase>
{
};

TEST_P(ClosedPortTest, SendsNothingAndFailsAfterItsThreeWaits)
{
    const ClosedPortCase& c = GetParam();
    CVirtualModule module;
    ASSERT_TRUE(module.Start());
    CComPort port(module.DevicePath());
    CModuleLink link(port);
    bool bAnswered = true;
    const auto elapsed = TimeOf([&] { bAnswered = c.command(link); });
    EXPECT_FALSE(bAnswered);
    EXPECT_GE(elapsed, c.waits);
    EXPECT_LT(elapsed, c.waits + kBusyMachineSlack);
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

TEST_F(ModuleLinkTest, IdleHandlerRunsDuringTheSleepsWithoutLengtheningThem)
{
    std::uint32_t idleCalls = 0;
    // A handler this slow would add about 900 ms to the erase's 1000 ms
    // wait if the wait were counted in slices between its calls.
    m_pLink->SetIdleHandler(
        [&]
        {
            ++idleCalls;
            std::this_thread::sleep_for(14ms);
        });
    bool bAnswered = false;
    const auto elapsed = TimeOf([&] { bAnswered = m_pLink->ErasePage(3); });
    EXPECT_TRUE(bAnswered);
    EXPECT_GE(idleCalls, 20u);
    EXPECT_GE(elapsed, 1000ms + LineTime(3));
    EXPECT_LT(elapsed, 1500ms);
}

TEST_F(ModuleLinkTest, UnplugInTheMiddleOfABurnFailsItAndEverythingAfter)
{
    constexpr std::uint32_t kBytesBeforeUnplug = 100;
    m_module.SetFaults(Faults([&](CModuleFaults& f) { f.hangUpAfterBytes = kBytesBeforeUnplug; }));
    bool bAnswered = true;
    const auto burning = TimeOf([&] { bAnswered = m_pLink->WritePage(0, Pattern()); });
    EXPECT_FALSE(bAnswered);
    EXPECT_TRUE(m_module.HasHungUp());
    EXPECT_EQ(m_module.Received().size(), kBytesBeforeUnplug);
    // The bytes up to the unplug, then the three reply waits; the rest of
    // the page must not cost its line time on a dead port.
    EXPECT_GE(burning, 3000ms);
    EXPECT_LT(burning, LineTime(kBytesBeforeUnplug) + 3000ms + kBusyMachineSlack);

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
        EXPECT_LT(elapsed, c.waits + kBusyMachineSlack);
    }
    EXPECT_EQ(m_pLink->ConnectModule(), ConnectOutcome::PortOpenFailed) << "the device is gone";
    EXPECT_FALSE(m_pPort->IsOpen());
}
} // namespace

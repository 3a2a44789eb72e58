#include "tests/cli/CModuleCliTest.h"
#include "tests/cli/UsageErrorCheck.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CPortHolder.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModuleTestSupport.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace
{
using module_test::Bytes;
using module_test::Faults;

struct CCommandCase
{
    const char* name;
    CModuleFaults faults{};
    std::vector<std::string> args;
    int exitCode = 0;
    std::string out;
    std::string err{};
    Bytes received; // the probe of the connect included
};

TEST_F(DeviceCommandTest, SendsTheFramesAndPrintsTheStatusTexts)
{
    const CCommandCase cases[] = {
        {.name = "probe",
         .args = {"probe"},
         .exitCode = 0,
         .out = "OLED Module found.\n",
         .received = {0xEE}},
        {.name = "display 256",
         .args = {"display", "256"},
         .exitCode = 0,
         .out = "Display page Done.\n",
         .received = {0xEE, 0x06, 0x01, 0x00}},
        {.name = "display 511",
         .args = {"display", "511"},
         .exitCode = 0,
         .out = "Display page Done.\n",
         .received = {0xEE, 0x06, 0x01, 0xFF}},
        {.name = "clear",
         .args = {"clear"},
         .exitCode = 0,
         .out = "Clear Screen Done.\n",
         .received = {0xEE, 0xFC}},
        {.name = "erase 511 alone",
         .args = {"erase", "511", "511"},
         .exitCode = 0,
         .out = "Erase page 511 Done.\n",
         .received = {0xEE, 0x08, 0x01, 0xFF}},
        {.name = "erase 7 to 8",
         .args = {"erase", "7", "8"},
         .exitCode = 0,
         .out = "Erase page 7 Done.\nErase page 8 Done.\n",
         .received = {0xEE, 0x08, 0x00, 0x07, 0x08, 0x00, 0x08}},
        {.name = "display unanswered",
         .faults = Faults([](CModuleFaults& f) { f.silentForCommands = {0x06}; }),
         .args = {"display", "3"},
         .exitCode = 1,
         .out = "Display page Failed.\n",
         .received = {0xEE, 0x06, 0x00, 0x03}},
        {.name = "clear unanswered",
         .faults = Faults([](CModuleFaults& f) { f.silentForCommands = {0xFC}; }),
         .args = {"clear"},
         .exitCode = 1,
         .out = "Clear Screen Failed.\n",
         .received = {0xEE, 0xFC}},
        // The run ends after the first page without a reply.
        {.name = "module stops answering halfway through an erase",
         .faults = Faults([](CModuleFaults& f) { f.silentAfterCommands = 2; }),
         .args = {"erase", "4", "6"},
         .exitCode = 1,
         .out = "Erase page 4 Done.\nErase page 5 failed.\nErase stopped after page 5.\n"
                "Page 5 got no reply; the run stopped after it. Complete: 4; not erased: 5-6.\n",
         .received = {0xEE, 0x08, 0x00, 0x04, 0x08, 0x00, 0x05}},
        {.name = "silent module",
         .faults = Faults([](CModuleFaults& f) { f.bSilent = true; }),
         .args = {"display", "1"},
         .exitCode = 1,
         .out = "",
         .err = "Open Com port success. But can not find OLED Module.\n",
         .received = {0xEE}},
    };
    for (const CCommandCase& c : cases)
    {
        const CProgramRun run = RunCli(c.faults, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(m_module->Received(), c.received) << c.name;
    }
}

TEST_F(DeviceCommandTest, ChangesWhatTheModuleKeeps)
{
    RunCli({}, {"display", "300"});
    EXPECT_EQ(m_module->ShownPage(), 300);
    const CProgramRun run = RunCli({}, {"clear"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(m_module->ShownPage(), std::nullopt);
}

TEST_F(DeviceCommandTest, WrongUsageSendsNothing)
{
    const std::string picture = kDataDir + "/sample-128x64.bmp";
    const std::vector<std::vector<std::string>> cases = {
        {"display", "512"},
        {"display", "-1"},
        {"display", "abc"},
        {"display", ""},
        {"display", "7x"},
        {"display", "4294967303"}, // 7 once it wraps to 32 bits
        {"display"},
        {"display", "1", "2"},
        {"erase", "10", "5"},
        {"erase", "0", "512"},
        {"erase", "-1", "5"},
        {"erase", "3"},
        {"burn", "512", picture},
        {"burn", "1"},
        {"clear", "now"},
        {"probe", "--speed", "9600"},
    };
    for (const std::vector<std::string>& args : cases)
    {
        const CProgramRun run = RunCli({}, args);
        std::string name;
        for (const std::string& arg : args)
        {
            name += arg + " ";
        }
        EXPECT_EQ(run.exitCode, 2) << name;
        EXPECT_TRUE(run.out.empty()) << name;
        EXPECT_TRUE(IsShortUsageError(run.err)) << name;
        EXPECT_TRUE(m_module->Received().empty()) << name;
    }
    // A --port without its device.
    const CProgramRun run = RunProgram(kCli, {"clear", "--port"});
    EXPECT_EQ(run.exitCode, 2);
}

TEST_F(DeviceCommandTest, RefusedPictureIsReportedBeforeConnecting)
{
    // burn takes its picture through the import: a file that no reader
    // takes, or that cannot be read, is named with the reason on one line.
    const std::string notAPicture = kDataDir + "/sample-128x64.bin";
    const std::string missing = kDataDir + "/no-such-picture.bmp";
    const std::pair<std::string, std::string> cases[] = {
        {notAPicture, "glyphora-cli: " + notAPicture + ": "},
        {missing, "glyphora-cli: " + missing + ": No such file or directory\n"},
    };
    for (const auto& [picture, err] : cases)
    {
        const CProgramRun run = RunCli({}, {"burn", "3", picture});
        EXPECT_EQ(run.exitCode, 1) << picture;
        EXPECT_EQ(run.out, "") << picture;
        EXPECT_TRUE(run.err.starts_with(err)) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(m_module->Received().empty()) << picture;
    }
}

TEST_F(DeviceCommandTest, StatusTextsThatCannotBeWrittenMeanFailure)
{
    // A full disk, and an output closed from the start.
    for (const char* redirection : {"> /dev/full", ">&-"})
    {
        SCOPED_TRACE(redirection);
        const CProgramRun run = RunCliRedirected("probe", redirection);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.starts_with("glyphora-cli: cannot write standard output")) << run.err;
        EXPECT_EQ(m_module->Received(), Bytes{0xEE}) << "the status text is not sent to the module";
    }
}

TEST(DeviceCommandWithoutModule, NoDeviceMeansOpenFailed)
{
    const CProgramRun run = RunProgram(kCli, {"probe", "--port", "/dev/glyphora-no-such-device"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Open Com port failed.\n"
                       "/dev/glyphora-no-such-device: No such file or directory\n");
}

// A root process used to open a device that another burn held, and its probe
// landed in the middle of that page.
TEST_F(DeviceCommandTest, ADeviceThatAnotherCommandHoldsIsInUse)
{
    const std::string device = StartModule({});
    CPortHolder holder(device);
    ASSERT_TRUE(holder.Holds());
    const CProgramRun run = RunProgram(kCli, {"probe", "--port", device});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Open Com port failed.\n" + device + ": in use by another program\n");
    EXPECT_TRUE(m_module->Received().empty()) << "nothing was sent";
}

// A burn takes about 10.6 s of line time, so there are only two of them.
TEST_F(DeviceCommandTest, BurnErasesThenWritesThePackedPicture)
{
    const Bytes packed = ReadBytes(kDataDir + "/sample-128x64.bin");
    ASSERT_EQ(packed.size(), 1024u);
    const CProgramRun run = RunCli({}, {"burn", "300", kDataDir + "/sample-128x64.bmp"}, true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "Erase page Done.\nThe page is under writing. Please wait...\nWrite page Done.\n");
    Bytes expected{0xEE, 0x08, 0x01, 0x2C, 0x05, 0x01, 0x2C};
    expected.insert(expected.end(), packed.begin(), packed.end());
    EXPECT_EQ(m_module->Received(), expected);
    const OledPageImage stored = m_module->Page(300);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), packed.begin()));
    // Standard error was a terminal: the bar ran from 0 to 1027 bytes and was
    // taken off the line at the end.
    EXPECT_NE(run.err.find("] 0/1027 bytes"), std::string::npos);
    EXPECT_NE(run.err.find("1027/1027 bytes"), std::string::npos);
    EXPECT_TRUE(run.err.ends_with("\r\033[K")) << run.err;
    // The module map records what the module acknowledged.
    const CPageMap map = Map();
    const CPageRecord& record = map.Page(300);
    EXPECT_EQ(record.state, PageState::Written);
    EXPECT_TRUE(std::equal(record.image.begin(), record.image.end(), packed.begin()));
    EXPECT_EQ(record.source, (CPageSource{"sample-128x64.bmp", std::nullopt, std::nullopt}));
    EXPECT_EQ(Map().KnownCount(), 1);
}

TEST_F(DeviceCommandTest, BurnWritesEvenWhenTheEraseIsNotAnswered)
{
    const CProgramRun run = RunCli(Faults([](CModuleFaults& f) { f.silentForCommands = {0x08}; }),
                                   {"burn", "0", kDataDir + "/sample-128x64.bmp"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              "Erase page Failed.\nThe page is under writing. Please wait...\nWrite page Done.\n");
    EXPECT_EQ(run.err, ""); // no bar when standard error is no terminal
    const Bytes received = m_module->Received();
    ASSERT_EQ(received.size(), 1u + 3u + 1027u);
    EXPECT_EQ(Bytes(received.begin(), received.begin() + 7),
              (Bytes{0xEE, 0x08, 0x00, 0x00, 0x05, 0x00, 0x00}));
}

TEST_F(DeviceCommandTest, BurnFailsWhenTheModuleIsUnpluggedMidway)
{
    // The probe, the erase frame, then 10 bytes of the write frame.
    const CProgramRun run = RunCli(Faults([](CModuleFaults& f) { f.hangUpAfterBytes = 14; }),
                                   {"burn", "2", kDataDir + "/sample-128x64.bmp"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              "Erase page Done.\nThe page is under writing. Please wait...\nWrite page Failed.\n");
    EXPECT_EQ(m_module->Received().size(), 14u);
    EXPECT_TRUE(m_module->HasHungUp());
}

// Whether the terminal at path is in exclusive mode; a device that cannot be
// opened counts as held.
bool IsHeldExclusively(const std::string& path)
{
    const int hDevice = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (hDevice < 0)
    {
        return true;
    }
    int exclusive = 1;
    const bool bAsked = ::ioctl(hDevice, TIOCGEXCL, &exclusive) == 0;
    ::close(hDevice);
    return !bAsked || exclusive != 0;
}

struct CStopCase
{
    const char* name;
    friend void PrintTo(const CStopCase& test, std::ostream* pStream) { *pStream << test.name; }
    std::vector<int> signalNumbers; // sent one after the other
    bool bPageFinished;             // the burn's write frame went out whole first
};

class StopSignalTest : public DeviceCommandTest, public ::testing::WithParamInterface<CStopCase>
{
};

constexpr const char* kFinishingNotice = "Stopping once the page in progress is complete";

// A first Ctrl+C, kill or hang-up lets the page in progress finish, so that
// the module is not left waiting for the rest of a frame, and says so; a
// second one, Ctrl+\ or a closed output pipe ends the program at once. Either
// way the program ends by the signal and the pseudo-terminal, which outlives
// the program, is free for the next one.
TEST_P(StopSignalTest, InTheMiddleOfABurnLeavesTheDeviceFree)
{
    const CStopCase& c = GetParam();
    // A program ended in the middle of its page is checked to have stopped
    // far from the page's end, on a line slow enough for that to show.
    std::optional<CScopedEnvironment> slowLine;
    if (!c.bPageFinished)
    {
        slowLine.emplace(CLineTiming::kSpeedUpVariable, "2");
    }
    m_module.emplace();
    ASSERT_TRUE(m_module->Start());
    CChildProcess cli;
    ASSERT_TRUE(cli.Start(
        kCli, {"burn", "4", kDataDir + "/sample-128x64.bmp", "--port", m_module->DevicePath()}));
    // The probe, the erase frame and the first bytes of the page.
    ASSERT_TRUE(m_module->WaitForReceived(1 + 3 + 10, std::chrono::seconds(30)));
    ASSERT_TRUE(IsHeldExclusively(m_module->DevicePath())) << "the port is not exclusive";
    for (const int signalNumber : c.signalNumbers)
    {
        cli.Signal(signalNumber);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const CProgramRun run = cli.Finish(std::chrono::seconds(30));
    EXPECT_EQ(run.exitCode, 128 + c.signalNumbers.back())
        << "the signal no longer ends the program";
    EXPECT_FALSE(IsHeldExclusively(m_module->DevicePath()));
    const std::size_t wholeBurn = 1 + 3 + 1027;
    if (c.bPageFinished)
    {
        EXPECT_EQ(m_module->Received().size(), wholeBurn);
        EXPECT_EQ(
            run.out,
            "Erase page Done.\nThe page is under writing. Please wait...\nWrite page Done.\n");
        EXPECT_NE(run.err.find(kFinishingNotice), std::string::npos) << run.err;
    }
    else
    {
        // Stopped where it was: far from the end of the page's 4.3 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_LT(m_module->Received().size(), wholeBurn - 500);
    }
}

const CStopCase kStopCases[] = {
    {.name = "CtrlC", .signalNumbers = {SIGINT}, .bPageFinished = true},
    {.name = "Kill", .signalNumbers = {SIGTERM}, .bPageFinished = true},
    {.name = "HangUp", .signalNumbers = {SIGHUP}, .bPageFinished = true},
    {.name = "CtrlCTwice", .signalNumbers = {SIGINT, SIGINT}, .bPageFinished = false},
    {.name = "CtrlCThenKill", .signalNumbers = {SIGINT, SIGTERM}, .bPageFinished = false},
    {.name = "OutputPipeClosed", .signalNumbers = {SIGPIPE}, .bPageFinished = false},
};

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::ValuesIn(kStopCases), CaseName());

// Ctrl+C during an erase of a range: the page in progress is finished, the
// next is not begun, and the last status says where it stopped.
TEST_F(DeviceCommandTest, CtrlCStopsAnEraseAfterThePageInProgress)
{
    m_module.emplace();
    ASSERT_TRUE(m_module->Start());
    CChildProcess cli;
    ASSERT_TRUE(cli.Start(kCli, {"erase", "100", "511", "--port", m_module->DevicePath()}));
    ASSERT_TRUE(m_module->WaitForReceived(1 + 2 * 3, std::chrono::seconds(30)));
    cli.Signal(SIGINT);
    const CProgramRun run = cli.Finish(std::chrono::seconds(30));
    EXPECT_EQ(run.exitCode, 128 + SIGINT);
    EXPECT_NE(run.err.find(kFinishingNotice), std::string::npos) << run.err;
    const std::size_t erased = (m_module->Received().size() - 1) / 3;
    ASSERT_GE(erased, 2u);
    std::string expected;
    for (std::size_t i = 0; i < erased; ++i)
    {
        expected += "Erase page " + std::to_string(100 + i) + " Done.\n";
    }
    expected += "Erase stopped after page " + std::to_string(100 + erased - 1) + ".\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_FALSE(IsHeldExclusively(m_module->DevicePath()));
}

TEST_F(DeviceCommandTest, EraseShowsPagesDoneOnATerminal)
{
    const CProgramRun run = RunCli({}, {"erase", "20", "21"}, true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Erase page 20 Done.\nErase page 21 Done.\n");
    EXPECT_NE(run.err.find("] 0/2 pages"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1/2 pages"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("2/2 pages"), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("\r\033[K")) << run.err;
}

} // namespace

#include "tests/support/CChildProcess.h"
#include "tests/support/ModuleTestSupport.h"
#include "tests/support/TestFiles.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
using namespace module_test;

const std::string kModuleSim = GLYPHORA_MODULE_SIM;

// glyphora-module-sim running, with the device it printed.
class CRunningSim
{
public:
    explicit CRunningSim(const std::vector<std::string>& args)
    {
        if (m_child.Start(kModuleSim, args))
        {
            m_device = m_child.ReadOutputLine(kAnswerBound).value_or("");
        }
    }
    const std::string& Device() const { return m_device; }
    CProgramRun Stop()
    {
        m_child.Signal(SIGTERM);
        return m_child.Finish(kAnswerBound);
    }
    CProgramRun WaitForEnd() { return m_child.Finish(kAnswerBound); }

private:
    CChildProcess m_child;
    std::string m_device;
};

TEST(ModuleSimProgram, PrintsItsDeviceAndServesUntilStopped)
{
    for (int signalNumber : {SIGTERM, SIGINT})
    {
        CChildProcess child;
        ASSERT_TRUE(child.Start(kModuleSim, {}));
        const std::optional<std::string> device = child.ReadOutputLine(kAnswerBound);
        ASSERT_TRUE(device);
        EXPECT_TRUE(device->starts_with("/dev/pts/")) << *device;
        {
            CRawLine line(*device);
            ASSERT_TRUE(line.IsOpen());
            EXPECT_EQ(line.AnswerTo({0x08, 0x01, 0xFF}), Bytes{0x5E});
        }
        child.Signal(signalNumber);
        const CProgramRun run = child.Finish(kAnswerBound);
        EXPECT_EQ(run.exitCode, 0) << signalNumber;
        EXPECT_EQ(run.out, *device + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(ModuleSimProgram, MisbehavesAsItsOptionsSay)
{
    struct Case
    {
        std::vector<std::string> args;
        std::vector<Bytes> frames;
        std::vector<Bytes> answers;
    };
    const Case cases[] = {
        {{}, {{0xEE}, {0xFC}}, {{0xEE}, {0x5E}}},
        {{"--silent"}, {{0xEE}}, {{}}},
        {{"--wrong-reply", "5F"}, {{0xFC}}, {{0x5F}}},
        {{"--wrong-reply", "0x42"}, {{0xEE}}, {{0x42}}},
        {{"--stray", "2"}, {{0xFC}}, {{0xA5, 0xA5, 0x5E}}},
        {{"--delay", "100"}, {{0xFC}}, {{0x5E}}},
        {{"--silent-after", "1"}, {{0xEE}, {0xFC}}, {{0xEE}, {}}},
        {{"--silent-for", "08", "--silent-for", "fc"},
         {{0x08, 0x00, 0x01}, {0xFC}, {0x06, 0x00, 0x01}},
         {{}, {}, {0x5E}}},
    };
    for (const Case& c : cases)
    {
        CRunningSim sim(c.args);
        ASSERT_FALSE(sim.Device().empty()) << c.args.front();
        CRawLine line(sim.Device());
        ASSERT_TRUE(line.IsOpen());
        for (std::size_t i = 0; i < c.frames.size(); ++i)
        {
            line.Send(c.frames[i]);
            EXPECT_EQ(line.ReadUpTo(c.answers[i].size(), kAnswerBound), c.answers[i]) << i;
            EXPECT_EQ(line.ReadUpTo(1, 200ms), Bytes{}) << i;
        }
        EXPECT_EQ(sim.Stop().exitCode, 0);
    }
}

TEST(ModuleSimProgram, EndsWhenItHangsUp)
{
    CRunningSim sim({"--hang-up-after", "2"});
    ASSERT_FALSE(sim.Device().empty());
    CRawLine line(sim.Device());
    ASSERT_TRUE(line.IsOpen());
    line.Send({0x06, 0x00, 0x01});
    const CProgramRun run = sim.WaitForEnd();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(CRawLine(sim.Device()).IsOpen());
}

TEST(ModuleSimProgram, KeepsItsPagesAndWritesItsScreen)
{
    const CTempFolder folder;
    const std::string store = (folder / "pages.bin").string();
    const std::string screen = (folder / "screen.bmp").string();
    OledPageImage image{};
    image[133] = 0x04; // pixel (5, 10)
    {
        CRunningSim sim({"--store", store});
        CRawLine line(sim.Device());
        ASSERT_TRUE(line.IsOpen());
        EXPECT_EQ(line.AnswerTo(WriteFrame(0x00, 0x09, image)), Bytes{0x5E});
        EXPECT_EQ(sim.Stop().exitCode, 0);
    }
    {
        CRunningSim sim({"--store", store, "--screen", screen});
        CRawLine line(sim.Device());
        ASSERT_TRUE(line.IsOpen());
        EXPECT_EQ(line.AnswerTo({0x06, 0x00, 0x09}), Bytes{0x5E});
        EXPECT_EQ(sim.Stop().exitCode, 0);
    }
    const Bytes bmp = ReadBytes(screen);
    ASSERT_EQ(bmp.size(), 24630u);
    // Bottom-up rows of 384 bytes after 54 header bytes.
    const std::size_t lit = 54 + std::size_t(63 - 10) * 384 + 3 * 5;
    EXPECT_EQ(Bytes(bmp.begin() + std::ptrdiff_t(lit), bmp.begin() + std::ptrdiff_t(lit + 3)),
              (Bytes{255, 255, 255}));
    EXPECT_EQ(bmp[lit + 3], 0);
}

TEST(ModuleSimProgram, WrongUsageExitsTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--stray", "x"},
        {"--stray"},
        {"--wrong-reply", "100"},
        {"--delay", "-5"},
        {"--silent-after", "1.5"},
        {"--silent-for", "zz"},
        {"extra"},
    };
    for (const std::vector<std::string>& args : cases)
    {
        const CProgramRun run = RunProgram(kModuleSim, args);
        EXPECT_EQ(run.exitCode, 2) << args.front();
        EXPECT_EQ(run.out, "") << args.front();
        EXPECT_NE(run.err.find("Usage:"), std::string::npos) << args.front();
    }
    const CProgramRun help = RunProgram(kModuleSim, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--hang-up-after N"), std::string::npos);
}

TEST(ModuleSimProgram, DeviceThatCannotBePrintedEndsTheStart)
{
    const CProgramRun run =
        RunProgram("/bin/sh", {"-c", "exec \"$0\" > /dev/full", kModuleSim}, false, kAnswerBound);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "glyphora-module-sim: cannot write standard output: No space left on device\n");
}

TEST(ModuleSimProgram, RefusesAStoreItCannotRead)
{
    const CTempFolder folder;
    const std::filesystem::path store = folder / "pages.bin";
    std::ofstream(store) << "not 512 pages";
    const CProgramRun run = RunProgram(kModuleSim, {"--store", store.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
}

} // namespace

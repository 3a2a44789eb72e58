/*
 * Runs the simulator as a child process and uses it as a host would: it reads the device from the
 * first output line, opens it, exchanges frames and ends the program with a signal. Options, exit
 * codes, error texts and the files the program writes are checked from outside. Files that the
 * program completes at its end are read only after Stop has returned. Helpers such as AnswerTo
 * send a probe behind the frame, which then shows up in the logs of received bytes and frames.
 */
#include "tests/support/CChildProcess.h"
#include "tests/support/ModuleTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace
{
using namespace module_test;

const std::string kModuleSim = GLYPHORA_MODULE_SIM;

// glyphora-module-sim running, with the device it printed.
class CRunningSim
{
public:
    // Returns once the device line has been read, so the device can be opened at once. A failed
    // start or a missing line leaves the device empty; a constructor cannot use ASSERT, so the
    // tests check Device() or whether the line opens.
    explicit CRunningSim(const std::vector<std::string>& args,
                         const std::string& program = kModuleSim)
    {
        if (m_child.Start(program, args))
        {
            m_device = m_child.ReadOutputLine(kAnswerBound).value_or("");
        }
    }
    const std::string& Device() const { return m_device; }
    // Finish comes after the signal, because without one the program would serve on until the
    // bound ran out.
    CProgramRun Stop()
    {
        m_child.Signal(SIGTERM);
        return m_child.Finish(kAnswerBound);
    }
    // For a program that ends by itself; no signal is sent, so a program that keeps running is not
    // mistaken for one that ended.
    CProgramRun WaitForEnd() { return m_child.Finish(kAnswerBound); }

private:
    CChildProcess m_child;
    std::string m_device;
};

TEST(ModuleSimProgram, PrintsItsDeviceAndServesUntilStopped)
{
    // By default each of these signals kills a process, so exit code 0 shows that the program
    // catches it and ends in good order.
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
    {
        CChildProcess child;
        ASSERT_TRUE(child.Start(kModuleSim, {}));
        const std::optional<std::string> device = child.ReadOutputLine(kAnswerBound);
        ASSERT_TRUE(device);
        EXPECT_TRUE(device->starts_with("/dev/pts/")) << *device;
        {
            // The inner block closes the line before the signal is sent. The frame erases page
            // 0x01FF = 511, the last one.
            CRawLine line(*device);
            ASSERT_TRUE(line.IsOpen());
            EXPECT_EQ(line.AnswerTo({0x08, 0x01, 0xFF}), Bytes{0x5E});
        }
        child.Signal(signalNumber);
        const CProgramRun run = child.Finish(kAnswerBound);
        EXPECT_EQ(run.exitCode, 0) << signalNumber;
        // The output includes the line already read, so this also shows that nothing else was
        // printed.
        EXPECT_EQ(run.out, *device + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(ModuleSimProgram, LogsTheBytesItReceivedWhileItRuns)
{
    const CTempFolder folder;
    const std::filesystem::path log = folder / "received.bin";
    WriteBytes(log, Bytes{0x01, 0x02}); // from an earlier run
    // The program starts the log afresh: the two old bytes appear in none of the expected contents
    // below.
    CRunningSim sim({"--received", log.string()});
    CRawLine line(sim.Device());
    ASSERT_TRUE(line.IsOpen());
    const Bytes display = {0x06, 0x01, 0x00};
    EXPECT_EQ(line.AnswerTo(display), Bytes{0x5E}); // the probe behind it answers too
    // AnswerTo returns only the frame's own reply, but the module received four bytes, the probe
    // 0xEE last.
    const Bytes expected = Concat({display, {0xEE}});
    // While the module still runs: the log follows within a tenth of a second.
    const auto deadline = Clock::now() + kAnswerBound;
    while (ReadBytes(log) != expected && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(ReadBytes(log), expected);
    // Send adds no probe, so the log grows by this one byte only.
    line.Send({0xFC});
    EXPECT_EQ(line.ReadUpTo(1, kAnswerBound), Bytes{0x5E});
    EXPECT_EQ(sim.Stop().exitCode, 0);
    // No polling is needed here: once the program has ended, the log is complete.
    EXPECT_EQ(ReadBytes(log), Concat({expected, {0xFC}}));
}

TEST(ModuleSimProgram, MisbehavesAsItsOptionsSay)
{
    // The answer at an index belongs to the frame at the same index; an empty one stands for
    // silence.
    struct Case
    {
        std::vector<std::string> args;
        std::vector<Bytes> frames;
        std::vector<Bytes> answers;
    };
    // A wrong reply takes the place of the probe's answer too, and stray bytes come before the
    // true reply. The probe counts for --silent-after, so with 1 it is answered and the clear is
    // not. --silent-for may be repeated, takes either letter case and leaves other commands
    // answered.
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
            // Where silence is expected, the read above asks for no bytes and proves nothing; this
            // one does. After an answer it shows that no further byte follows.
            EXPECT_EQ(line.ReadUpTo(1, 200ms), Bytes{}) << i;
        }
        EXPECT_EQ(sim.Stop().exitCode, 0);
    }
}

// --speed-up divides the module's times, a reply's delay among them; without
// it the program takes the speed-up from the environment, as the host's
// programs do.
TEST(ModuleSimProgram, RunsTheLineFasterWhenAsked)
{
    // Both rows come to 4000 ms / 100 = 40 ms. In the first the environment says 1, so the option
    // has to win over it.
    const struct
    {
        const char* name;
        std::vector<std::string> args;
        const char* environment;
    } cases[] = {
        {"by its option", {"--speed-up", "100", "--delay", "4000"}, "1"},
        {"by the environment", {"--delay", "4000"}, "100"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the program starts, since a child gets its environment at the start and sees
        // no later change.
        const CScopedEnvironment speedUp(CLineTiming::kSpeedUpVariable, c.environment);
        CRunningSim sim(c.args);
        CRawLine line(sim.Device());
        ASSERT_TRUE(line.IsOpen());
        // The clock starts before the frame goes out, so the measured time can't be shorter than
        // the delay. The upper bound leaves room for a slow machine and still rules out an
        // undivided delay.
        const auto sent = Clock::now();
        line.Send({0xFC});
        EXPECT_EQ(line.ReadUpTo(1, kAnswerBound), Bytes{0x5E});
        EXPECT_GE(Clock::now() - sent, 40ms);
        EXPECT_LT(Clock::now() - sent, 3s) << "the module's 4 s, not a hundredth of them";
        EXPECT_EQ(sim.Stop().exitCode, 0);
    }
}

TEST(ModuleSimProgram, EndsWhenItHangsUp)
{
    // The single three-byte frame below is enough to reach the limit of 2.
    CRunningSim sim({"--hang-up-after", "2"});
    ASSERT_FALSE(sim.Device().empty());
    CRawLine line(sim.Device());
    ASSERT_TRUE(line.IsOpen());
    line.Send({0x06, 0x00, 0x01});
    const CProgramRun run = sim.WaitForEnd();
    EXPECT_EQ(run.exitCode, 0);
    // With the program gone its pseudo-terminal is gone too, so the same path no longer opens.
    EXPECT_FALSE(CRawLine(sim.Device()).IsOpen());
}

TEST(ModuleSimProgram, KeepsItsPagesAndWritesItsScreen)
{
    const CTempFolder folder;
    const std::string store = (folder / "pages.bin").string();
    const std::string screen = (folder / "screen.bmp").string();
    OledPageImage image{};
    // A byte holds eight pixels of one column, lowest bit on top, in bands of 128 bytes: 133 = 1 *
    // 128 + 5 is band 1, column 5, and bit 2 gives row 8 + 2 = 10.
    image[133] = 0x04; // pixel (5, 10)
    {
        // This run only stores page 9. The next one is a new process, so it can show the picture
        // only if it reads it back from the file.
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
    // 64 rows of 128 pixels at 3 bytes each, and the header: 64 * 384 + 54 = 24630.
    ASSERT_EQ(bmp.size(), 24630u);
    // Bottom-up rows of 384 bytes after 54 header bytes.
    const std::size_t lit = 54 + std::size_t(63 - 10) * 384 + 3 * 5;
    // Row 10 from the top has 53 rows stored before it, so the pixel starts at 54 + 53 * 384 + 15
    // = 20421.
    EXPECT_EQ(Bytes(bmp.begin() + std::ptrdiff_t(lit), bmp.begin() + std::ptrdiff_t(lit + 3)),
              (Bytes{255, 255, 255}));
    // The neighbour to the right stays dark, so exactly the one column was lit on this side.
    EXPECT_EQ(bmp[lit + 3], 0);
}

// Wrong usage (exit 2, the usage text after the line) names the option at
// fault; a failed start (exit 1) says what failed.
TEST(ModuleSimProgram, LogsEveryFrameWithItsTime)
{
    const CTempFolder folder;
    const std::filesystem::path log = folder / "frames.log";
    {
        CRunningSim sim({"--frame-log", log.string()});
        CRawLine line(sim.Device());
        ASSERT_TRUE(line.IsOpen());
        EXPECT_EQ(line.AnswerTo({0x06, 0x01, 0x00}), Bytes{0x5E});
        EXPECT_EQ(line.AnswerTo({0xFC}), Bytes{0x5E});
        EXPECT_EQ(sim.Stop().exitCode, 0);
    }
    std::ifstream in(log);
    // Read word by word, since each frame gives three words; a missing or extra word shows in the
    // count below.
    const std::vector<std::string> words = {std::istream_iterator<std::string>(in), {}};
    // Time, command, page for the display, the probe behind it, the clear
    // and its probe.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"06", "256"}, {"EE", "-1"}, {"FC", "-1"}, {"EE", "-1"}};
    ASSERT_EQ(words.size(), 3 * expected.size());
    double previous = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const double time = std::stod(words[3 * i]);
        // Times may be equal but must not go back; their values are not checked.
        EXPECT_GE(time, previous) << i;
        previous = time;
        EXPECT_EQ(words[3 * i + 1], expected[i].first) << i;
        EXPECT_EQ(words[3 * i + 2], expected[i].second) << i;
    }
}

TEST(ModuleSimProgram, RefusalsSayWhatIsWrong)
{
    const CTempFolder folder;
    const std::filesystem::path store = folder / "pages.bin";
    // The text is 13 bytes long, the size the refusal has to name beside 512 * 1024 = 524288.
    std::ofstream(store) << "not 512 pages";
    const std::filesystem::path fifo = folder / "fifo";
    // Opening a FIFO for writing normally blocks until a reader comes, so the program has to
    // refuse it without waiting for one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = (folder / "missing" / "pages.bin").string();
    struct Case
    {
        std::vector<std::string> args;
        int exitCode;
        std::string error;
    };
    // Several values lie just past a limit: 1025 after 1024 bytes, 0 and 1001 around 1 to 1000,
    // and 100, which in hexadecimal is 256 and one more than a byte holds.
    const Case cases[] = {
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--stray", "x"}, 2, "--stray takes a whole number, not x"},
        {{"--stray"}, 2, "--stray needs a value"},
        {{"--stray", "1025"}, 2, "--stray takes at most 1024 bytes, not 1025"},
        {{"--wrong-reply", "100"},
         2,
         "--wrong-reply takes a byte in hexadecimal (00 to FF), not 100"},
        {{"--delay", "-5"}, 2, "--delay takes a whole number, not -5"},
        {{"--speed-up", "0"}, 2, "--speed-up takes a whole number from 1 to 1000, not 0"},
        {{"--speed-up", "1001"}, 2, "--speed-up takes a whole number from 1 to 1000, not 1001"},
        {{"--silent-after", "1.5"}, 2, "--silent-after takes a whole number, not 1.5"},
        {{"--silent-for", "zz"}, 2, "--silent-for takes a byte in hexadecimal (00 to FF), not zz"},
        {{"--silent", "extra"}, 2, "unexpected argument extra"},
        {{"--store", store.string()},
         1,
         "could not start: the store " + store.string() +
             " is not a store of 512 pages (13 bytes, not 524288)"},
        {{"--store", missing},
         1,
         "could not start: cannot open the store " + missing + ": No such file or directory"},
        {{"--screen", fifo.string()},
         1,
         "could not start: the screen file " + fifo.string() + " is not a regular file"},
        {{"--store", "/dev/zero"}, 1, "could not start: the store /dev/zero is not a regular file"},
        {{"--frame-log", missing},
         1,
         "could not start: cannot write " + missing + ": No such file or directory"},
        {{"--frame-log"}, 2, "--frame-log needs a value"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        const CProgramRun run = RunProgram(kModuleSim, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, "");
        const std::string line = "glyphora-module-sim: " + c.error + "\n";
        // Only the start is compared, because the usage text may follow; the next check demands it
        // for exit code 2 and forbids it for 1.
        EXPECT_EQ(run.err.substr(0, line.size()), line);
        EXPECT_EQ(run.err.find("Usage:") != std::string::npos, c.exitCode == 2);
    }
    // Help and version were asked for, so they go to standard output with exit code 0, unlike the
    // refusals.
    const CProgramRun help = RunProgram(kModuleSim, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--hang-up-after N"), std::string::npos);
    const CProgramRun version = RunProgram(kModuleSim, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "glyphora-module-sim " GLYPHORA_VERSION "\n");
}

TEST(ModuleSimProgram, DeviceThatCannotBePrintedEndsTheStart)
{
    // Every write to /dev/full fails for lack of space. The shell redirects the output and then
    // becomes the program through exec, so the exit code and the error text are the program's own;
    // $0 is the argument after the script.
    const CProgramRun run =
        RunProgram("/bin/sh", {"-c", "exec \"$0\" > /dev/full", kModuleSim}, false, kAnswerBound);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "glyphora-module-sim: cannot write standard output: No space left on device\n");
}

TEST(ModuleSimProgram, ASecondSimulatorOnTheSameStoreRefusesToStart)
{
    const CTempFolder folder;
    const std::string store = (folder / "pages.bin").string();
    // This one must stay alive during the second start, because the store counts as in use only
    // while its module runs.
    CRunningSim first({"--store", store});
    ASSERT_FALSE(first.Device().empty());
    const CProgramRun second = RunProgram(kModuleSim, {"--store", store});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, "glyphora-module-sim: could not start: the store " + store +
                              " is in use by another virtual module\n");
    CRawLine line(first.Device());
    ASSERT_TRUE(line.IsOpen());
    EXPECT_EQ(line.AnswerTo({0x08, 0x00, 0x01}), Bytes{0x5E}) << "the first one serves on";
    EXPECT_EQ(first.Stop().exitCode, 0);
}

// A store that refuses a write (here: past the file size limit, 100 KiB)
// must not be acknowledged, or the host reports "Write page Done." for a page
// the module does not have.
TEST(ModuleSimProgram, NeverAcknowledgesWhatItCouldNotStore)
{
    const CTempFolder folder;
    const std::filesystem::path store = folder / "pages.bin";
    std::ofstream(store).close();
    // The file gets its full size before the limit applies, so the program finds a valid store and
    // only its later writes can fail.
    std::filesystem::resize_file(store, 512 * 1024); // dark pages
    // The limit is set in the shell and survives exec. As exec keeps the process, the signal from
    // Stop reaches the simulator itself and not a shell around it.
    CRunningSim sim(
        {"-c", "ulimit -f 200 && exec \"$0\" \"$@\"", kModuleSim, "--store", store.string()},
        "/bin/sh");
    ASSERT_FALSE(sim.Device().empty());
    CRawLine line(sim.Device());
    ASSERT_TRUE(line.IsOpen());
    const OledPageImage image = Pattern(9);
    // Page 2 ends at byte 3072, far below the limit of 102400; page 300 would start at 307200 and
    // page 511 at 523264.
    EXPECT_EQ(line.AnswerTo(WriteFrame(0x00, 0x02, image)), Bytes{0x5E}) << "page 2 fits";
    EXPECT_EQ(line.AnswerTo(WriteFrame(0x01, 0x2C, image), 0), Bytes{}) << "page 300 does not";
    EXPECT_EQ(line.AnswerTo({0x08, 0x01, 0xFF}, 0), Bytes{}) << "nor the erase of page 511";
    // Showing page 300 is still answered, so a failed write costs only its own reply and the
    // module serves on.
    EXPECT_EQ(line.AnswerTo({0x06, 0x01, 0x2C}), Bytes{0x5E});
    const CProgramRun run = sim.Stop();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "glyphora-module-sim: could not store page 300 in " + store.string() +
                           " (File too large); the write is not answered\n"
                           "glyphora-module-sim: could not store page 511 in " +
                           store.string() + " (File too large); the erase is not answered\n");
    const Bytes file = ReadBytes(store);
    // The refused writes neither cut nor grow the file, and page 2 is in its place at 2 * 1024.
    ASSERT_EQ(file.size(), 512u * 1024u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), file.begin() + 2 * 1024));
}

// Killed while it stores a page, the module leaves the store whole and
// nothing beside it (a rewrite of the whole store used to leave 512 KiB
// temporaries).
TEST(ModuleSimProgram, KilledWhileStoringLeavesOnlyTheStore)
{
    const CTempFolder folder;
    const std::filesystem::path store = folder / "pages.bin";
    // The later rounds start on the store that a killed run left, so they also show that it is
    // accepted and no longer counts as in use.
    for (int round = 0; round < 3; ++round)
    {
        CChildProcess child;
        ASSERT_TRUE(child.Start(kModuleSim, {"--store", store.string()}));
        const std::optional<std::string> device = child.ReadOutputLine(kAnswerBound);
        ASSERT_TRUE(device);
        CRawLine line(*device);
        ASSERT_TRUE(line.IsOpen());
        // Twenty pages at once keep the module storing when the first
        // answer comes, and the kill follows it.
        Bytes frames;
        // Together that is 20 * 1027 = 20540 bytes, sent without waiting for the replies in
        // between.
        for (std::uint8_t page = 0; page < 20; ++page)
        {
            frames = Concat({frames, WriteFrame(0x00, page, Pattern(page))});
        }
        line.Send(frames);
        EXPECT_EQ(line.ReadUpTo(1, kAnswerBound), Bytes{0x5E});
        child.Signal(SIGKILL);
        // SIGKILL can't be caught, so no cleanup code runs; Finish reports such an end as 128 plus
        // the signal number, here 137.
        EXPECT_EQ(child.Finish(kAnswerBound).exitCode, 128 + SIGKILL);
        EXPECT_EQ(folder.Names(), std::set<std::string>{"pages.bin"}) << "round " << round;
        EXPECT_EQ(std::filesystem::file_size(store), 512u * 1024u);
    }
}

} // namespace

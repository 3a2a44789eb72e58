/*
 * Drives a simulated display module through its serial device and checks what it answers, stores,
 * shows, logs and reports. Typically a test starts a module, opens DevicePath() as a raw line,
 * sends command frames and compares the bytes that come back. The path is empty until Start()
 * succeeds, so the line is opened after it. Where a test reads the module's state without reading
 * answers, WaitForReceived() is the point that both sides have reached. Handlers can run on
 * another thread than the test, so what they collect is kept under a mutex.
 */
#include "sim/CVirtualModule.h"
#include "tests/support/CPortHolder.h"
#include "tests/support/ModuleTestSupport.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WithoutCapabilities.h"

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace module_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Gives a test a running module with default settings. Tests that need faults or files set before
// the start make their own module instead.
class VirtualModuleTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the bodies can rely on a
    // started module and a path to open.
    void SetUp() override
    {
        ASSERT_TRUE(m_module.Start());
        ASSERT_FALSE(m_module.DevicePath().empty());
    }

    // GoogleTest builds a new fixture object for each test, so the log, the frame count and the
    // pages start afresh.
    CVirtualModule m_module;
};

// The cases share one module and one line, so a frame whose length was misjudged would also upset
// the answers to the cases after it.
TEST_F(VirtualModuleTest, AnswersEveryFrameAsTheFrameTableSays)
{
    struct Case
    {
        const char* name;
        Bytes frame;
        // Empty where the module has to keep silent: a refused page and an unknown command get no
        // error byte.
        Bytes answer;
    };
    // The page number comes high byte first: 0x01, 0x2C is 256 + 44 = 300. The highest page is
    // 0x01, 0xFF = 511, and 0x02, 0x00 = 512 is the first one refused.
    const Case cases[] = {
        {"probe", {0xEE}, {0xEE}},
        {"erase page 0", {0x08, 0x00, 0x00}, {0x5E}},
        {"erase page 511", {0x08, 0x01, 0xFF}, {0x5E}},
        {"display page 256", {0x06, 0x01, 0x00}, {0x5E}},
        {"clear", {0xFC}, {0x5E}},
        {"write page 300", WriteFrame(0x01, 0x2C, Pattern(3)), {0x5E}},
        // Image bytes that look like commands are still image bytes.
        {"write page 0 of probe bytes", WriteFrame(0x00, 0x00, Filled(0xEE)), {0x5E}},
        {"unknown command byte is skipped", {0x42, 0x00, 0x13}, {}},
        {"erase page 512 is refused", {0x08, 0x02, 0x00}, {}},
        {"display page 65535 is refused", {0x06, 0xFF, 0xFF}, {}},
        {"write page 512 is taken whole and refused", WriteFrame(0x02, 0x00, Filled(0xEE)), {}},
    };
    CRawLine line(m_module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    for (const Case& c : cases)
    {
        EXPECT_EQ(line.AnswerTo(c.frame, c.answer.size()), c.answer) << c.name;
    }
}

// Compares three records of the same traffic: the raw bytes, the list of frames, and the frames
// given to the handler.
TEST_F(VirtualModuleTest, RecordsEveryByteAndCountsFrames)
{
    CRawLine line(m_module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    // With 1027 bytes for the write, this is 1 + 3 + 1027 + 3 + 1 = 1035 bytes in four frames. The
    // display frame names page 512, which is out of range, yet it still has to be counted and
    // recorded.
    const Bytes sent = Concat({{0x42},
                               {0x08, 0x01, 0xFF},
                               WriteFrame(0x00, 0x07, Pattern(1)),
                               {0x06, 0x02, 0x00},
                               {0xFC}});
    std::vector<CReceivedFrame> told;
    std::mutex toldMutex;
    // Set before the first byte is sent, so that no frame can pass untold.
    m_module.SetFrameHandler(
        [&](const CReceivedFrame& frame)
        {
            std::lock_guard lock(toldMutex);
            told.push_back(frame);
        });
    // This time and the one taken after the wait enclose the traffic, so the recorded frame times
    // have to lie between them.
    const Clock::time_point before = Clock::now();
    line.Send(sent);
    ASSERT_TRUE(m_module.WaitForReceived(sent.size(), kAnswerBound));
    const Clock::time_point after = Clock::now();
    EXPECT_EQ(m_module.Received(), sent);
    EXPECT_EQ(m_module.CommandCount(), 4u); // the unknown byte begins no frame

    // The frames, each with the time its first byte came.
    const std::vector<CReceivedFrame> frames = m_module.ReceivedFrames();
    // The page is recorded as it was sent, even the refused 512; -1 marks a command that carries
    // no page.
    const std::vector<std::pair<std::uint8_t, std::int32_t>> expected = {
        {0x08, 511}, {0x05, 7}, {0x06, 512}, {0xFC, -1}};
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(frames[i].command, expected[i].first) << i;
        EXPECT_EQ(frames[i].page, expected[i].second) << i;
        // The first frame is held against the time before the send and a later one against the
        // frame before it. Equal times pass.
        EXPECT_GE(frames[i].time, i == 0 ? before : frames[i - 1].time) << i;
        EXPECT_LE(frames[i].time, after) << i;
    }
    {
        std::lock_guard lock(toldMutex);
        // There is no further wait here, so the handler has to have been told of the last frame by
        // the time WaitForReceived() lets the test go on.
        ASSERT_EQ(told.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            EXPECT_EQ(told[i].time, frames[i].time) << i;
        }
    }
    // The handler refers to told and toldMutex, which end with this test body while the fixture's
    // module lives on, so it is taken away first.
    m_module.SetFrameHandler({});
    m_module.ClearReceived();
    EXPECT_TRUE(m_module.Received().empty());
    EXPECT_TRUE(m_module.ReceivedFrames().empty());
}

// Empties the log repeatedly while another thread sends, then checks that the pieces joined
// together give the sent bytes in order, with none lost or doubled.
TEST_F(VirtualModuleTest, TakingTheReceivedBytesWhileTheyArriveLosesNone)
{
    CRawLine line(m_module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    Bytes sent;
    // Eight writes of 1027 bytes make 8216 bytes. Each has its own page number, so a lost or
    // swapped frame shows in the comparison.
    for (std::uint8_t seed = 0; seed < 8; ++seed)
    {
        sent = Concat({sent, WriteFrame(0x00, seed, Pattern(seed))});
    }
    // Sent a byte at a time, so that the module takes them one by one while
    // they are taken from it.
    std::thread sender(
        [&]
        {
            for (const std::uint8_t byte : sent)
            {
                line.Send({byte});
            }
        });
    Bytes taken;
    // Ends the loop if bytes go missing, so that the test fails on the comparison instead of
    // running forever.
    const auto deadline = Clock::now() + kAnswerBound;
    while (taken.size() < sent.size() && Clock::now() < deadline)
    {
        // A call hands over what has come since the one before, which may be nothing.
        taken = Concat({taken, m_module.TakeReceived()});
    }
    // Joined before the checks, because the thread still uses sent and line. An ASSERT placed
    // between the thread's start and this join would return early, and destroying a joinable
    // std::thread ends the program.
    sender.join();
    EXPECT_EQ(taken, sent);
    EXPECT_TRUE(m_module.TakeReceived().empty());
}

// Sends a sequence of frames, then looks at one stored page, the number of the shown page and the
// screen. Storing and showing are separate: a write alone leaves the screen dark.
TEST_F(VirtualModuleTest, KeepsPagesAndTheScreen)
{
    struct Case
    {
        const char* name;
        Bytes frames;
        int page;
        OledPageImage pageAfter;
        // Holds no value while no page is on display, which is so before the first display command
        // and again after a clear.
        std::optional<int> shownAfter;
        OledPageImage screenAfter;
    };
    const OledPageImage dark{};
    const OledPageImage a = Pattern(11);
    const OledPageImage b = Pattern(22);
    // The refused write names page 0x02, 0x07 = 519, and page 7 is looked at because 519 - 512 =
    // 7: a number cut to its low nine bits would land there. In the same way page 512 would become
    // page 0, but page 2 has to stay on the screen.
    const Case cases[] = {
        {"written page is stored", WriteFrame(0x00, 0x07, a), 7, a, std::nullopt, dark},
        {"neighbour untouched", WriteFrame(0x00, 0x07, a), 6, dark, std::nullopt, dark},
        {"page 511", WriteFrame(0x01, 0xFF, a), 511, a, std::nullopt, dark},
        {"rewritten page", Concat({WriteFrame(0x00, 0x07, a), WriteFrame(0x00, 0x07, b)}), 7, b,
         std::nullopt, dark},
        {"erased page is dark", Concat({WriteFrame(0x00, 0x07, a), {0x08, 0x00, 0x07}}), 7, dark,
         std::nullopt, dark},
        {"displayed page is on the screen", Concat({WriteFrame(0x01, 0x00, a), {0x06, 0x01, 0x00}}),
         256, a, 256, a},
        {"cleared screen is dark", Concat({WriteFrame(0x01, 0x00, a), {0x06, 0x01, 0x00}, {0xFC}}),
         256, a, std::nullopt, dark},
        {"refused page leaves the screen",
         Concat({WriteFrame(0x00, 0x02, a), {0x06, 0x00, 0x02}, {0x06, 0x02, 0x00}}), 2, a, 2, a},
        {"refused write stores nothing", WriteFrame(0x02, 0x07, a), 7, dark, std::nullopt, dark},
    };
    for (const Case& c : cases)
    {
        // A module of its own for each case, since the cases that expect a dark page would
        // otherwise find what an earlier case wrote.
        CVirtualModule module;
        ASSERT_TRUE(module.Start());
        CRawLine line(module.DevicePath());
        ASSERT_TRUE(line.IsOpen());
        line.Send(c.frames);
        // The answers are not read, so this wait alone orders the checks after the frames: the
        // last frame has to have taken effect once its last byte counts as received.
        ASSERT_TRUE(module.WaitForReceived(c.frames.size(), kAnswerBound)) << c.name;
        EXPECT_EQ(module.Page(c.page), c.pageAfter) << c.name;
        EXPECT_EQ(module.ShownPage(), c.shownAfter) << c.name;
        EXPECT_EQ(module.Screen(), c.screenAfter) << c.name;
    }
}

// The line goes out of scope at the end of each round. A pseudo-terminal's master side sees a
// hang-up when the last handle on the other side closes, and the module has to outlast that and
// serve the next opener.
TEST_F(VirtualModuleTest, ServesPortsThatOpenAndCloseOneAfterAnother)
{
    for (int round = 0; round < 3; ++round)
    {
        CRawLine line(m_module.DevicePath());
        ASSERT_TRUE(line.IsOpen());
        EXPECT_EQ(line.AnswerTo({0xFC}), Bytes{0x5E}) << "round " << round;
    }
}

// Checks after each frame both the answer and the quiet that follows it, so a fault that adds
// bytes is noticed as well as one that takes them away.
TEST(VirtualModuleFaults, MisbehavesAsAsked)
{
    struct Case
    {
        const char* name;
        CModuleFaults faults;
        std::vector<Bytes> frames;
        // Runs parallel to frames, with one answer for each frame at the same index; an empty one
        // means silence.
        std::vector<Bytes> answers;
    };
    const Bytes probe{0xEE};
    const Bytes erase{0x08, 0x00, 0x05};
    const Bytes write = WriteFrame(0x00, 0x05, Pattern(5));
    const Bytes clear{0xFC};
    // A wrong reply replaces the probe's 0xEE as well as the usual 0x5E, while stray bytes come
    // before the right answer and do not replace it. With silentAfterCommands = 2 the first two
    // commands are answered and the third is not.
    const Case cases[] = {
        {"silent", Faults([](CModuleFaults& f) { f.bSilent = true; }), {probe, clear}, {{}, {}}},
        {"wrong byte",
         Faults([](CModuleFaults& f) { f.wrongReply = 0x42; }),
         {probe, clear},
         {{0x42}, {0x42}}},
        {"two stray bytes",
         Faults([](CModuleFaults& f) { f.strayBytesBefore = 2; }),
         {clear},
         {{0xA5, 0xA5, 0x5E}}},
        {"silent after two",
         Faults([](CModuleFaults& f) { f.silentAfterCommands = 2; }),
         {probe, clear, clear},
         {{0xEE}, {0x5E}, {}}},
        {"answers the write, not the erase",
         Faults([](CModuleFaults& f) { f.silentForCommands = {0x08}; }),
         {erase, write},
         {{}, {0x5E}}},
    };
    for (const Case& c : cases)
    {
        CVirtualModule module;
        module.SetFaults(c.faults);
        ASSERT_TRUE(module.Start());
        CRawLine line(module.DevicePath());
        ASSERT_TRUE(line.IsOpen());
        // WaitForReceived() counts from the module's start and not from the last call, so the
        // lengths are added up: a probe and a clear wait for 1 and then for 2.
        std::size_t total = 0;
        for (std::size_t i = 0; i < c.frames.size(); ++i)
        {
            line.Send(c.frames[i]);
            total += c.frames[i].size();
            ASSERT_TRUE(module.WaitForReceived(total, kAnswerBound)) << c.name;
            EXPECT_EQ(line.ReadUpTo(c.answers[i].size(), kAnswerBound), c.answers[i])
                << c.name << ", frame " << i;
            // One byte more must not come within the pause. This catches an answer that is too
            // long and also one given where silence is expected.
            EXPECT_EQ(line.ReadUpTo(1, 100ms), Bytes{}) << c.name << ", frame " << i;
        }
    }
}

// The delay is a time of the module's pace: a module whose line runs faster
// answers as much sooner.
TEST(VirtualModuleFaults, LateReplyComesNoSoonerThanAsked)
{
    const struct
    {
        const char* name;
        CLineTiming timing;
        // The least real time that may pass before both answers are in.
        std::chrono::milliseconds delay;
    } cases[] = {
        {"at the module's pace", CLineTiming(), 300ms},
        {"ten times faster", CLineTiming::SpedUp(10).value(), 30ms},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVirtualModule module(c.timing);
        // The setting stays at 300 for both cases. At ten times the pace it comes to 300 / 10 = 30
        // ms of real time.
        module.SetFaults(Faults([](CModuleFaults& f) { f.replyDelayMs = 300; }));
        ASSERT_TRUE(module.Start());
        CRawLine line(module.DevicePath());
        ASSERT_TRUE(line.IsOpen());
        // Taken before the send, so the time measured cannot come out shorter than the delay the
        // module kept.
        const auto sent = Clock::now();
        line.Send({0xFC, 0xEE});
        EXPECT_EQ(line.ReadUpTo(2, kAnswerBound), (Bytes{0x5E, 0xEE}));
        const auto took = Clock::now() - sent;
        EXPECT_GE(took, c.delay);
        EXPECT_LT(took, 300ms + kAnswerBound);
    }
}

// The limit of five bytes falls inside the second frame: three bytes make the erase, and two of
// the display frame's three follow.
TEST(VirtualModuleFaults, HangsUpInTheMiddleOfAFrame)
{
    CVirtualModule module;
    module.SetFaults(Faults([](CModuleFaults& f) { f.hangUpAfterBytes = 5; }));
    ASSERT_TRUE(module.Start());
    // Kept in a copy for the last check, which tries to open the same path once the module has
    // hung up.
    const std::string device = module.DevicePath();
    CRawLine line(device);
    ASSERT_TRUE(line.IsOpen());
    line.Send({0x08, 0x00, 0x01, 0x06, 0x00, 0x01, 0xEE});
    ASSERT_TRUE(module.WaitForReceived(5, kAnswerBound));
    // The fifth byte may be counted a moment before the hang-up is carried out, so the state is
    // polled up to a deadline.
    const auto deadline = Clock::now() + kAnswerBound;
    while (!module.HasHungUp() && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(module.HasHungUp());
    // Seven bytes were sent, but the log has to end at exactly the fifth.
    EXPECT_EQ(module.Received(), (Bytes{0x08, 0x00, 0x01, 0x06, 0x00}));
    // Only POLLIN is asked for; poll reports POLLHUP and POLLERR whether or not they are
    // requested.
    pollfd handle{line.Handle(), POLLIN, 0};
    ASSERT_EQ(::poll(&handle, 1, 1000), 1);
    EXPECT_NE(handle.revents & (POLLHUP | POLLERR), 0);
    EXPECT_FALSE(CRawLine(device).IsOpen());
}

TEST(VirtualModuleFaults, HangsUpAtOnceWhenTheCountIsAlreadyReached)
{
    CVirtualModule module;
    ASSERT_TRUE(module.Start());
    CRawLine line(module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    EXPECT_EQ(line.AnswerTo({0xFC}), Bytes{0x5E});
    // One byte has already come, so the limit is reached the moment it is set. Nothing more is
    // sent, which means the module has to act on the new setting without waiting for another byte.
    module.SetFaults(Faults([](CModuleFaults& f) { f.hangUpAfterBytes = 1; }));
    const auto deadline = Clock::now() + kAnswerBound;
    while (!module.HasHungUp() && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(module.HasHungUp());
}

// Gives a test a folder but no module, because the store and screen files have to be named before
// Start().
class VirtualModuleFilesTest : public ::testing::Test
{
protected:
    // A fixture member outlives the locals of the test body, so the folder is still there while
    // their modules shut down.
    CTempFolder m_folder;
};

// The first module lives in an inner block so that it has let go of the store before the second
// one starts; two running modules cannot hold the same store.
TEST_F(VirtualModuleFilesTest, KeepsPagesBetweenRuns)
{
    const std::filesystem::path store = m_folder / "pages.bin";
    const OledPageImage a = Pattern(42);
    {
        CVirtualModule module;
        module.SetStoreFile(store);
        ASSERT_TRUE(module.Start());
        CRawLine line(module.DevicePath());
        ASSERT_TRUE(line.IsOpen());
        ASSERT_EQ(line.AnswerTo(WriteFrame(0x00, 0x03, a)), Bytes{0x5E});
        ASSERT_EQ(line.AnswerTo(WriteFrame(0x01, 0xFF, a)), Bytes{0x5E});
        ASSERT_EQ(line.AnswerTo({0x08, 0x01, 0xFF}), Bytes{0x5E});
        // Stored before the answer: the file is complete as soon as it came.
        const Bytes file = ReadBytes(store);
        // Page n begins at byte n * 1024: page 3 at 3072 and page 511 at 523264. The erased last
        // page is therefore zeros up to the end of the file.
        ASSERT_EQ(file.size(), 512u * 1024u);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), file.begin() + 3 * 1024));
        EXPECT_TRUE(std::all_of(file.begin() + 511 * 1024, file.end(),
                                [](std::uint8_t byte) { return byte == 0; }));
    }
    CVirtualModule again;
    again.SetStoreFile(store);
    // No line is opened for this module, so the pages have to be loaded by the time Start()
    // returns.
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(again.Page(3), a);
    EXPECT_EQ(again.Page(511), OledPageImage{});
    // Nothing but the store is left in the folder: no temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

TEST_F(VirtualModuleFilesTest, RefusesAStoreThatIsNotFiveHundredTwelvePages)
{
    const std::filesystem::path store = m_folder / "pages.bin";
    // 511 * 1024 + 5 = 523269 bytes, neither the full size nor a whole number of pages. The filler
    // is not zero, so padding or clearing the file would show.
    const Bytes shortStore(511 * 1024 + 5, 0x77);
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the module looks at it.
    std::ofstream(store, std::ios::binary)
        .write(reinterpret_cast<const char*>(shortStore.data()),
               std::streamsize(shortStore.size()));
    CVirtualModule module;
    module.SetStoreFile(store);
    std::string reason;
    EXPECT_FALSE(module.Start(&reason));
    EXPECT_EQ(reason, "the store " + store.string() +
                          " is not a store of 512 pages (523269 bytes, not 524288)");
    EXPECT_TRUE(module.DevicePath().empty());
    EXPECT_EQ(ReadBytes(store), shortStore); // left as it was
}

TEST_F(VirtualModuleFilesTest, WritesTheScreenAsABmpAfterEveryChange)
{
    // A 24-bit bottom-up 128 x 64 file: 54 header bytes, rows of 384 bytes,
    // the bottom row first; blue, green, red.
    const auto pixelAt = [](const Bytes& file, int x, int y)
    {
        // For pixel (5, 10) this gives 54 + 53 * 384 + 15 = 20421. A row of 128 * 3 = 384 bytes is
        // a multiple of four, so the format adds no padding.
        const std::size_t offset = 54 + std::size_t(63 - y) * 384 + std::size_t(3 * x);
        return Bytes(file.begin() + std::ptrdiff_t(offset),
                     file.begin() + std::ptrdiff_t(offset + 3));
    };
    const Bytes lit{255, 255, 255};
    const Bytes dark{0, 0, 0};
    const std::filesystem::path screen = m_folder / "screen.bmp";
    CVirtualModule module;
    module.SetScreenFile(screen);
    ASSERT_TRUE(module.Start());
    // The file has to exist, all dark, as soon as Start() returns and before any command. Its size
    // is 54 + 64 * 384 = 24630 bytes.
    Bytes file = ReadBytes(screen);
    ASSERT_EQ(file.size(), 24630u);
    EXPECT_EQ(pixelAt(file, 0, 0), dark);

    // Byte 133 bit 2 is pixel (5, 10); byte 0 bit 0 is (0, 0); byte 1023 bit 7 is (127, 63).
    OledPageImage image{};
    // The byte index is (y / 8) * 128 + x and the bit is y % 8. For (5, 10) that is 128 + 5 = 133
    // and bit 2, 0x04; for (127, 63) it is 7 * 128 + 127 = 1023 and bit 7, 0x80.
    image[0] = 0x01;
    image[133] = 0x04;
    image[1023] = 0x80;
    CRawLine line(module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    ASSERT_EQ(line.AnswerTo(WriteFrame(0x00, 0x04, image)), Bytes{0x5E});
    // The write only stores the page, and this command brings it to the screen. The file is read
    // right after the answer, so it has to be rewritten before the answer goes out.
    ASSERT_EQ(line.AnswerTo({0x06, 0x00, 0x04}), Bytes{0x5E});
    file = ReadBytes(screen);
    ASSERT_EQ(file.size(), 24630u);
    struct Case
    {
        int x, y;
        const Bytes& colour;
    };
    // The lit pixels together with close neighbours, so that a picture shifted by one column or
    // row, or turned upside down, fails.
    const Case shown[] = {{0, 0, lit},  {5, 10, lit},  {127, 63, lit}, {1, 0, dark},
                          {5, 9, dark}, {6, 10, dark}, {126, 63, dark}};
    for (const Case& c : shown)
    {
        EXPECT_EQ(pixelAt(file, c.x, c.y), c.colour) << c.x << ", " << c.y;
    }

    ASSERT_EQ(line.AnswerTo({0xFC}), Bytes{0x5E});
    file = ReadBytes(screen);
    ASSERT_EQ(file.size(), 24630u);
    EXPECT_TRUE(std::all_of(file.begin() + 54, file.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(VirtualModuleFilesTest, CallsTheScreenHandlerOnItsOwnThread)
{
    CVirtualModule module;
    std::mutex mutex;
    std::vector<std::optional<int>> shown;
    std::vector<std::thread::id> threads;
    // The handler calls back into the module, so ShownPage() has to be callable from there without
    // a deadlock.
    module.SetScreenChangedHandler(
        [&]
        {
            std::lock_guard lock(mutex);
            shown.push_back(module.ShownPage());
            threads.push_back(std::this_thread::get_id());
        });
    ASSERT_TRUE(module.Start());
    CRawLine line(module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    ASSERT_EQ(line.AnswerTo({0x06, 0x00, 0x09}), Bytes{0x5E});
    ASSERT_EQ(line.AnswerTo({0x08, 0x00, 0x09}), Bytes{0x5E}); // not a screen change
    ASSERT_EQ(line.AnswerTo({0xFC}), Bytes{0x5E});
    std::lock_guard lock(mutex);
    // Exactly two calls: none for the start and none for erasing page 9 while it was shown. No
    // wait comes before this check, so a handler call has to be finished when the command's answer
    // arrives.
    EXPECT_EQ(shown, (std::vector<std::optional<int>>{9, std::nullopt}));
    for (std::thread::id id : threads)
    {
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

// What a module told its message handler, for a test to wait on.
class CMessages
{
public:
    // Made before Start() by the tests, so messages from the start onwards are kept.
    explicit CMessages(CVirtualModule& module)
    {
        module.SetMessageHandler(
            [this](const std::string& message)
            {
                std::lock_guard lock(m_mutex);
                m_messages.push_back(message);
                m_changed.notify_all();
            });
    }

    // The first message that contains part, once one has come within the wait.
    std::optional<std::string> WaitFor(const std::string& part)
    {
        // The condition is tested before the first sleep, so a message that came before this call
        // counts too. If none comes within kAnswerBound, the result stays empty.
        std::unique_lock lock(m_mutex);
        std::optional<std::string> found;
        m_changed.wait_for(lock, kAnswerBound,
                           [&]
                           {
                               for (const std::string& message : m_messages)
                               {
                                   if (message.find(part) != std::string::npos)
                                   {
                                       found = message;
                                   }
                               }
                               return found.has_value();
                           });
        return found;
    }

private:
    // Held by the handler while it appends and by WaitFor() while it searches. The wait releases
    // it in between, otherwise no message could be added.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_messages;
};

TEST(VirtualModuleFrames, DropsAFrameThatStopsComing)
{
    CVirtualModule module;
    CMessages messages(module);
    ASSERT_TRUE(module.Start());
    CRawLine line(module.DevicePath());
    ASSERT_TRUE(line.IsOpen());

    // A pause well below the second keeps the frame.
    line.Send({0x08, 0x00});
    std::this_thread::sleep_for(100ms);
    // The third byte completes the erase of page 7, and the 0x5E shows that the two bytes before
    // the pause were kept.
    EXPECT_EQ(line.AnswerTo({0x07}), Bytes{0x5E});

    // A host stopped in the middle of a page: without the drop every later
    // command would be taken as picture data.
    line.Send(Bytes{0x05, 0x00, 0x01, 0x11, 0x22, 0x33});
    // The test waits for the message and not for a fixed time, because a probe sent before the
    // drop would be swallowed as the next image byte.
    const std::optional<std::string> dropped = messages.WaitFor("dropped");
    ASSERT_TRUE(dropped);
    // Six bytes came: the command, two for the page and three of the image. The whole frame is 1 +
    // 2 + 1024 = 1027.
    EXPECT_NE(dropped->find("command 05, 6 of 1027 bytes"), std::string::npos) << *dropped;
    EXPECT_EQ(line.AnswerTo({0xEE}), Bytes{0xEE});
    EXPECT_EQ(line.AnswerTo({0xFC}), Bytes{0x5E});
    EXPECT_EQ(module.Page(1), OledPageImage{}) << "the dropped frame stored nothing";
}

// The module's end of the line giving end of file, as a pseudo-terminal's
// master side would if the line went away under it: the module's handle is
// swapped for a pipe whose writer has gone.
TEST(VirtualModuleFaults, ReportsALineThatEnds)
{
    CVirtualModule module;
    CMessages messages(module);
    ASSERT_TRUE(module.Start());
    std::vector<int> masters;
    // Linux lists the process's own open handles here as links named by handle number, and a
    // pseudo-terminal's master side points to a ptmx device.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        // Takes the error in place of an exception, since a listed handle may be closed by the
        // time its link is read.
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.filename() == "ptmx")
        {
            masters.push_back(std::stoi(entry.path().filename().string()));
        }
    }
    // With a second pseudo-terminal open in this process there would be no telling which handle
    // belongs to the module.
    ASSERT_EQ(masters.size(), 1u) << "the module's master side";
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[1]);
    // dup2 closes the master and puts the pipe under the same number in one step, so the module
    // goes on using its handle. The writer is already closed, so a read there gives end of file at
    // once.
    ASSERT_EQ(::dup2(pipeEnds[0], masters.front()), masters.front());
    ::close(pipeEnds[0]);
    module.SetFaults({}); // wakes the module, which looks at its line again

    ASSERT_TRUE(messages.WaitFor("hung up"));
    EXPECT_TRUE(module.HasHungUp());
    EXPECT_EQ(module.HangUpReason(), "the line ended");
}

TEST(VirtualModuleLog, KeepsTheLatestBytesOnly)
{
    CVirtualModule module;
    ASSERT_TRUE(module.Start());
    CRawLine line(module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    // Bytes that begin no frame, the last hundred told apart.
    Bytes bytes(CVirtualModule::kReceivedLogLimit + 1000, 0x42);
    // Marks the newest bytes, so keeping the oldest ones instead would fail the comparison below.
    std::fill(bytes.end() - 100, bytes.end(), std::uint8_t(0x43));
    line.Send(bytes);
    // Waits for 1000 bytes more than the log holds, so the count has to cover the bytes received
    // and not the bytes still kept.
    ASSERT_TRUE(module.WaitForReceived(bytes.size(), kAnswerBound));
    const Bytes kept = module.Received();
    ASSERT_EQ(kept.size(), CVirtualModule::kReceivedLogLimit);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), bytes.end() - std::ptrdiff_t(kept.size())));
    EXPECT_EQ(line.AnswerTo({0xEE}), Bytes{0xEE}) << "the module still answers";
}

// A command killed while it held the device used to leave the terminal's
// exclusive flag set, which refuses every later open but root's.
TEST(VirtualModuleDevice, IsUsableAgainAfterItsHolderIsKilled)
{
    CVirtualModule module;
    ASSERT_TRUE(module.Start());
    const std::string device = module.DevicePath();
    CPortHolder holder(device);
    ASSERT_TRUE(holder.Holds());
    holder.Kill();

    bool bOpened = false;
    std::string reason;
    // With this capability the open would succeed even if the exclusive flag were still set, and
    // the test would prove nothing.
    const bool bRan = RunWithoutCapabilities({CAP_SYS_ADMIN},
                                             [&]
                                             {
                                                 // The killed holder's handle may take a moment to
                                                 // close, so the open is tried again until the
                                                 // deadline; reason then tells of the last failure.
                                                 const auto deadline = Clock::now() + kAnswerBound;
                                                 CComPort port(device);
                                                 while (!(bOpened = port.Open(&reason)) &&
                                                        Clock::now() < deadline)
                                                 {
                                                     std::this_thread::sleep_for(50ms);
                                                 }
                                             });
    if (!bRan)
    {
        GTEST_SKIP() << "cannot drop CAP_SYS_ADMIN, which bypasses exclusive access";
    }
    EXPECT_TRUE(bOpened) << reason;
}

TEST_F(VirtualModuleFilesTest, TwoModulesCannotShareAStore)
{
    const std::filesystem::path store = m_folder / "pages.bin";
    CVirtualModule first;
    first.SetStoreFile(store);
    ASSERT_TRUE(first.Start());
    CVirtualModule second;
    second.SetStoreFile(store);
    std::string reason;
    EXPECT_FALSE(second.Start(&reason));
    EXPECT_EQ(reason, "the store " + store.string() + " is in use by another virtual module");
    EXPECT_TRUE(second.DevicePath().empty());
    // Stopping the first module frees the store even though the object still exists. The second is
    // started again after its failure, so a refused Start() has to leave it usable.
    first.Stop();
    EXPECT_TRUE(second.Start(&reason)) << reason;
}

TEST_F(VirtualModuleFilesTest, StartSaysWhatFailed)
{
    const std::filesystem::path fifo = m_folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path missing = m_folder / "no-such-folder" / "pages.bin";
    struct Case
    {
        const char* name;
        // An empty path means that the file is not used; each case sets just one of the two, so
        // the reason can come from that one alone.
        std::filesystem::path store;
        std::filesystem::path screen;
        std::string reason;
    };
    const Case cases[] = {
        // A pipe or a device would hold the start in open, or take the
        // pages somewhere else.
        {"store is a pipe", fifo, {}, "the store " + fifo.string() + " is not a regular file"},
        {"store is a device", "/dev/null", {}, "the store /dev/null is not a regular file"},
        {"store is a folder",
         m_folder.Path(),
         {},
         "the store " + m_folder.Path().string() + " is not a regular file"},
        {"screen is a pipe",
         {},
         fifo,
         "the screen file " + fifo.string() + " is not a regular file"},
        {"screen is a device", {}, "/dev/zero", "the screen file /dev/zero is not a regular file"},
        {"store in a missing folder",
         missing,
         {},
         "cannot open the store " + missing.string() + ": No such file or directory"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVirtualModule module;
        module.SetStoreFile(c.store);
        module.SetScreenFile(c.screen);
        std::string reason;
        EXPECT_FALSE(module.Start(&reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(module.DevicePath().empty());
    }
    // A failed start has to leave the folder as it was: no store, no screen file and no missing
    // folder made on the way.
    EXPECT_EQ(m_folder.Names(), std::set<std::string>{"fifo"}) << "nothing was created";
}
TEST_F(VirtualModuleFilesTest, RemovesStoreTemporariesThatEarlierVersionsLeft)
{
    // A process that has ended, for temporaries whose writer is gone.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    // The child leaves by _exit, which runs no destructors or exit handlers, so it does not tidy
    // away the temporary folder that the parent still uses.
    if (gone == 0)
    {
        ::_exit(0);
    }
    // Besides waiting, this reaps the child. Until then its process number would still exist and
    // the writer would seem to be running.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // Makes an empty file, stretches it to the size asked for, and returns the name so that the
    // call can stand inside the set below.
    const auto make = [&](const std::string& name, std::uintmax_t size)
    {
        std::ofstream(m_folder / name).close();
        std::filesystem::resize_file(m_folder / name, size);
        return name;
    };
    const std::string deadPid = std::to_string(gone);
    const std::string livePid = std::to_string(::getpid());
    // These two are to be removed: the name fits, the process number belongs to no running
    // process, and the size is that of a full store, 524288 bytes.
    make(".glyphora-" + deadPid + "-0.tmp", 512 * 1024);
    make(".glyphora-" + deadPid + "-1.tmp", 512 * 1024);
    // Each of the three files made here misses one condition for removal: the size, the ended
    // writer or the leading dot. The store itself does not exist yet; Start() creates it.
    const std::set<std::string> kept = {
        "pages.bin", make(".glyphora-" + deadPid + "-2.tmp", 1024), // another program's
        make(".glyphora-" + livePid + "-0.tmp", 512 * 1024),        // its writer still runs
        make("glyphora-" + deadPid + "-0.tmp", 512 * 1024),         // not such a name
    };
    CVirtualModule module;
    module.SetStoreFile(m_folder / "pages.bin");
    ASSERT_TRUE(module.Start());
    EXPECT_EQ(m_folder.Names(), kept);
}
} // namespace

#include "sim/CVirtualModule.h"
#include "tests/support/ModuleTestSupport.h"
#include "tests/support/TestFiles.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace module_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class VirtualModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module.Start());
        ASSERT_FALSE(m_module.DevicePath().empty());
    }

    CVirtualModule m_module;
};

TEST_F(VirtualModuleTest, AnswersEveryFrameAsTheFrameTableSays)
{
    struct Case
    {
        const char* name;
        Bytes frame;
        Bytes answer;
    };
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

TEST_F(VirtualModuleTest, RecordsEveryByteAndCountsFrames)
{
    CRawLine line(m_module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    const Bytes sent = Concat({{0x42},
                               {0x08, 0x01, 0xFF},
                               WriteFrame(0x00, 0x07, Pattern(1)),
                               {0x06, 0x02, 0x00},
                               {0xFC}});
    line.Send(sent);
    ASSERT_TRUE(m_module.WaitForReceived(sent.size(), kAnswerBound));
    EXPECT_EQ(m_module.Received(), sent);
    EXPECT_EQ(m_module.CommandCount(), 4u); // the unknown byte begins no frame
    m_module.ClearReceived();
    EXPECT_TRUE(m_module.Received().empty());
}

TEST_F(VirtualModuleTest, KeepsPagesAndTheScreen)
{
    struct Case
    {
        const char* name;
        Bytes frames;
        int page;
        OledPageImage pageAfter;
        std::optional<int> shownAfter;
        OledPageImage screenAfter;
    };
    const OledPageImage dark{};
    const OledPageImage a = Pattern(11);
    const OledPageImage b = Pattern(22);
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
        CVirtualModule module;
        ASSERT_TRUE(module.Start());
        CRawLine line(module.DevicePath());
        ASSERT_TRUE(line.IsOpen());
        line.Send(c.frames);
        ASSERT_TRUE(module.WaitForReceived(c.frames.size(), kAnswerBound)) << c.name;
        EXPECT_EQ(module.Page(c.page), c.pageAfter) << c.name;
        EXPECT_EQ(module.ShownPage(), c.shownAfter) << c.name;
        EXPECT_EQ(module.Screen(), c.screenAfter) << c.name;
    }
}

TEST_F(VirtualModuleTest, ServesPortsThatOpenAndCloseOneAfterAnother)
{
    for (int round = 0; round < 3; ++round)
    {
        CRawLine line(m_module.DevicePath());
        ASSERT_TRUE(line.IsOpen());
        EXPECT_EQ(line.AnswerTo({0xFC}), Bytes{0x5E}) << "round " << round;
    }
}

TEST(VirtualModuleFaults, MisbehavesAsAsked)
{
    struct Case
    {
        const char* name;
        CModuleFaults faults;
        std::vector<Bytes> frames;
        std::vector<Bytes> answers;
    };
    const Bytes probe{0xEE};
    const Bytes erase{0x08, 0x00, 0x05};
    const Bytes write = WriteFrame(0x00, 0x05, Pattern(5));
    const Bytes clear{0xFC};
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
        std::size_t total = 0;
        for (std::size_t i = 0; i < c.frames.size(); ++i)
        {
            line.Send(c.frames[i]);
            total += c.frames[i].size();
            ASSERT_TRUE(module.WaitForReceived(total, kAnswerBound)) << c.name;
            EXPECT_EQ(line.ReadUpTo(c.answers[i].size(), kAnswerBound), c.answers[i])
                << c.name << ", frame " << i;
            EXPECT_EQ(line.ReadUpTo(1, 100ms), Bytes{}) << c.name << ", frame " << i;
        }
    }
}

TEST(VirtualModuleFaults, LateReplyComesNoSoonerThanAsked)
{
    CVirtualModule module;
    module.SetFaults(Faults([](CModuleFaults& f) { f.replyDelayMs = 300; }));
    ASSERT_TRUE(module.Start());
    CRawLine line(module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    const auto sent = Clock::now();
    line.Send({0xFC, 0xEE});
    EXPECT_EQ(line.ReadUpTo(2, kAnswerBound), (Bytes{0x5E, 0xEE}));
    EXPECT_GE(Clock::now() - sent, 300ms);
}

TEST(VirtualModuleFaults, HangsUpInTheMiddleOfAFrame)
{
    CVirtualModule module;
    module.SetFaults(Faults([](CModuleFaults& f) { f.hangUpAfterBytes = 5; }));
    ASSERT_TRUE(module.Start());
    const std::string device = module.DevicePath();
    CRawLine line(device);
    ASSERT_TRUE(line.IsOpen());
    line.Send({0x08, 0x00, 0x01, 0x06, 0x00, 0x01, 0xEE});
    ASSERT_TRUE(module.WaitForReceived(5, kAnswerBound));
    const auto deadline = Clock::now() + kAnswerBound;
    while (!module.HasHungUp() && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(module.HasHungUp());
    EXPECT_EQ(module.Received(), (Bytes{0x08, 0x00, 0x01, 0x06, 0x00}));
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
    module.SetFaults(Faults([](CModuleFaults& f) { f.hangUpAfterBytes = 1; }));
    const auto deadline = Clock::now() + kAnswerBound;
    while (!module.HasHungUp() && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(module.HasHungUp());
}

class VirtualModuleFilesTest : public ::testing::Test
{
protected:
    CTempFolder m_folder;
};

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
        ASSERT_EQ(file.size(), 512u * 1024u);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), file.begin() + 3 * 1024));
        EXPECT_TRUE(std::all_of(file.begin() + 511 * 1024, file.end(),
                                [](std::uint8_t byte) { return byte == 0; }));
    }
    CVirtualModule again;
    again.SetStoreFile(store);
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(again.Page(3), a);
    EXPECT_EQ(again.Page(511), OledPageImage{});
    // Nothing but the store is left in the folder: no temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

TEST_F(VirtualModuleFilesTest, RefusesAStoreThatIsNotFiveHundredTwelvePages)
{
    const std::filesystem::path store = m_folder / "pages.bin";
    const Bytes shortStore(511 * 1024 + 5, 0x77);
    std::ofstream(store, std::ios::binary)
        .write(reinterpret_cast<const char*>(shortStore.data()),
               std::streamsize(shortStore.size()));
    CVirtualModule module;
    module.SetStoreFile(store);
    EXPECT_FALSE(module.Start());
    EXPECT_TRUE(module.DevicePath().empty());
    EXPECT_EQ(ReadBytes(store), shortStore); // left as it was
}

TEST_F(VirtualModuleFilesTest, WritesTheScreenAsABmpAfterEveryChange)
{
    // A 24-bit bottom-up 128 x 64 file: 54 header bytes, rows of 384 bytes,
    // the bottom row first; blue, green, red.
    const auto pixelAt = [](const Bytes& file, int x, int y)
    {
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
    Bytes file = ReadBytes(screen);
    ASSERT_EQ(file.size(), 24630u);
    EXPECT_EQ(pixelAt(file, 0, 0), dark);

    // Byte 133 bit 2 is pixel (5, 10); byte 0 bit 0 is (0, 0); byte 1023 bit 7 is (127, 63).
    OledPageImage image{};
    image[0] = 0x01;
    image[133] = 0x04;
    image[1023] = 0x80;
    CRawLine line(module.DevicePath());
    ASSERT_TRUE(line.IsOpen());
    ASSERT_EQ(line.AnswerTo(WriteFrame(0x00, 0x04, image)), Bytes{0x5E});
    ASSERT_EQ(line.AnswerTo({0x06, 0x00, 0x04}), Bytes{0x5E});
    file = ReadBytes(screen);
    ASSERT_EQ(file.size(), 24630u);
    struct Case
    {
        int x, y;
        const Bytes& colour;
    };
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
    EXPECT_EQ(shown, (std::vector<std::optional<int>>{9, std::nullopt}));
    for (std::thread::id id : threads)
    {
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

} // namespace

// Runs of pages against the virtual module: glyphora-cli burn of several
// pictures, play, and the module map they keep. A burn takes about 10.6 s of
// line time, so each test burns as few pages as its point needs.

#include "tests/cli/CModuleCliTest.h"
#include "tests/cli/UsageErrorCheck.h"
#include "tests/support/ModuleTestSupport.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace
{
using module_test::Bytes;
using module_test::Faults;
using Ms = std::chrono::milliseconds;

const std::string kSample = kDataDir + "/sample-128x64.bmp";
const std::string kThreshold = kDataDir + "/threshold-128x64.bmp";
// Three frames of 100, 200 and 300 ms (made by tests/data/import/make_import_pictures.sh).
const std::string kAnimation = kDataDir + "/import/anim-3frames.gif";

// The page that convert gives for a picture (made by tests/data/make_expected.py).
OledPageImage ExpectedPage(const std::string& name)
{
    // The file is read whole, and the copy takes the smaller of its size and the page's. A short
    // file therefore leaves zero bytes at the end of the image and a long one is cut, with no
    // write past the array in either case.
    const Bytes bytes = ReadBytes(kDataDir + "/" + name);
    OledPageImage image{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return image;
}

// What burning one page puts on the line: a three-byte erase frame, then the write frame with the
// same page number and the picture. The 0xEE probe is not part of it, because a run sends that
// once and not for every page, so the tests add it in front themselves.
Bytes BurnFrames(std::int32_t page, const OledPageImage& image)
{
    // The page number goes out high byte first. Page 510 is 0x01FE, so high is 0x01 and low is
    // 0xFE; page 20 gives 0x00 and 0x14.
    const auto high = std::uint8_t(page >> 8);
    const auto low = std::uint8_t(page & 0xFF);
    return module_test::Concat({{0x08, high, low}, module_test::WriteFrame(high, low, image)});
}

// The three lines that standard output gets for one page. The middle line is fixed because it is
// printed even after an erase that failed: the run still tries the write, so a failed page has all
// three lines too.
std::string BurnTexts(std::int32_t page, const char* pErase, const char* pWrite)
{
    const std::string prefix = "page " + std::to_string(page) + ": ";
    return prefix + pErase + "\n" + prefix + "The page is under writing. Please wait...\n" +
           prefix + pWrite + "\n";
}

// The fixture for runs of several pages. A test puts the map into a known state with Record, runs
// the program against the virtual module that the base class holds, and then compares the frames
// the module took and the map that is left. The play tests pass the result of DisplayFrames to
// ExpectSchedule.
class PageRunTest : public DeviceCommandTest
{
protected:
    // Puts records into the module map before the command runs.
    void Record(const std::function<void(CPageMap&)>& change)
    {
        // A fatal assertion in a helper leaves the helper and not the test. If the update fails,
        // the test is marked as failed but goes on with a map that lacks the records.
        ASSERT_TRUE(MapStore().Update(change));
    }

    // The Display frames the module took: pages and ms after the first.
    struct CShown
    {
        std::int32_t page;
        double offsetMs;
    };
    // Picks the frames with command 0x06 out of what the module received, so the probe and other
    // commands do not count. Times are taken from the first Display frame and not from the start
    // of the program, which keeps its start-up and the probe out of the schedule.
    std::vector<CShown> DisplayFrames() const
    {
        std::vector<CShown> shown;
        std::optional<std::chrono::steady_clock::time_point> first;
        for (const CReceivedFrame& frame : m_module->ReceivedFrames())
        {
            if (frame.command == 0x06)
            {
                // Sets the reference at the first Display frame and leaves it alone afterwards, so
                // the first entry has an offset of exactly 0.
                first = first.value_or(frame.time);
                shown.push_back(
                    {frame.page,
                     std::chrono::duration<double, std::milli>(frame.time - *first).count()});
            }
        }
        return shown;
    }

    // Each frame began no sooner than 100 ms before its place in the schedule
    // and no later than 800 ms after it: generous for a busy machine, and
    // still far from what a pause after every Display would add up to.
    void ExpectSchedule(const std::vector<CShown>& shown, const std::vector<std::int32_t>& pages,
                        const std::vector<int>& durationsMs) const
    {
        // The loop below indexes pages by the position in shown, so the sizes have to agree first.
        // The fatal check leaves the helper before an index could run past the end.
        ASSERT_EQ(shown.size(), pages.size());
        // The due time is a running sum from the first frame and not the gap to the frame before.
        // Small delays that add up over the run are thus caught, while one late frame does not
        // shift what is expected of the next.
        double due = 0;
        for (std::size_t k = 0; k < shown.size(); ++k)
        {
            EXPECT_EQ(shown[k].page, pages[k]) << "frame " << k;
            EXPECT_GE(shown[k].offsetMs, due - 100) << "frame " << k;
            EXPECT_LE(shown[k].offsetMs, due + 800) << "frame " << k;
            // The durations start again when they run out, which is how loops are checked. With
            // {300, 150, 450} the frames are due at 0, 300, 450, 900, 1200 and 1350 ms; a single
            // value gives a steady rate. The list must not be empty when frames were shown, as its
            // size is the divisor.
            due += durationsMs[k % durationsMs.size()];
        }
    }
};
} // namespace

// Exit code 2 stands for a wrong command line and 1 for a picture that cannot be used. In both
// cases the refusal has to come before the port is used: a run that found its second picture bad
// only after burning the first would leave the module half changed.
TEST_F(PageRunTest, RangesAndRefusedPicturesAreFoundBeforeAnythingIsSent)
{
    // The page image of a picture, 1024 bytes that no picture reader takes.
    const std::string notAPicture = kDataDir + "/sample-128x64.bin";
    // The last page of a run is its first page plus the count less one, so two pages from 511 and
    // three from 510 both end at 512, one past the last page. Frame 3 is likewise the first one
    // the animation lacks, as its frames are numbered 0 to 2.
    const struct
    {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string err; // what standard error begins with
    } cases[] = {
        {"two pages from 511",
         {"burn", "511", kSample, kThreshold},
         2,
         "glyphora-cli: 2 pages from page 511 would end at page 512; the module's last page is "
         "511.\n"},
        {"three pages from 510",
         {"burn", "510", kSample, kSample, kSample},
         2,
         "glyphora-cli: 3 pages from page 510 would end at page 512"},
        {"page 512", {"burn", "512", kSample}, 2, "Please make sure the page number is valid.\n"},
        {"a file that is no picture after a good one",
         {"burn", "0", kSample, notAPicture},
         1,
         "glyphora-cli: " + notAPicture + ": This file is not a picture that can be imported."},
        {"a frame the animation lacks",
         {"burn", "0", kAnimation, "--frame", "3"},
         1,
         "glyphora-cli: " + kAnimation + ":"},
        {"an import option with a wrong value",
         {"burn", "0", kSample, "--dither", "bogus"},
         2,
         "glyphora-cli: "},
        {"a module name with a folder",
         {"burn", "0", kSample, "--module", "../x"},
         2,
         "glyphora-cli: The module name \"../x\""},
        {"an unknown option",
         {"burn", "0", kSample, "--bogus"},
         2,
         "glyphora-cli: unknown option --bogus for burn\n"},
        {"play backwards", {"play", "5", "3"}, 2, "Please make sure the page number is valid.\n"},
        {"play at 8 frames a second",
         {"play", "0", "1", "--fps", "8"},
         2,
         "glyphora-cli: The module shows at most 7 frames a second"},
        {"play at 7.5 frames a second",
         {"play", "0", "1", "--fps", "7.5"},
         2,
         "glyphora-cli: The module shows at most 7 frames a second"},
        {"play at 0 frames a second",
         {"play", "0", "1", "--fps", "0"},
         2,
         "glyphora-cli: The frames a second must be above 0."},
        {"play at -1 frames a second",
         {"play", "0", "1", "--fps", "-1"},
         2,
         "glyphora-cli: --fps takes"},
        {"play at some frames a second",
         {"play", "0", "1", "--fps", "some"},
         2,
         "glyphora-cli: --fps takes"},
        {"play no times", {"play", "0", "1", "--loop", "0"}, 2, "glyphora-cli: --loop takes"},
        {"play often", {"play", "0", "1", "--loop", "often"}, 2, "glyphora-cli: --loop takes"},
        {"play one page number",
         {"play", "3"},
         2,
         "glyphora-cli: play takes 2 arguments (FROM TO), not 1\n"},
    };
    for (const auto& c : cases)
    {
        const CProgramRun run = RunCli({}, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        // A prefix is compared, so a case may give just the stable beginning of its message. The
        // cases whose text ends in a line break pin the whole first line.
        EXPECT_TRUE(run.err.starts_with(c.err)) << c.name << ": " << run.err;
        if (c.exitCode == 2)
        {
            EXPECT_TRUE(IsShortUsageError(run.err)) << c.name;
        }
        EXPECT_TRUE(m_module->Received().empty()) << c.name;
    }
    // A refused command leaves no data folder behind, so neither a map nor its lock was made on
    // the way to the refusal.
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() / "glyphora"));
}

TEST_F(PageRunTest, BurnsThePicturesIntoConsecutivePagesInOrder)
{
    const OledPageImage sample = ExpectedPage("sample-128x64.bin");
    const OledPageImage threshold = ExpectedPage("threshold-128x64.bin");
    const CProgramRun run = RunCli({}, {"burn", "510", kSample, kThreshold}, true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, BurnTexts(510, "Erase page Done.", "Write page Done.") +
                           BurnTexts(511, "Erase page Done.", "Write page Done.") +
                           "Complete: 510-511.\n");
    // One probe opens the run and is not repeated between pages. Each page's erase comes directly
    // before its own write, so page 511 is untouched until page 510 has been written.
    EXPECT_EQ(m_module->Received(),
              module_test::Concat({{0xEE}, BurnFrames(510, sample), BurnFrames(511, threshold)}));
    // One bar over the whole run, with the time left, off the line at the end.
    EXPECT_NE(run.err.find("page 1 of 2, "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("page 2 of 2, "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" s left"), std::string::npos) << run.err;
    // The carriage return goes to the start of the line and the escape sequence clears to its end,
    // so whatever the terminal prints next does not stand behind the remains of the bar.
    EXPECT_TRUE(run.err.ends_with("\r\033[K")) << run.err;
    // Drawn again only when it changes: not for every byte of 2 x 1027.
    std::vector<std::string> drawn;
    for (std::size_t at = run.err.find("\r["); at != std::string::npos;
         at = run.err.find("\r[", at + 1))
    {
        // Each drawing runs from its own carriage return up to the next one. The search starts one
        // character further on, or it would find the same return again; when there is no later
        // one, substr takes the rest of the text.
        drawn.push_back(run.err.substr(at, run.err.find('\r', at + 1) - at));
    }
    // adjacent_find gives the end when no two neighbours are equal, so this fails as soon as the
    // same bar is drawn twice in a row.
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());

    const CPageMap map = Map();
    EXPECT_EQ(map.KnownCount(), 2);
    EXPECT_EQ(map.Page(510).state, PageState::Written);
    EXPECT_EQ(map.Page(510).image, sample);
    EXPECT_EQ(map.Page(510).source.fileName, "sample-128x64.bmp");
    EXPECT_EQ(map.Page(511).image, threshold);
    EXPECT_EQ(map.Page(511).source.fileName, "threshold-128x64.bmp");
    EXPECT_LE(map.Page(510).timeMs, map.Page(511).timeMs);
}

// The import command gives the reference here instead of stored files: its output for the same
// picture and options must be what burn sends. A burn that dropped or changed an option such as
// --invert would send other bytes than import wrote.
TEST_F(PageRunTest, BurnsEveryFrameOfAnAnimationThroughTheImportWithItsOptions)
{
    if (!GLYPHORA_WITH_IMAGE_READERS)
    {
        GTEST_SKIP() << "built without the picture readers";
    }
    const std::vector<std::string> options = {"--frame", "all", "--invert", "--filter", "nearest"};
    std::vector<std::string> import = {"import", kAnimation};
    import.insert(import.end(), options.begin(), options.end());
    const CProgramRun imported = RunProgram(kCli, import);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Import writes the frames one after the other without anything between them, 1024 bytes each.
    // Frame 2 therefore starts at byte 2048, which the copy below relies on.
    ASSERT_EQ(imported.out.size(), 3 * 1024u);
    std::array<OledPageImage, 3> frames{};
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        std::copy_n(imported.out.begin() + std::ptrdiff_t(k * 1024), 1024, frames[k].begin());
    }

    // The frames are counted before anything is sent.
    const CProgramRun late = RunCli({}, {"burn", "510", kAnimation, "--frame", "all"});
    // The picture is one argument but needs three pages: 510 + 3 - 1 = 512. The range can be
    // checked only once the file has been opened and its frames counted, and this is still refused
    // as wrong usage.
    EXPECT_EQ(late.exitCode, 2);
    EXPECT_TRUE(late.err.starts_with("glyphora-cli: 3 pages from page 510 would end at page 512"))
        << late.err;
    EXPECT_TRUE(m_module->Received().empty());

    std::vector<std::string> burn = {"burn", "20", kAnimation};
    burn.insert(burn.end(), options.begin(), options.end());
    const CProgramRun run = RunCli({}, burn);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("Complete: 20-22.\n")) << run.out;
    EXPECT_EQ(m_module->Received(), module_test::Concat({{0xEE},
                                                         BurnFrames(20, frames[0]),
                                                         BurnFrames(21, frames[1]),
                                                         BurnFrames(22, frames[2])}));

    const CPageMap map = Map();
    EXPECT_EQ(map.KnownCount(), 3);
    for (std::int32_t k = 0; k < 3; ++k)
    {
        // Page 20 + k holds frame k, counted from 0, and the record keeps the delay from the file:
        // 100, 200 and 300 ms. Play takes its schedule from these records when no rate is given.
        const CPageRecord& record = map.Page(20 + k);
        EXPECT_EQ(record.state, PageState::Written) << k;
        EXPECT_EQ(record.image, frames[std::size_t(k)]) << k;
        EXPECT_EQ(record.source.fileName, "anim-3frames.gif") << k;
        EXPECT_EQ(record.source.frame, std::uint32_t(k)) << k;
        EXPECT_EQ(record.source.delayMs, std::uint32_t(100 * (k + 1))) << k;
    }
}

TEST_F(PageRunTest, AModuleThatStopsAnsweringHalfWayLeavesTheRestUnknown)
{
    // Page 21 held a picture and page 22 was erased before; the run will
    // not reach page 22.
    Record(
        [](CPageMap& map)
        {
            map.MarkWritten(21, module_test::Filled(0x55), {"old.bmp", {}, {}}, 1);
            map.MarkErased(22, 1);
        });
    // The probe, then page 20's erase and write are answered, nothing after.
    const CProgramRun run = RunCli(Faults([](CModuleFaults& f) { f.silentAfterCommands = 3; }),
                                   {"burn", "20", kSample, kThreshold});
    EXPECT_EQ(run.exitCode, 1);
    // Page 21 is the last page of this run, so the closing line says just what was burned and what
    // was not. The remark that the run stopped early appears when pages were still to come, as in
    // the next test.
    EXPECT_EQ(run.out, BurnTexts(20, "Erase page Done.", "Write page Done.") +
                           BurnTexts(21, "Erase page Failed.", "Write page Failed.") +
                           "Complete: 20; not burned: 21.\n");
    const CPageMap map = Map();
    EXPECT_EQ(map.Page(20).state, PageState::Written);
    // The old picture's record must go even though no reply came. The module may have carried out
    // the erase or part of the write, so neither the old nor the new image can be claimed for the
    // page.
    EXPECT_EQ(map.Page(21).state, PageState::Unknown) << "a page whose write failed is unknown";
    EXPECT_EQ(map.Page(22).state, PageState::Erased)
        << "a page the run never reached keeps its record";
}

// A module that stopped answering gets no page after the first one without
// its replies.
TEST_F(PageRunTest, ARunEndsAfterTheFirstPageWithoutAReply)
{
    // The probe, then page 20's erase and write are answered, nothing after.
    const CProgramRun run =
        RunCli(Faults([](CModuleFaults& f) { f.silentAfterCommands = 3; }),
               {"burn", "20", kSample, kThreshold, kSample, kThreshold, kSample});
    EXPECT_EQ(run.exitCode, 1);
    // Five pictures from page 20 take pages 20 to 24. Page 21 is counted among those not burned
    // together with 22 to 24, although its frames were sent.
    EXPECT_EQ(run.out, BurnTexts(20, "Erase page Done.", "Write page Done.") +
                           BurnTexts(21, "Erase page Failed.", "Write page Failed.") +
                           "Page 21 got no reply; the run stopped after it. Complete: 20; not "
                           "burned: 21-24.\n");
    // The write of page 21 is sent although its erase got no reply; the run gives up after the
    // whole page and not after a single command. No byte goes out for pages 22 to 24.
    EXPECT_EQ(m_module->Received(),
              module_test::Concat({{0xEE},
                                   BurnFrames(20, ExpectedPage("sample-128x64.bin")),
                                   BurnFrames(21, ExpectedPage("threshold-128x64.bin"))}));
    const CPageMap map = Map();
    EXPECT_EQ(map.Page(20).state, PageState::Written);
    EXPECT_EQ(map.KnownCount(), 1) << "page 21 unknown, 22-24 never begun";
}

TEST_F(PageRunTest, CtrlCFinishesThePageInProgressAndBeginsNoOther)
{
    // The module and the program are started separately here, because the test has to act while
    // the program is still running and RunCli gives its result after the program has ended.
    StartModule({});
    CChildProcess cli;
    ASSERT_TRUE(cli.Start(
        kCli, {"burn", "30", kSample, kThreshold, kSample, "--port", m_module->DevicePath()}));
    // The probe, page 30's erase frame and the first bytes of its write.
    ASSERT_TRUE(m_module->WaitForReceived(1 + 3 + 10, std::chrono::seconds(30)));
    // At least 14 bytes have arrived by now: 1 for the probe, 3 for the erase and 10 of the write.
    // The signal thus comes in the middle of the write frame, where stopping at once would leave a
    // page partly written.
    cli.Signal(SIGINT);
    const CProgramRun run = cli.Finish(std::chrono::seconds(60));
    // The usual shell code for a program ended by a signal; SIGINT is 2, which makes 130. A script
    // can tell it from the 1 of a failed burn.
    EXPECT_EQ(run.exitCode, 128 + SIGINT);
    EXPECT_EQ(m_module->Received(),
              module_test::Concat({{0xEE}, BurnFrames(30, ExpectedPage("sample-128x64.bin"))}));
    EXPECT_TRUE(run.out.ends_with(BurnTexts(30, "Erase page Done.", "Write page Done.") +
                                  "Stopped after page 30. Complete: 30; not burned: 31-32.\n"))
        << run.out;
    const CPageMap map = Map();
    EXPECT_EQ(map.Page(30).state, PageState::Written);
    EXPECT_EQ(map.KnownCount(), 1);
}

TEST_F(PageRunTest, SkipUnchangedLeavesOutPagesThatHoldTheSameBytes)
{
    Record(
        [](CPageMap& map) {
            // The bytes match the picture to be burned but the file name does not. The page must
            // still be skipped, since it is the recorded image that decides.
            map.MarkWritten(40, ExpectedPage("sample-128x64.bin"), {"earlier.bmp", {}, {}}, 7);
        });
    // Every page unchanged: nothing to send, not even the probe.
    const CProgramRun none = RunCli({}, {"burn", "40", kSample, "--skip-unchanged"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "page 40: unchanged, skipped.\n");
    EXPECT_TRUE(m_module->Received().empty());
    // Skipping leaves the old record alone: the name stays that of the file that was really
    // burned, not that of the one just compared.
    EXPECT_EQ(Map().Page(40).source.fileName, "earlier.bmp");

    const CProgramRun run =
        RunCli({}, {"burn", "40", kSample, kThreshold, "--skip-unchanged"}, true);
    EXPECT_EQ(run.exitCode, 0);
    // The bar counts the pages that are burned, and their time only.
    EXPECT_NE(run.err.find("page 1 of 1, "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(" of 2, "), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "page 40: unchanged, skipped.\n" +
                           BurnTexts(41, "Erase page Done.", "Write page Done.") +
                           "Complete: 41.\n");
    // The skipped page leaves no trace on the line. The probe comes back as soon as one page has
    // to be burned, and page 41 keeps its place although the page before it was left out.
    EXPECT_EQ(m_module->Received(),
              module_test::Concat({{0xEE}, BurnFrames(41, ExpectedPage("threshold-128x64.bin"))}));
    EXPECT_EQ(Map().Page(41).state, PageState::Written);
}

TEST_F(PageRunTest, EraseRecordsTheErasedPagesAndForgetsTheFailedOnes)
{
    Record([](CPageMap& map) { map.MarkWritten(8, module_test::Filled(1), {}, 1); });
    // The probe and the erase of page 7 are answered.
    const CProgramRun run =
        RunCli(Faults([](CModuleFaults& f) { f.silentAfterCommands = 2; }), {"erase", "7", "8"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Erase page 7 Done.\nErase page 8 failed.\n");
    // Two outcomes in one run: page 7 was answered and is recorded as erased, while page 8 loses
    // its written record. Without a reply the old picture may or may not still be there.
    EXPECT_EQ(Map().Page(7).state, PageState::Erased);
    EXPECT_EQ(Map().Page(8).state, PageState::Unknown);
}

TEST_F(PageRunTest, PlaysAtTheGivenRateOnAFixedSchedule)
{
    const CProgramRun run = RunCli({}, {"play", "3", "7", "--fps", "5", "--loop", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Five frames a second is one every 200 ms. Two loops of five pages make ten frames, the last
    // due at 1800 ms; the step from page 7 back to page 3 has to keep the same rhythm.
    ExpectSchedule(DisplayFrames(), {3, 4, 5, 6, 7, 3, 4, 5, 6, 7}, {200});
}

TEST_F(PageRunTest, PlaysAtTheRecordedFrameDelays)
{
    Record(
        [](CPageMap& map)
        {
            // The images are left blank because play sends page numbers and not pictures. What
            // counts here is the last value of each source, the delay in ms.
            map.MarkWritten(20, {}, {"walk.gif", 0, 300}, 1);
            map.MarkWritten(21, {}, {"walk.gif", 1, 150}, 1);
            map.MarkWritten(22, {}, {"walk.gif", 2, 450}, 1);
            map.MarkWritten(23, {}, {"fast.gif", 0, 100}, 1);
        });
    const CProgramRun run = RunCli({}, {"play", "20", "22", "--loop", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectSchedule(DisplayFrames(), {20, 21, 22, 20, 21, 22}, {300, 150, 450});

    // A delay the module cannot keep is refused before anything is sent,
    // unless --fps says how fast to play.
    const CProgramRun tooFast = RunCli({}, {"play", "22", "23"});
    // A delay of 100 ms would be 10 frames a second, above the limit of 7. The 150 ms of page 21
    // pass, being about 6.7 a second.
    EXPECT_EQ(tooFast.exitCode, 2);
    EXPECT_TRUE(tooFast.err.starts_with("glyphora-cli: Page 23 has a frame delay of 100 ms"))
        << tooFast.err;
    EXPECT_TRUE(m_module->Received().empty());
    const CProgramRun slower = RunCli({}, {"play", "22", "23", "--fps", "4"});
    EXPECT_EQ(slower.exitCode, 0);
    // --fps 4 replaces both recorded delays, 450 and 100 ms, by 250 ms. The frames of the first
    // run do not show up here, as the module's record starts empty with each RunCli.
    ExpectSchedule(DisplayFrames(), {22, 23}, {250});
}

TEST_F(PageRunTest, CtrlCStopsPlayingAfterTheFrameInProgress)
{
    StartModule({});
    CChildProcess cli;
    ASSERT_TRUE(cli.Start(kCli, {"play", "0", "3", "--loop", "forever", "--fps", "5", "--port",
                                 m_module->DevicePath()}));
    // The probe and three Display frames.
    ASSERT_TRUE(m_module->WaitForReceived(1 + 3 * 3, std::chrono::seconds(30)));
    cli.Signal(SIGINT);
    // Counted after the signal was sent, so frames that came in just before it are included. The
    // program may still be busy with one more, which is why the check below allows one extra.
    const std::size_t framesAtTheSignal = DisplayFrames().size();
    const CProgramRun run = cli.Finish(std::chrono::seconds(30));
    EXPECT_EQ(run.exitCode, 128 + SIGINT);
    const std::vector<CShown> shown = DisplayFrames();
    EXPECT_LE(shown.size(), framesAtTheSignal + 1) << "at most the frame in progress";
    // How many frames were shown depends on timing, so the expected text is built from what the
    // module really received. The program's count and last page have to agree with that.
    EXPECT_EQ(run.out, "Stopped after page " + std::to_string(shown.back().page) + ", " +
                           std::to_string(shown.size()) + " frames shown.\n");
}

TEST_F(PageRunTest, ADisplayWithoutAReplyEndsPlaying)
{
    const CProgramRun run = RunCli(Faults([](CModuleFaults& f) { f.silentForCommands = {0x06}; }),
                                   {"play", "3", "5", "--fps", "5"});
    // The probe is answered and just the Display command is met with silence. This shows that play
    // waits for the reply to each frame and does not merely send on schedule: pages 4 and 5 are
    // not asked for.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "page 3: Display page Failed.\n");
    EXPECT_EQ(DisplayFrames().size(), 1u);
}

// The map's lock made a folder: the map still reads, but no change of it can
// be made, whoever runs the test.
TEST_F(PageRunTest, AMapThatCannotBeChangedStopsTheRunBeforeAPageGoesUnrecorded)
{
    Record(
        [](CPageMap& map) {
            map.MarkWritten(60, module_test::Filled(0x55), {"old.bmp", {}, {}}, 1);
        });
    // The lock stands beside the map and has its full file name with .lock added; += appends to
    // the text of the path without a separator.
    std::filesystem::path lock = MapStore().File();
    lock += ".lock";
    // A lock file may be left from the Record above, and a folder cannot be made where a file is.
    // Removing a path that does not exist is no error.
    std::filesystem::remove(lock);
    ASSERT_TRUE(std::filesystem::create_directory(lock));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"burn", "60", kSample}, {"erase", "60", "61"}})
    {
        const CProgramRun run = RunCli({}, args);
        EXPECT_EQ(run.exitCode, 1) << args[0];
        EXPECT_NE(run.err.find(lock.filename().string()), std::string::npos) << run.err;
        EXPECT_TRUE(m_module->Received().empty()) << args[0] << ": nothing is sent";
    }
    // The refused runs left the old record as it was. Page 60 was not touched on the module
    // either, so the map is still right.
    EXPECT_EQ(Map().Page(60).source.fileName, "old.bmp");

    // The lock goes away while the first page is under way: that page is
    // finished, as the module is in the middle of it, and no other begun.
    std::filesystem::remove(lock);
    StartModule({});
    CChildProcess cli;
    ASSERT_TRUE(
        cli.Start(kCli, {"burn", "60", kSample, kThreshold, "--port", m_module->DevicePath()}));
    // Four bytes are the probe and the erase frame of page 60. Once they have arrived, the run has
    // made its first change of the map, and the lock can be blocked again before the page is
    // finished.
    ASSERT_TRUE(m_module->WaitForReceived(1 + 3, std::chrono::seconds(30)));
    std::filesystem::remove(lock); // the lock file the run made
    ASSERT_TRUE(std::filesystem::create_directory(lock));
    const CProgramRun run = cli.Finish(std::chrono::seconds(60));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the module map cannot record page 60"), std::string::npos) << run.err;
    // Page 60 gets its complete erase and write and page 61 gets nothing. Burning on would change
    // pages whose new content the map could not hold.
    EXPECT_EQ(m_module->Received(),
              module_test::Concat({{0xEE}, BurnFrames(60, ExpectedPage("sample-128x64.bin"))}));
    // The old record was dropped before the page was touched, while the map could still be
    // changed. When the result could then not be stored, the page was left unknown instead of with
    // a picture it no longer holds.
    EXPECT_EQ(Map().Page(60).state, PageState::Unknown) << "the page its old record held is gone";
}

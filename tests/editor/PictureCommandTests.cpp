/*
 * Drives the editor page's Open and Save buttons and checks what reaches the canvas, the disk and
 * the user. A test queues the file dialog's answers in m_files, clicks, then reads the black
 * cells, the written bytes and the messages that the scripted platform recorded. The answer has to
 * be queued before the click, because click() runs the handler before it returns. The fixture
 * gives each test a started page and a scratch folder of its own, while the sample files are only
 * read.
 */
#include "canvas/CanvasPage.h"
#include "editor/PageTemplate.h"
#include "tests/editor/CPageUnderTest.h"

#include <QAbstractButton>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Compared in full with the recorded messages, so a change of wording in the editor has to be made
// here too.
constexpr const char* kRefusedText = "Please make sure the image is 128 * 64 24-bit BMP.";
constexpr const char* kNotSavedText = "The picture could not be saved.";

fs::path TestData(const char* name)
{
    return fs::path(GLYPHORA_TEST_DATA_DIR) / name;
}

Bytes ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector and no error, so a missing sample shows
    // up as a failed comparison.
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes can be read
    // back as soon as the function returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A folder of the test's own, removed at the end.
class CScratchFolder
{
public:
    // The process id keeps test programs running at the same time apart. current_test_info() is
    // null outside a test, so the folder can only be made while one runs, as a fixture member is.
    CScratchFolder()
        : m_path(fs::temp_directory_path() /
                 ("glyphora-pictures-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // A run that broke off may have left a folder of this name, since process ids are used
        // again.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~CScratchFolder() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

class PictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test works on a page
        // without its module.
        ASSERT_TRUE(m_page.m_bModuleStarted);
        m_page.Start();
    }

    // The cast is unchecked: the id has to belong to a button. A disabled button ignores the
    // click.
    void Click(int id) { static_cast<QAbstractButton*>(m_page.Page().Control(id))->click(); }

    // A few black cells, among them both corners.
    void PaintSomething()
    {
        // The canvas is 640 by 320 pixels for 128 by 64 cells, so a cell is 5 pixels wide and
        // high: (639, 319) falls in cell (127, 63) and (7, 12) in cell (1, 2). The four strokes
        // hit four different cells, which the undo check relies on.
        for (auto [dx, dy] : {std::pair{0, 0}, {639, 319}, {7, 12}, {320, 160}})
        {
            m_page.Press(dx, dy);
            m_page.Release(dx, dy);
        }
    }

    OledPageImage PageImage()
    {
        OledPageImage image;
        PackPageImage(m_page.Page().Canvas(), image);
        return image;
    }

    CPageUnderTest m_page;
    CScratchFolder m_folder;
};
} // namespace

TEST_F(PictureTest, CancelledOpenLeavesTheCanvasAsItWas)
{
    PaintSomething();
    const auto before = m_page.BlackCells();
    Click(kIdOpen);
    EXPECT_EQ(m_page.BlackCells(), before);
    // Nothing was queued, which counts as a cancelled dialog; the one recorded filter shows that
    // the dialog did come up.
    EXPECT_EQ(m_page.m_platform.m_openFilters, std::vector<QString>{"BMP (*.bmp)|*.bmp"});
    EXPECT_TRUE(m_page.m_platform.m_messages.empty());
    EXPECT_TRUE(m_page.m_platform.m_debugOutput.empty());
}

// A refused file shows its message and leaves the drawing as it was, undo
// history and all: nothing of it is lost.
TEST_F(PictureTest, RefusedFilesLeaveTheDrawingAsItWas)
{
    WriteAll(m_folder.Path() / "notes.bmp", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    // Headers that pass, rows that end after the first few.
    Bytes truncated = ReadAll(TestData("sample-128x64.bmp"));
    // 54 header bytes and 10 of the 64 rows, each 128 * 3 = 384 bytes: 3894 bytes instead of
    // 24630.
    truncated.resize(54 + 10 * 384);
    WriteAll(m_folder.Path() / "truncated.bmp", truncated);
    const fs::path files[] = {
        m_folder.Path() / "notes.bmp",     m_folder.Path() / "missing.bmp",
        m_folder.Path() / "truncated.bmp", TestData("shapes-128x64-rgba.bmp"),
        TestData("pattern-127x64.bmp"),    TestData("pattern-128x65.bmp"),
    };
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        // The round before took one stroke back, so each file starts again from a cleared canvas
        // and the same four strokes.
        Click(kIdClear);
        PaintSomething();
        const auto painted = m_page.BlackCells();
        m_page.m_platform.m_messages.clear();
        m_page.m_platform.m_debugOutput.clear();
        m_page.m_platform.m_files.push_back(QString::fromStdString(file.string()));
        Click(kIdOpen);
        EXPECT_EQ(m_page.BlackCells(), painted);
        EXPECT_TRUE(m_page.Page().Editor().HasUnsavedChanges());
        EXPECT_EQ(m_page.m_platform.MessageTexts(), std::vector<QString>{kRefusedText});
        EXPECT_EQ(m_page.m_platform.m_debugOutput,
                  std::vector<QString>{QString::fromStdString(file.string())});
        EXPECT_EQ(m_page.Page().Canvas().PenColor(), kBlack);
        // The last stroke is still the step that Undo takes back.
        ASSERT_TRUE(m_page.Page().Editor().Undo());
        // Each stroke blackened one cell, so four become three.
        EXPECT_EQ(m_page.BlackCells().size(), painted.size() - 1);
    }
}

// The expected page images were computed from the files by another program.
TEST_F(PictureTest, OpensBottomUpAndTopDownFilesByTheirLuminance)
{
    // The first two pictures share one expected image: the order in which a file stores its rows
    // must not show on the canvas.
    const std::pair<const char*, const char*> pictures[] = {
        {"pattern-128x64-v5.bmp", "pattern-128x64-v5.bin"},
        {"pattern-128x64-topdown.bmp", "pattern-128x64-v5.bin"},
        {"threshold-128x64.bmp", "threshold-128x64.bin"},
        {"sample-128x64.bmp", "sample-128x64.bin"},
    };
    for (auto [picture, expected] : pictures)
    {
        SCOPED_TRACE(picture);
        // The canvas is not cleared in between, so each picture also has to replace all of the one
        // before.
        m_page.m_platform.m_files.push_back(QString::fromStdString(TestData(picture).string()));
        Click(kIdOpen);
        const OledPageImage image = PageImage();
        EXPECT_EQ(Bytes(image.begin(), image.end()), ReadAll(TestData(expected)));
    }
    EXPECT_TRUE(m_page.m_platform.m_messages.empty());
}

TEST_F(PictureTest, ASavedPictureOpensAgainWithTheSameCells)
{
    PaintSomething();
    const auto painted = m_page.BlackCells();
    const fs::path file = m_folder.Path() / "picture";
    m_page.m_platform.m_files.push_back(QString::fromStdString(file.string()));
    Click(kIdSave);

    // Written under exactly the name given, no extension added.
    ASSERT_TRUE(fs::exists(file));
    const Bytes bytes = ReadAll(file);
    // 54 + 64 * 384. A row of 384 bytes is already a multiple of four, so BMP adds no padding.
    ASSERT_EQ(bytes.size(), 24630u);
    // The top-left cell, black, is the first pixel of the last stored row;
    // the one beside it is white.
    const std::size_t lastRow = 54 + 63 * 384;
    // The row starts at byte 54 + 63 * 384 = 24246, and a pixel takes three bytes.
    EXPECT_EQ(Bytes(bytes.begin() + lastRow, bytes.begin() + lastRow + 6),
              (Bytes{0, 0, 0, 255, 255, 255}));

    // Without this the cells would match even if Open did nothing.
    Click(kIdClear);
    ASSERT_TRUE(m_page.BlackCells().empty());
    m_page.m_platform.m_files.push_back(QString::fromStdString(file.string()));
    Click(kIdOpen);
    EXPECT_EQ(m_page.BlackCells(), painted);
    EXPECT_TRUE(m_page.m_platform.m_messages.empty());
}

TEST_F(PictureTest, ProposesTheNextNameAfterEveryConfirmedSaveOnly)
{
    const QString good = QString::fromStdString((m_folder.Path() / "a.bmp").string());
    const QString unwritable =
        QString::fromStdString((m_folder.Path() / "no-such-folder" / "b.bmp").string());
    // One answer for each save, where nullopt is a cancelled dialog. The number goes up once a
    // name is confirmed, even if writing then fails: 001 is saved, 002 is cancelled and so offered
    // again, 002 fails, and 003 follows.
    m_page.m_platform.m_files = {good, std::nullopt, unwritable, good};
    for (int i = 0; i < 4; ++i)
    {
        Click(kIdSave);
    }
    std::vector<QString> proposed;
    for (const CScriptedPlatform::CSaveDialog& dialog : m_page.m_platform.m_saveDialogs)
    {
        proposed.push_back(dialog.proposedName);
        EXPECT_EQ(dialog.filter, "BMP (*.bmp)|*.bmp");
    }
    // Saved; cancelled; not written; saved.
    EXPECT_EQ(proposed, (std::vector<QString>{"OLED_img001.bmp", "OLED_img002.bmp",
                                              "OLED_img002.bmp", "OLED_img003.bmp"}));
    // Only the failed write is reported; cancelling says nothing.
    EXPECT_EQ(m_page.m_platform.MessageTexts(), std::vector<QString>{kNotSavedText});
}

TEST_F(PictureTest, FailedSaveIsReportedAndLeavesTheOldFileIntact)
{
    const fs::path file = m_folder.Path() / "old.bmp";
    const Bytes old = ReadAll(TestData("sample-128x64.bmp"));
    WriteAll(file, old);
    PaintSomething();

    // Files may not grow beyond 4 KiB for now, so the write fails even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again. A picture needs 24630 bytes, so it cannot fit.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    m_page.m_platform.m_files.push_back(QString::fromStdString(file.string()));
    Click(kIdSave);
    // Restored before any check, so that neither a failed check nor a later test runs under the
    // small limit.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(m_page.m_platform.MessageTexts(), std::vector<QString>{kNotSavedText});
    EXPECT_EQ(ReadAll(file), old);
    // The old picture is the only entry: the failed save leaves no partial file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
}

TEST(ProposedSaveName, HasThreeDigitsAtLeast)
{
    // Numbers are filled with zeros to three digits and never cut: 9 gives 009, 1000 stays 1000.
    const std::pair<int, const char*> names[] = {
        {1, "OLED_img001.bmp"},     {9, "OLED_img009.bmp"},   {10, "OLED_img010.bmp"},
        {99, "OLED_img099.bmp"},    {100, "OLED_img100.bmp"}, {1000, "OLED_img1000.bmp"},
        {1234, "OLED_img1234.bmp"},
    };
    for (auto [counter, name] : names)
    {
        EXPECT_EQ(ProposedSaveName(counter), name) << counter;
    }
}

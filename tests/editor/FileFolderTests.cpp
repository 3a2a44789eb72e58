// The folder the file dialogs open in: remembered only once the file chosen
// was opened or written, and never one that holds no files (/proc and the
// like, whose entries can block a dialog that peeks into them).

#include "editor/PageTemplate.h"
#include "platform/FileFolders.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

QString Text(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

struct OfferedFolderCase
{
    const char* name;
    friend void PrintTo(const OfferedFolderCase& test, std::ostream* pStream)
    {
        *pStream << test.name;
    }
    // The folder kept, made in (or named beside) the test's own folder.
    std::function<fs::path(const fs::path& scratch)> folder;
    bool bOffered = false;
};

class OfferedFolderTest : public ::testing::TestWithParam<OfferedFolderCase>
{
};

const OfferedFolderCase kOfferedFolderCases[] = {
    {.name = "AFolderOfFiles",
     .folder = [](const fs::path& scratch) { return scratch; },
     .bOffered = true},
    {.name = "Proc", .folder = [](const fs::path&) { return fs::path("/proc"); }},
    {.name = "AProcessOfProc", .folder = [](const fs::path&) { return fs::path("/proc/self"); }},
    {.name = "Sys", .folder = [](const fs::path&) { return fs::path("/sys/class"); }},
    {.name = "Dev", .folder = [](const fs::path&) { return fs::path("/dev"); }},
    {.name = "ALinkToProc",
     .folder =
         [](const fs::path& scratch)
     {
         fs::create_directory_symlink("/proc", scratch / "kernel");
         return scratch / "kernel";
     }},
    {.name = "AFile",
     .folder =
         [](const fs::path& scratch)
     {
         std::ofstream(scratch / "file") << "x";
         return scratch / "file";
     }},
    {.name = "GoneSince", .folder = [](const fs::path& scratch) { return scratch / "gone"; }},
};
} // namespace

TEST_P(OfferedFolderTest, IsTheFolderKeptWhenItHoldsFiles)
{
    const OfferedFolderCase& test = GetParam();
    const CTempFolder scratch;
    const fs::path folder = test.folder(scratch.Path());
    RememberFolderOf(Text(folder / "picture.bmp"));
    EXPECT_EQ(RememberedFolder(), test.bOffered ? Text(folder) : QString());
    EXPECT_EQ(IsFolderForFiles(Text(folder)), test.bOffered);
}

INSTANTIATE_TEST_SUITE_P(Folders, OfferedFolderTest, ::testing::ValuesIn(kOfferedFolderCases),
                         CaseName());

namespace
{
enum class ECommand
{
    ExportPage, // File > Export page…
    Save,       // the page's SAVE
    Open,       // the page's OPEN
    FileOpen,   // File > Open…
    Import,     // File > Import picture…, the import dialog accepted
};

struct RememberCase
{
    const char* name;
    friend void PrintTo(const RememberCase& test, std::ostream* pStream) { *pStream << test.name; }
    ECommand command = ECommand::Save;
    // The file chosen in the dialog: its name in the test's new folder, or a
    // whole path.
    const char* file = "";
    bool bInNewFolder = true;
    bool bRemembered = false; // the new folder, else the earlier one stays
};

// good.bmp: a picture the page takes; notes.bmp: text.
const RememberCase kRememberCases[] = {
    {.name = "ExportWritten",
     .command = ECommand::ExportPage,
     .file = "x.bin",
     .bRemembered = true},
    {.name = "ExportIntoProc",
     .command = ECommand::ExportPage,
     .file = "/proc/x.bin",
     .bInNewFolder = false},
    {.name = "ExportIntoAMissingFolder", .command = ECommand::ExportPage, .file = "none/x.bin"},
    {.name = "SaveWritten", .command = ECommand::Save, .file = "x.bmp", .bRemembered = true},
    {.name = "SaveIntoProc",
     .command = ECommand::Save,
     .file = "/proc/x.bmp",
     .bInNewFolder = false},
    {.name = "OpenRead", .command = ECommand::Open, .file = "good.bmp", .bRemembered = true},
    {.name = "OpenRefused", .command = ECommand::Open, .file = "notes.bmp"},
    {.name = "FileOpenRead",
     .command = ECommand::FileOpen,
     .file = "good.bmp",
     .bRemembered = true},
    {.name = "FileOpenMissing", .command = ECommand::FileOpen, .file = "missing.bmp"},
    {.name = "ImportRead", .command = ECommand::Import, .file = "good.bmp", .bRemembered = true},
    {.name = "ImportRefused", .command = ECommand::Import, .file = "notes.bmp"},
};

class RememberedFolderTest : public ::testing::TestWithParam<RememberCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_page.m_bModuleStarted);
        m_page.Start();
        fs::copy_file(fs::path(GLYPHORA_TEST_DATA_DIR) / "sample-128x64.bmp",
                      m_newFolder.Path() / "good.bmp");
        std::ofstream(m_newFolder.Path() / "notes.bmp") << "hello\n";
        // The import dialog is accepted as it opens.
        m_page.m_platform.m_onDialog = [](QDialog&) { return true; };
    }

    void Run(ECommand command)
    {
        CPainterPage& page = m_page.Page();
        switch (command)
        {
        case ECommand::ExportPage:
            page.OnExportPage();
            break;
        case ECommand::Save:
            static_cast<QAbstractButton*>(page.Control(kIdSave))->click();
            break;
        case ECommand::Open:
            static_cast<QAbstractButton*>(page.Control(kIdOpen))->click();
            break;
        case ECommand::FileOpen:
            page.OnFileOpen();
            break;
        case ECommand::Import:
            page.OnImportPicture();
            break;
        }
    }

    CPageUnderTest m_page;
    CTempFolder m_earlierFolder;
    CTempFolder m_newFolder;
};
} // namespace

TEST_P(RememberedFolderTest, IsTheFolderOfTheFileLastOpenedOrWritten)
{
    const RememberCase& test = GetParam();
    RememberFolderOf(Text(m_earlierFolder.Path() / "earlier.bmp"));
    const fs::path file = test.bInNewFolder ? m_newFolder.Path() / test.file : fs::path(test.file);
    m_page.m_platform.m_files.push_back(Text(file));

    Run(test.command);
    // Written or read: no refusal (an export only names the file written);
    // refused: the message says so.
    std::vector<QString> refusals = m_page.m_platform.MessageTexts();
    std::erase(refusals, QStringLiteral("The canvas written to x.bin."));
    EXPECT_EQ(refusals.empty(), test.bRemembered);
    EXPECT_EQ(RememberedFolder(),
              Text(test.bRemembered ? m_newFolder.Path() : m_earlierFolder.Path()));
}

INSTANTIATE_TEST_SUITE_P(Commands, RememberedFolderTest, ::testing::ValuesIn(kRememberCases),
                         CaseName());

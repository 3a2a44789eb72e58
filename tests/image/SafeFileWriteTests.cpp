/*
 * Checks that a file is either replaced completely or left as it was. The successful writes look
 * at content, mode, links and devices; the failing ones go through WriteBmpFile and look at what
 * remains in the folder. Each test that needs files works in its own CTempFolder, whose list of
 * names also shows up a temporary file left behind. The umask and errno are state of the process
 * or thread, so the tests set them just before use.
 */
#include "image/BmpCodec.h"
#include "tests/support/TestFiles.h"
#include "util/SafeFileWrite.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const std::vector<std::uint8_t> kOldContent = {'o', 'l', 'd'};

// Sets the umask for the length of one test.
class CUmask
{
public:
    // umask() sets the new mask and returns the old one, so this one call both applies the mask
    // and saves what the destructor puts back.
    explicit CUmask(mode_t mask) : m_previous(umask(mask)) {}
    ~CUmask() { umask(m_previous); }

private:
    mode_t m_previous;
};

mode_t ModeOf(const std::filesystem::path& path)
{
    // Zeroed, so that a failing stat gives mode 0 instead of whatever was on the stack.
    struct stat status
    {
    };
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    return status.st_mode & 07777;
}
} // namespace

TEST(WriteFileSafely, ReplacesTheFileWithAllPartsAndTheUsualMode)
{
    const CUmask mask(027);
    CTempFolder folder;
    const auto path = folder / "out.bin";
    WriteBytes(path, kOldContent);
    // A mode unlike the expected 0640 shows that the old file's mode is not carried over: 0666
    // less 027 is 0640.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);

    // The empty part in the middle must neither end the write early nor count as a failure; the
    // result is 100003 bytes long.
    const std::vector<std::uint8_t> first(100000, 0x5A), empty, last = {1, 2, 3};
    ASSERT_TRUE(WriteFileSafely(path, {first, empty, last}));

    std::vector<std::uint8_t> expected = first;
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(ModeOf(path), mode_t(0640)) << "0666 less the umask, as a newly created file";
    EXPECT_EQ(folder.Names(), std::set<std::string>{"out.bin"}) << "no temporary file is left";
}

TEST(WriteFileSafely, ReplacesTheFileBehindALinkAndKeepsTheLink)
{
    CTempFolder folder;
    std::filesystem::create_directory(folder / "real");
    WriteBytes(folder / "real" / "picture.bin", kOldContent);
    // The link's target is relative, so it has to be resolved from the link's folder and not from
    // the current one.
    std::filesystem::create_symlink("real/picture.bin", folder / "link.bin");

    const std::vector<std::uint8_t> content = {7, 8, 9};
    ASSERT_TRUE(WriteFileSafely(folder / "link.bin", {content}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.bin"));
    EXPECT_EQ(ReadBytes(folder / "real" / "picture.bin"), content);
}

TEST(WriteFileSafely, WritesDevicesInPlace)
{
    const std::vector<std::uint8_t> content(5000, 0x11);
    EXPECT_TRUE(WriteFileSafely("/dev/null", {content}));
    // A full disk: every write to /dev/full fails with ENOSPC.
    errno = 0;
    EXPECT_FALSE(WriteFileSafely("/dev/full", {content}));
    // The reason must survive any clean-up done after the failed write.
    EXPECT_EQ(errno, ENOSPC);
    for (const char* device : {"/dev/null", "/dev/full"})
    {
        // Replacing by rename would put a regular file in the device's place, which root is able
        // to do.
        EXPECT_TRUE(std::filesystem::is_character_file(device)) << device << " is still a device";
    }
}

TEST(WriteBmpFile, FailingWriteLeavesNoFileAndNothingChanged)
{
    // Root may write in any folder whatever its mode, so these folders cannot
    // be written for other reasons.
    CTempFolder folder;
    WriteBytes(folder / "plain", kOldContent);
    std::filesystem::create_directory(folder / "dir");
    const std::vector<std::uint8_t> pixels(24576, 0xFF);
    const struct
    {
        const char* name;
        std::filesystem::path path;
    } cases[] = {
        {"the folder is a regular file", folder / "plain" / "out.bmp"},
        {"the folder does not exist", folder / "missing" / "out.bmp"},
        {"a folder no one may create files in", "/proc/glyphora-out.bmp"},
        {"the target is a folder", folder / "dir"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WriteBmpFile(pixels, c.path));
    }
    EXPECT_FALSE(std::filesystem::exists("/proc/glyphora-out.bmp"));
    // Only the two entries made above may be there; a temporary file from a failed attempt would
    // be a third.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"dir", "plain"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "dir"));
    EXPECT_EQ(ReadBytes(folder / "plain"), kOldContent);
}

TEST(WriteBmpFile, FullDiskLeavesTheOldFileIntact)
{
    CTempFolder folder;
    const auto path = folder / "picture.bmp";
    WriteBytes(path, kOldContent);

    // A child process whose files may not grow past 4 KiB runs out of room
    // in the middle of the pixels, as on a full disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // By default SIGXFSZ kills the process at the limit, and the write would never return its
        // error.
        std::signal(SIGXFSZ, SIG_IGN); // report EFBIG instead of ending the process
        const rlimit limit{4096, 4096};
        // Set in the child only, so the test program's own limit stays as it is.
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool bWritten = WriteBmpFile(std::vector<std::uint8_t>(24576, 0xFF), path);
        // _exit skips the destructors and exit handlers the child inherited from the test program,
        // so folder is not destroyed a second time here.
        _exit(bWritten ? 0 : errno == EFBIG ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code to look at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "0: reported written, 2: failed for another reason";
    EXPECT_EQ(ReadBytes(path), kOldContent);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"picture.bmp"});
}

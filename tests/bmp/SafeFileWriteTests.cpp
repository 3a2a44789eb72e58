/*
 * Writes files through WriteFileSafely and WriteBmpFile under real conditions: modes, owners,
 * links, descriptors, devices and a disk that fills up. After a write the tests look at the bytes,
 * the mode, errno or the names in the folder, where a leftover temporary file would show. Limits
 * and signal handlers belong to a whole process, so the tests that change them fork a child and
 * judge it by its exit code or by the signal that ended it. Two tests need root and are skipped
 * for other users.
 */
#include "bmp/BmpCodec.h"
#include "tests/support/TestFiles.h"
#include "util/SafeFileWrite.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Put in a file before a write, so that an untouched file can be told from a replaced, emptied or
// half-written one.
const std::vector<std::uint8_t> kOldContent = {'o', 'l', 'd'};

// Sets the umask for the length of one test.
class CUmask
{
public:
    // umask can only be read by setting it, and the call gives the earlier value back. It holds
    // for the whole process, so the destructor must restore it before other tests create files.
    explicit CUmask(mode_t mask) : m_previous(umask(mask)) {}
    ~CUmask() { umask(m_previous); }

private:
    mode_t m_previous;
};

mode_t ModeOf(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    // Drops the file type and keeps the permissions together with the setuid, setgid and sticky
    // bits.
    return status.st_mode & 07777;
}
// Writes a 128 x 64 picture to path in a child process whose files may not
// grow past 4 KiB, so that the write runs out of room in the middle of the
// pixels, as on a full disk; prepare runs in the child first. Gives the
// child's wait status; it exits with 0 when the write reported success, 1
// when it failed with EFBIG, 2 when it failed otherwise.
int WriteWithFileSizeLimit(const std::filesystem::path& path, const std::function<void()>& prepare)
{
    const pid_t child = fork();
    if (child == 0)
    {
        prepare();
        const rlimit limit{4096, 4096}, noCoreFile{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
        // SIGXFSZ and SIGQUIT end a process with a core dump by default; the zero limit keeps core
        // files from being left behind.
        setrlimit(RLIMIT_CORE, &noCoreFile);
        // 54 bytes of headers and 24576 of pixels make 24630, so the 4096-byte limit is met about
        // a sixth of the way through.
        const bool bWritten = WriteBmpFile(std::vector<std::uint8_t>(24576, 0xFF), path);
        // _exit skips the exit handlers and destructors the child inherited from the test program;
        // those are for the parent to run, once.
        _exit(bWritten ? 0 : errno == EFBIG ? 1 : 2);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
}

// The signal that the case of the stop guard's test sends.
int s_signalOfCase = 0;
void RaiseSignalOfCase(int)
{
    // A handler is given only the number of the signal it caught, SIGXFSZ here, so the signal to
    // send has to come from the global variable.
    raise(s_signalOfCase);
}
} // namespace

TEST(WriteFileSafely, ReplacesTheFileWithAllPartsAndKeepsItsMode)
{
    // This mask would take bits from three of the modes below (0604 would become 0600), so a mode
    // that is merely passed to the creation of a file would not survive.
    const CUmask mask(027);
    CTempFolder folder;
    // The empty part stands between two others, so it must neither end the write early nor add a
    // byte: 100000 + 0 + 3 bytes are expected.
    const std::vector<std::uint8_t> first(100000, 0x5A), empty, last = {1, 2, 3};
    std::vector<std::uint8_t> expected = first;
    expected.insert(expected.end(), last.begin(), last.end());
    const std::pair<mode_t, const char*> modes[] = {
        {0600, "0600"}, {0640, "0640"}, {0644, "0644"}, {0755, "0755"}, {0604, "0604"}};
    for (const auto& [mode, name] : modes)
    {
        SCOPED_TRACE(name);
        const auto path = folder / name;
        WriteBytes(path, kOldContent);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(WriteFileSafely(path, {first, empty, last}));
        EXPECT_EQ(ReadBytes(path), expected);
        EXPECT_EQ(ModeOf(path), mode);
    }
    ASSERT_TRUE(WriteFileSafely(folder / "new.bin", {last}));
    EXPECT_EQ(ModeOf(folder / "new.bin"), mode_t(0640)) << "0666 less the umask, as a new file";
    EXPECT_EQ(folder.Names(),
              (std::set<std::string>{"0600", "0640", "0644", "0755", "0604", "new.bin"}))
        << "no temporary file is left";
}

TEST(WriteFileSafely, FileWithoutWritePermissionIsTreatedAsTheShellTreatsIt)
{
    CTempFolder folder;
    const auto path = folder / "locked.bin";
    WriteBytes(path, kOldContent);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // What the shell's > makes of the same file: refused for a user, written
    // for root.
    WriteBytes(folder / "probe.bin", kOldContent);
    ASSERT_EQ(chmod((folder / "probe.bin").c_str(), 0444), 0);
    // The redirection fails inside the parentheses, when 2>/dev/null already holds, so the shell's
    // message does not reach the test output. The probe is a file of its own because > empties it.
    const std::string command = "(: > '" + (folder / "probe.bin").string() + "') 2>/dev/null";
    const bool bShellWrites = std::system(command.c_str()) == 0;
    // Removed before the write, so that the check of the names at the end sees only what
    // WriteFileSafely left.
    std::filesystem::remove(folder / "probe.bin");

    const std::vector<std::uint8_t> content = {4, 5, 6};
    // Cleared first, so that an EACCES from an earlier call cannot pass for the one expected
    // below.
    errno = 0;
    EXPECT_EQ(WriteFileSafely(path, {content}), bShellWrites);
    if (bShellWrites)
    {
        EXPECT_EQ(ReadBytes(path), content);
        EXPECT_EQ(ModeOf(path), mode_t(0444));
    }
    else
    {
        EXPECT_EQ(errno, EACCES) << "Permission denied, as the shell says";
        EXPECT_EQ(ReadBytes(path), kOldContent);
    }
    EXPECT_EQ(folder.Names(), std::set<std::string>{"locked.bin"});
}

TEST(WriteFileSafely, RootKeepsTheOwnerOfAReplacedFile)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    CTempFolder folder;
    const auto path = folder / "theirs.bin";
    WriteBytes(path, kOldContent);
    ASSERT_EQ(chown(path.c_str(), 4321, 8765), 0);
    // Comes after chown, because a change of owner can clear the setuid and setgid bits, and 06750
    // has both.
    ASSERT_EQ(chmod(path.c_str(), 06750), 0);
    ASSERT_TRUE(WriteFileSafely(path, {kOldContent}));
    struct stat status
    {
    };
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, uid_t(4321));
    EXPECT_EQ(status.st_gid, gid_t(8765));
    EXPECT_EQ(status.st_mode & 07777, mode_t(06750)) << "the owner first, then the mode";
}

TEST(WriteFileSafely, WritesThroughSymbolicLinksAndKeepsThem)
{
    const std::vector<std::uint8_t> content = {7, 8, 9};
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
        std::string written;                                    // through the first link
        std::string file;                                       // the file that gets the bytes
    };
    const Case cases[] = {
        {"to a file", {{"link.bin", "real/picture.bin"}}, "link.bin", "real/picture.bin"},
        {"dangling: the file it names is created",
         {{"link.bin", "real/new.bin"}},
         "link.bin",
         "real/new.bin"},
        {"a chain of links, one inside the folder",
         {{"first.bin", "real/second.bin"}, {"real/second.bin", "new.bin"}},
         "first.bin",
         "real/new.bin"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        std::filesystem::create_directory(folder / "real");
        WriteBytes(folder / "real" / "picture.bin", kOldContent);
        for (const auto& [name, target] : c.links)
        {
            // A relative target counts from the folder of the link, not from the current one:
            // real/second.bin pointing to new.bin means real/new.bin.
            std::filesystem::create_symlink(target, folder / name);
        }
        ASSERT_TRUE(WriteFileSafely(folder / c.written, {content}));
        for (const auto& [name, target] : c.links)
        {
            EXPECT_TRUE(std::filesystem::is_symlink(folder / name)) << name;
            // The target is compared as well, since a link that was removed and made anew with
            // another target would still be a link.
            EXPECT_EQ(std::filesystem::read_symlink(folder / name), target) << name;
        }
        EXPECT_EQ(ReadBytes(folder / c.file), content);
    }
    CTempFolder folder;
    std::filesystem::create_symlink("missing/new.bin", folder / "link.bin");
    EXPECT_FALSE(WriteFileSafely(folder / "link.bin", {content})) << "a link into no folder";
    EXPECT_EQ(errno, ENOENT);
    std::filesystem::create_symlink("loop.bin", folder / "loop.bin");
    EXPECT_FALSE(WriteFileSafely(folder / "loop.bin", {content})) << "a link to itself";
    EXPECT_EQ(errno, ELOOP);
    // Neither failure may leave a temporary file or create the missing folder.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"link.bin", "loop.bin"}));
}

TEST(WriteFileSafely, LinkOfAnotherUserInASharedFolderIsNotFollowed)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "only root can make a link that belongs to another user";
    }
    // A sticky folder that anyone may write, as /tmp, and a file outside it.
    CTempFolder folder;
    const auto shared = folder / "shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    WriteBytes(folder / "precious.bin", kOldContent);
    std::filesystem::create_symlink(folder / "precious.bin", shared / "planted.bin");
    // lchown changes the link itself; chown would follow it and give precious.bin away instead.
    ASSERT_EQ(lchown((shared / "planted.bin").c_str(), 4321, 4321), 0);
    std::filesystem::create_symlink(folder / "precious.bin", shared / "mine.bin");

    const std::vector<std::uint8_t> content = {1, 2};
    errno = 0;
    // Both links lie in the same folder and lead to the same file; only their owner differs. The
    // refused one goes first, because the accepted write changes precious.bin and the check for
    // the old content would then fail.
    EXPECT_FALSE(WriteFileSafely(shared / "planted.bin", {content}));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(ReadBytes(folder / "precious.bin"), kOldContent);
    EXPECT_TRUE(WriteFileSafely(shared / "mine.bin", {content})) << "the program's own link";
    EXPECT_EQ(ReadBytes(folder / "precious.bin"), content);
}

TEST(WriteFileSafely, OwnDescriptorsAreWrittenThroughAtTheirPosition)
{
    CTempFolder folder;
    const std::vector<std::uint8_t> content = {'n', 'e', 'w'};
    std::vector<std::uint8_t> appended = kOldContent;
    appended.insert(appended.end(), content.begin(), content.end());
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"})
    {
        SCOPED_TRACE(prefix);
        const auto path = folder / "all.bin";
        // Each pass starts again from the old content, or the second would find the bytes the
        // first one appended.
        WriteBytes(path, kOldContent);
        struct stat before
        {
        };
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        // As the shell's >> opens it.
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // The path names a descriptor of this very process, so the bytes have to go through its
        // open file. With O_APPEND they land after the old ones, which gives "oldnew"; a file
        // opened anew and emptied would hold "new" alone.
        EXPECT_TRUE(WriteFileSafely(prefix + std::to_string(fd), {content}));
        close(fd);
        EXPECT_EQ(ReadBytes(path), appended);
        struct stat after
        {
        };
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        // A temporary file renamed over the path would have the right name but another inode.
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a replacement";
        EXPECT_EQ(folder.Names(), std::set<std::string>{"all.bin"});
    }
    errno = 0;
    EXPECT_FALSE(WriteFileSafely("/dev/fd/987", {content})) << "a descriptor that is not open";
    EXPECT_EQ(errno, EBADF);
}

TEST(WriteFileSafely, WritesDevicesInPlace)
{
    const std::vector<std::uint8_t> content(5000, 0x11);
    EXPECT_TRUE(WriteFileSafely("/dev/null", {content}));
    // A full disk: every write to /dev/full fails with ENOSPC.
    errno = 0;
    EXPECT_FALSE(WriteFileSafely("/dev/full", {content}));
    EXPECT_EQ(errno, ENOSPC);
    for (const char* device : {"/dev/null", "/dev/full"})
    {
        // Root could rename a regular file over a device, so a write that replaced its target
        // would show here.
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
    // A full 64 rows of 384 bytes, so the pixels are acceptable and the path is left as the reason
    // for each failure.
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
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"dir", "plain"}));
    // A temporary file made inside the target folder would not show among the names of the outer
    // one, so this folder is looked at separately.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "dir"));
    EXPECT_EQ(ReadBytes(folder / "plain"), kOldContent);
}

TEST(WriteBmpFile, FullDiskLeavesTheOldFileIntact)
{
    CTempFolder folder;
    const auto path = folder / "picture.bmp";
    WriteBytes(path, kOldContent);

    // By default SIGXFSZ would end the child inside the write. Once it is ignored, the write call
    // itself fails, and the error path of the writer is what gets tested.
    const int status =
        WriteWithFileSizeLimit(path, [] { std::signal(SIGXFSZ, SIG_IGN); }); // EFBIG instead
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "0: reported written, 2: failed for another reason";
    EXPECT_EQ(ReadBytes(path), kOldContent);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"picture.bmp"});
}

TEST(CSafeWriteStopGuard, StopSignalDuringTheWriteRemovesTheTemporary)
{
    // The file size limit stops the write in its middle: the kernel sends
    // SIGXFSZ there, and a handler of the test's turns it into the signal of
    // the case, so each arrives while the temporary file exists.
    const struct
    {
        const char* name;
        int signalNumber;
    } cases[] = {
        {"SIGINT", SIGINT},   {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},
        {"SIGPIPE", SIGPIPE}, {"SIGQUIT", SIGQUIT}, {"SIGXFSZ", SIGXFSZ},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        const auto path = folder / "picture.bmp";
        WriteBytes(path, kOldContent);
        // Declared out here so that the guard lives on after the prepare function returns and is
        // still there during the write. The child fills its own copy; the parent's stays empty,
        // and its signal handling is not touched.
        std::optional<CSafeWriteStopGuard> guard; // in the child only
        const int status = WriteWithFileSizeLimit(path,
                                                  [&c, &guard]
                                                  {
                                                      // The guard goes in before the test's SIGXFSZ
                                                      // handler. The other way round, the guard would put
                                                      // its own handler over the test's, and the signal of
                                                      // the case would not be sent.
                                                      guard.emplace();
                                                      // SIGXFSZ needs no handler of the test's: the kernel
                                                      // sends it, and the guard meets it directly.
                                                      if (c.signalNumber != SIGXFSZ)
                                                      {
                                                          s_signalOfCase = c.signalNumber;
                                                          std::signal(SIGXFSZ, RaiseSignalOfCase);
                                                      }
                                                  });
        // An exit code is not enough: whoever waits for the program must still see that a signal
        // ended it, and which one.
        ASSERT_TRUE(WIFSIGNALED(status)) << "ended by the signal, as without the guard";
        EXPECT_EQ(WTERMSIG(status), c.signalNumber);
        EXPECT_EQ(folder.Names(), std::set<std::string>{"picture.bmp"});
        EXPECT_EQ(ReadBytes(path), kOldContent);
    }
}

TEST(CSafeWriteStopGuard, PutsTheEarlierHandlersBackAndKeepsIgnoredSignalsIgnored)
{
    // The handlers are changed in a child, so that the test program keeps its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const auto handler = [](int) {};
        std::signal(SIGHUP, SIG_IGN);
        std::signal(SIGTERM, handler);
        bool bKept = true;
        {
            const CSafeWriteStopGuard guard;
            // std::signal gives back the earlier handler, which serves here as the question;
            // setting SIG_IGN again changes nothing if the guard left the signal ignored.
            bKept = std::signal(SIGHUP, SIG_IGN) == SIG_IGN;
        }
        // Asked after the guard's scope has ended: SIGTERM must have the test's handler again, and
        // SIGINT, which the test did not set, its default.
        bKept = bKept && std::signal(SIGTERM, SIG_DFL) == handler &&
                std::signal(SIGINT, SIG_DFL) == SIG_DFL;
        _exit(bKept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

#include "util/SafeFileWrite.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool WriteAllBytes(int fd, ByteParts parts)
{
    for (std::span<const std::uint8_t> part : parts)
    {
        while (!part.empty())
        {
            const ssize_t written = write(fd, part.data(), part.size());
            if (written < 0 && errno == EINTR)
            {
                continue;
            }
            if (written <= 0)
            {
                // A write that takes nothing would otherwise loop for ever.
                if (written == 0)
                {
                    errno = ENOSPC;
                }
                return false;
            }
            part = part.subspan(std::size_t(written));
        }
    }
    return true;
}

namespace
{
// The temporary file of the write in progress, for the stop signals' handler:
// the name lies in a static buffer, published by a lock-free atomic, so that
// the handler needs nothing but unlink.
enum ETemporaryState : int
{
    kNoTemporary,
    kNaming, // a write is filling in the name
    kNamed,
};
std::atomic<int> g_temporaryState{kNoTemporary};
static_assert(std::atomic<int>::is_always_lock_free);
char g_temporaryName[PATH_MAX];

// Takes the slot for this write; false when another write holds it (that
// write's temporary is the one the stop signals remove).
bool ClaimTemporarySlot()
{
    int expected = kNoTemporary;
    return g_temporaryState.compare_exchange_strong(expected, kNaming);
}

void NameTemporary(const std::filesystem::path& name)
{
    const std::string& text = name.native();
    g_temporaryState = kNaming;
    if (text.size() < sizeof g_temporaryName)
    {
        std::memcpy(g_temporaryName, text.c_str(), text.size() + 1);
        g_temporaryState = kNamed;
    }
}

void ReleaseTemporarySlot()
{
    g_temporaryState = kNoTemporary;
}

void OnStopSignal(int signalNumber)
{
    if (g_temporaryState.load() == kNamed)
    {
        unlink(g_temporaryName);
    }
    // The handler was reset on entry (SA_RESETHAND), so the signal ends the
    // program as it would have.
    raise(signalNumber);
}

// Creates a file of a name nobody else uses in folder. The name is short and
// fixed in length, so a long target name cannot push it past the limit.
int CreateTemporaryIn(const std::filesystem::path& folder, std::filesystem::path& created,
                      bool bTracked)
{
    static std::atomic<unsigned> s_counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string name = ".glyphora-" + std::to_string(getpid()) + "-" +
                                 std::to_string(s_counter.fetch_add(1)) + ".tmp";
        created = folder / name;
        // Named before it exists, so that no moment is left in which a stop
        // signal would leave it behind.
        if (bTracked)
        {
            NameTemporary(created);
        }
        // O_EXCL makes the name ours alone; mode 0666 lets the umask decide, as
        // for any newly created file.
        const int fd = open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
        {
            return fd;
        }
    }
    return -1;
}

// Gives the new file the owner, group and permission bits of the one it
// replaces, as far as the system allows: a user other than root can keep only
// a group of their own, and some file systems keep no modes. The owner goes
// first, as changing it may clear the set-user-ID bit.
void KeepOwnerAndMode(int fd, const struct stat& old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
    {
        (void)fchown(fd, uid_t(-1), old.st_gid);
    }
    (void)fchmod(fd, old.st_mode & 07777);
}

// Writes the parts to a temporary file beside target, flushes it to the disk
// and renames it over target.
bool ReplaceFile(const std::filesystem::path& target, const struct stat* pOld, ByteParts parts)
{
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const bool bTracked = ClaimTemporarySlot();
    std::filesystem::path temporary;
    const int fd = CreateTemporaryIn(folder, temporary, bTracked);
    if (fd < 0)
    {
        const int openErrno = errno;
        if (bTracked)
        {
            ReleaseTemporarySlot();
        }
        errno = openErrno;
        return false;
    }
    if (pOld != nullptr)
    {
        KeepOwnerAndMode(fd, *pOld);
    }
    const bool bWritten = WriteAllBytes(fd, parts) && fsync(fd) == 0;
    const int writeErrno = errno;
    // Some file systems report a failed write only when the file is closed.
    const bool bClosed = close(fd) == 0;
    const bool bReplaced = bWritten && bClosed && rename(temporary.c_str(), target.c_str()) == 0;
    const int savedErrno = bWritten ? errno : writeErrno;
    if (!bReplaced)
    {
        unlink(temporary.c_str());
    }
    if (bTracked)
    {
        ReleaseTemporarySlot();
    }
    errno = savedErrno;
    return bReplaced;
}

// A device or a pipe can only be written to (/dev/null): a file renamed over
// it would take its place.
bool WriteInPlace(const std::filesystem::path& path, ByteParts parts)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        return false;
    }
    const bool bWritten = WriteAllBytes(fd, parts);
    const int writeErrno = errno;
    const bool bClosed = close(fd) == 0;
    if (!bWritten)
    {
        errno = writeErrno;
    }
    return bWritten && bClosed;
}

// The descriptor that path names when it is an entry of the program's own
// descriptor folder (/proc/PID/fd, which /dev/fd and /proc/self/fd lead to,
// or a thread's /proc/PID/task/TID/fd).
std::optional<int> OwnDescriptorNamed(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    if (name.empty() || name.size() > 9 ||
        name.find_first_not_of("0123456789") != std::string::npos)
    {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(
        path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), error);
    const std::filesystem::path process = "/proc/" + std::to_string(getpid());
    const bool bOwn =
        !error && folder.filename() == "fd" &&
        (folder.parent_path() == process || folder.parent_path().parent_path() == process / "task");
    if (!bOwn)
    {
        return std::nullopt;
    }
    return std::stoi(name);
}

// Whether the kernel's rule for links in shared folders lets the program
// follow the link at path, whose own status is link: a link in a sticky
// folder that anyone may write is followed only when it belongs to the
// program's user or to the folder's owner.
bool MayFollowLink(const std::filesystem::path& path, const struct stat& link)
{
    struct stat folder
    {
    };
    const std::filesystem::path parent =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (stat(parent.c_str(), &folder) != 0)
    {
        return false;
    }
    const bool bShared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !bShared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}
} // namespace

bool WriteFileSafely(const std::filesystem::path& path, ByteParts parts)
{
    // Each link is followed by hand, so that one that dangles is written
    // through as well and the program's own descriptors are recognised on
    // the way; as many links as the system follows at most.
    std::filesystem::path target = path;
    for (int links = 0; links <= 40; ++links)
    {
        if (const std::optional<int> fd = OwnDescriptorNamed(target))
        {
            return WriteAllBytes(*fd, parts);
        }
        struct stat status
        {
        };
        if (lstat(target.c_str(), &status) != 0)
        {
            return errno == ENOENT && ReplaceFile(target, nullptr, parts);
        }
        if (S_ISLNK(status.st_mode))
        {
            char linked[PATH_MAX];
            const ssize_t length = readlink(target.c_str(), linked, sizeof linked - 1);
            if (length < 0)
            {
                return false;
            }
            if (!MayFollowLink(target, status))
            {
                errno = EACCES;
                return false;
            }
            target = target.parent_path() / std::string(linked, std::size_t(length));
            continue;
        }
        if (S_ISDIR(status.st_mode))
        {
            errno = EISDIR;
            return false;
        }
        if (!S_ISREG(status.st_mode))
        {
            return WriteInPlace(target, parts);
        }
        // As the shell's > would find it: root may write any file, other users
        // only what its mode grants them; a read-only file system refuses all.
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        {
            return false;
        }
        return ReplaceFile(target, &status, parts);
    }
    errno = ELOOP;
    return false;
}

namespace
{
// The stop signals, and what they did before the guard: one guard at a time.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXFSZ};
struct sigaction g_previousActions[std::size(kStopSignals)];
bool g_bInstalled[std::size(kStopSignals)];
} // namespace

CSafeWriteStopGuard::CSafeWriteStopGuard()
{
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    {
        g_bInstalled[i] = false;
        if (sigaction(kStopSignals[i], nullptr, &g_previousActions[i]) != 0 ||
            g_previousActions[i].sa_handler == SIG_IGN)
        {
            continue;
        }
        struct sigaction action
        {
        };
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        g_bInstalled[i] = sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
}

CSafeWriteStopGuard::~CSafeWriteStopGuard()
{
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    {
        if (g_bInstalled[i])
        {
            sigaction(kStopSignals[i], &g_previousActions[i], nullptr);
        }
    }
}

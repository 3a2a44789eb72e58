#include "sim/ModulePageStore.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{
constexpr off_t kStoreSize = off_t(kStoredPageCount * kPageImageSize);

// "<what> <name>: <the system's reason>", e.g. for the errno of a failed call.
std::string Failure(int errorNumber, const char* what, const std::string& name)
{
    return what + name + ": " + std::generic_category().message(errorNumber);
}

// Reads or writes all of count bytes at offset, carrying on after short and
// interrupted transfers; false (errno set) when that could not be done.
template <typename Transfer, typename Byte>
bool TransferAll(Transfer transfer, int hFile, Byte* pBytes, std::size_t count, off_t offset)
{
    while (count > 0)
    {
        const ssize_t done = transfer(hFile, pBytes, count, offset);
        if (done < 0 && errno == EINTR)
        {
            continue;
        }
        if (done <= 0)
        {
            if (done == 0)
            {
                errno = EIO; // the file ended early: it changed under us
            }
            return false;
        }
        pBytes += done;
        count -= std::size_t(done);
        offset += done;
    }
    return true;
}

// Earlier versions of the module rewrote the whole store through a
// temporary file beside it (.glyphora-PID-N.tmp, 512 KiB when complete) and
// left it there when killed. Those whose writer has gone are removed; the
// temporaries of other programs (convert's are a few KiB) and of programs
// that still run are left alone.
void RemoveStaleTemporaries(const std::filesystem::path& store)
{
    static const std::regex kTemporaryName(R"(\.glyphora-([0-9]+)-[0-9]+\.tmp)");
    std::error_code error;
    const std::filesystem::path folder =
        store.has_parent_path() ? store.parent_path() : std::filesystem::path(".");
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, match, kTemporaryName) || entry.is_symlink(error) ||
            !entry.is_regular_file(error) || entry.file_size(error) != std::uintmax_t(kStoreSize))
        {
            continue;
        }
        const long writer = std::strtol(match[1].str().c_str(), nullptr, 10);
        if (writer > 0 && ::kill(pid_t(writer), 0) != 0 && errno == ESRCH)
        {
            std::filesystem::remove(entry.path(), error);
        }
    }
}
} // namespace

// The pages lie back to back in memory just as in the file.
static_assert(sizeof(OledPageImage) == kPageImageSize);

CPageStore::~CPageStore()
{
    Close();
}

void CPageStore::Close()
{
    if (m_hFile >= 0)
    {
        ::close(m_hFile);
        m_hFile = -1;
    }
}

bool CPageStore::Open(const std::filesystem::path& path, std::vector<OledPageImage>& pages,
                      std::string& reason)
{
    Close();
    const std::string name = path.string();
    // Not blocking, so that a pipe or a device put there cannot hold the
    // start; anything but a regular file is refused right after.
    const int hFile =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (hFile < 0)
    {
        reason = Failure(errno, "cannot open the store ", name);
        return false;
    }
    const auto refuse = [&](std::string why)
    {
        reason = std::move(why);
        ::close(hFile);
        return false;
    };
    struct stat status
    {
    };
    if (::fstat(hFile, &status) != 0)
    {
        return refuse(Failure(errno, "cannot open the store ", name));
    }
    if (!S_ISREG(status.st_mode))
    {
        return refuse("the store " + name + " is not a regular file");
    }
    if (::flock(hFile, LOCK_EX | LOCK_NB) != 0)
    {
        return refuse(errno == EWOULDBLOCK
                          ? "the store " + name + " is in use by another virtual module"
                          : Failure(errno, "cannot lock the store ", name));
    }
    // Sized under the lock, so that two modules starting at once cannot both
    // take an empty file for new.
    if (::fstat(hFile, &status) == 0 && status.st_size == 0 && ::ftruncate(hFile, kStoreSize) != 0)
    {
        return refuse(Failure(errno, "cannot make the store ", name));
    }
    if (::fstat(hFile, &status) != 0 || status.st_size != kStoreSize)
    {
        return refuse("the store " + name + " is not a store of 512 pages (" +
                      std::to_string(status.st_size) + " bytes, not " + std::to_string(kStoreSize) +
                      ")");
    }
    std::vector<OledPageImage> read(kStoredPageCount);
    if (!TransferAll(::pread, hFile, read.front().data(), std::size_t(kStoreSize), 0))
    {
        return refuse(Failure(errno, "cannot read the store ", name));
    }
    pages = std::move(read);
    m_hFile = hFile;
    RemoveStaleTemporaries(path);
    return true;
}

bool CPageStore::StorePage(int page, const OledPageImage& image, std::string& reason)
{
    if (m_hFile < 0 || page < 0 || std::size_t(page) >= kStoredPageCount)
    {
        reason = std::generic_category().message(EBADF);
        return false;
    }
    // One write of the page at its place: 1024 bytes that lie within one
    // memory page of the file, so a kill cannot cut them.
    if (!TransferAll(::pwrite, m_hFile, image.data(), image.size(),
                     off_t(page) * off_t(kPageImageSize)) ||
        ::fdatasync(m_hFile) != 0)
    {
        reason = std::generic_category().message(errno);
        return false;
    }
    return true;
}

#include "bmp/BmpCodec.h"
#include "bmp/PagePicture.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TestFiles.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Files whose headers claim far more than a picture needs, made sparse so
// that a gibibyte costs no disk space.
namespace
{
constexpr std::uint64_t kGiB = 1024 * 1024 * 1024;
// Generous for a 24 KiB picture, far below any file read in whole.
constexpr long kMemoryGrowthLimitKiB = 8 * 1024;

long VirtualMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key)
    {
        if (key == "VmSize:" && status >> value)
        {
            return value;
        }
    }
    return 0;
}

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Exit codes of the bodies, and of a body that threw.
constexpr int kAccepted = 0;
constexpr int kRefused = 1;
constexpr int kWrongResult = 2;
constexpr int kThrew = 3;

// What the body run in a child process gave.
struct CLimitedRun
{
    bool bExited = false; // false: a signal ended it
    int exitCode = -1;
    long growthKiB = -1; // growth of the peak resident memory while the body ran
};

// Runs body in a child process whose address space may grow by at most
// 64 MiB (not under AddressSanitizer, which needs all of it); the exit code
// is the body's result, or kThrew.
CLimitedRun RunWithLimitedMemory(const std::function<int()>& body)
{
    int ends[2];
    if (pipe(ends) != 0)
    {
        return {};
    }
    const pid_t child = fork();
    if (child == 0)
    {
        close(ends[0]);
        if (!kUnderAddressSanitizer)
        {
            const rlim_t limit = rlim_t(VirtualMemoryKiB() + 64 * 1024) * 1024;
            const rlimit memory{limit, limit};
            setrlimit(RLIMIT_AS, &memory);
        }
        const long before = PeakResidentKiB();
        int result = kThrew;
        try
        {
            result = body();
        }
        catch (...)
        {
            // Would have ended the program (std::bad_alloc, for one).
        }
        const long growth = PeakResidentKiB() - before;
        const bool bSent = write(ends[1], &growth, sizeof growth) == ssize_t(sizeof growth);
        _exit(bSent ? result : 100);
    }
    close(ends[1]);
    CLimitedRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child)
    {
        run.bExited = WIFEXITED(status);
        run.exitCode = run.bExited ? WEXITSTATUS(status) : -1;
        if (read(ends[0], &run.growthKiB, sizeof run.growthKiB) != ssize_t(sizeof run.growthKiB))
        {
            run.growthKiB = -1;
        }
    }
    close(ends[0]);
    return run;
}

} // namespace

TEST(LargeBmpFile, OnlyTheRowsOfThePictureAreRead)
{
    CTempFolder folder;
    const std::optional<std::vector<std::uint8_t>> sample =
        ReadPagePicture(TestDataPath("sample-128x64.bmp"));
    ASSERT_TRUE(sample);
    struct Case
    {
        const char* name;
        std::filesystem::path file;
        int pageResult;    // of ReadPagePicture
        int generalResult; // of ReadBmpFile
    };
    const Case cases[] = {
        {"1 GiB file, bfSize 0xFFFFFFFF, 128 x 64",
         MakeSparsePicture(folder / "big.bmp", 0xFFFFFFFF, 128, 64, kGiB), kAccepted, kAccepted},
        {"1 GiB file, bfSize 0xFFFFFFFF, 30000 x 30000",
         MakeSparsePicture(folder / "huge.bmp", 0xFFFFFFFF, 30000, 30000, kGiB), kRefused,
         kRefused},
        {"headers of a 30000 x 30000 picture alone",
         MakeSparsePicture(folder / "headers.bmp", 0xFFFFFFFF, 30000, 30000, 54), kRefused,
         kRefused},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CLimitedRun page = RunWithLimitedMemory(
            [&]
            {
                const auto rgb = ReadPagePicture(c.file);
                return !rgb ? kRefused : *rgb == *sample ? kAccepted : kWrongResult;
            });
        ASSERT_TRUE(page.bExited) << "ended by a signal";
        EXPECT_EQ(page.exitCode, c.pageResult);
        EXPECT_LT(page.growthKiB, kMemoryGrowthLimitKiB);

        const CLimitedRun general = RunWithLimitedMemory(
            [&]
            {
                const auto pixels = ReadBmpFile(c.file);
                return !pixels                           ? kRefused
                       : pixels->data.size() == 64 * 384 ? kAccepted
                                                         : kWrongResult;
            });
        ASSERT_TRUE(general.bExited) << "ended by a signal";
        EXPECT_EQ(general.exitCode, c.generalResult);
        EXPECT_LT(general.growthKiB, kMemoryGrowthLimitKiB);
    }
}

TEST(LargeBmpFile, NoMemoryForAllTheRowsIsARefusalWithItsReason)
{
    if (kUnderAddressSanitizer)
    {
        GTEST_SKIP() << "AddressSanitizer ends the program on a failed allocation";
    }
    // 16384 x 21845 pixels: 1,073,725,440 bytes of rows, all within the file.
    CTempFolder folder;
    const std::filesystem::path file =
        MakeSparsePicture(folder / "wide.bmp", 0xFFFFFFFF, 16384, 21845, kGiB);
    const CLimitedRun run = RunWithLimitedMemory(
        [&]
        {
            std::string reason;
            const auto pixels = ReadBmpFile(file, &reason);
            return pixels ? kAccepted : reason == std::strerror(ENOMEM) ? kRefused : kWrongResult;
        });
    ASSERT_TRUE(run.bExited) << "ended by a signal";
    EXPECT_EQ(run.exitCode, kRefused);
}

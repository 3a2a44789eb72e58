/*
 * Checks how CPageMapStore keeps a page map in a file: loading, saving, and Update, which loads
 * the map, lets a function change it and saves it again. Content it cannot use is moved aside and
 * replaced by an empty map with a warning, while a file it cannot reach or read makes the call
 * fail with a reason. The last tests fork processes that use the same file at once, to show that
 * readers see whole maps and that no update is lost. Forked children report through their exit
 * status and leave by _exit, so they never run the parent's remaining tests or destructors.
 */
#include "modulemap/CPageMapStore.h"
#include "modulemap/PageMapFormat.h"
#include "tests/support/TestFiles.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

OledPageImage Filled(std::uint8_t value)
{
    OledPageImage image{};
    image.fill(value);
    return image;
}

CPageMap MapWithPages(std::int32_t first, std::int32_t last, std::uint8_t fill)
{
    CPageMap map;
    for (std::int32_t page = first; page <= last; ++page)
    {
        // The frame number counts from the first page and the time from a fixed base: in a map
        // from 100 to 109, page 103 gets frame 3 and time 1700000000103.
        map.MarkWritten(page, Filled(fill), {"frames.gif", std::uint32_t(page - first), 100},
                        1700000000000 + page);
    }
    return map;
}

// Waits for a forked child and gives its exit status (-1 for a signal).
int WaitForChild(pid_t child)
{
    int status = 0;
    // A signal can interrupt the wait without the child having ended, so only that error is tried
    // again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(PageMapStore, AMissingFileIsAnEmptyMapAndIsNotCreatedByReading)
{
    CTempFolder folder;
    const CPageMapStore store(folder / "modules" / "default.pages");
    std::string warning;
    std::string reason;
    const std::optional<CPageMap> map = store.Load(&warning, &reason);
    ASSERT_TRUE(map) << reason;
    EXPECT_EQ(map->KnownCount(), 0);
    EXPECT_EQ(warning, "");
    // Even the folder must not appear, since reading alone should leave no trace.
    EXPECT_FALSE(std::filesystem::exists(folder / "modules"));
}

TEST(PageMapStore, SavesIntoANewFolderAndLoadsTheSameMap)
{
    CTempFolder folder;
    const CPageMapStore store(folder / "data" / "glyphora" / "modules" / "desk.pages");
    const CPageMap map = MapWithPages(100, 109, 0x3C);
    std::string reason;
    ASSERT_TRUE(store.Save(map, &reason)) << reason;
    EXPECT_EQ(ReadBytes(store.File()), EncodePageMap(map));
    const std::optional<CPageMap> loaded = store.Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == map);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(store.File().parent_path()))
    {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::set<std::string>{"desk.pages"}) << "no temporary file is left";
}

TEST(PageMapStore, SetsAsideAFileItCannotUseAndBeginsAFreshMap)
{
    const Bytes good = EncodePageMap(MapWithPages(3, 4, 0x11));
    Bytes otherVersion = good;
    // Byte 8 is the version. The checksum is not renewed, as the version is judged before it.
    otherVersion[8] = 3;
    Bytes flipped = good;
    // Byte 100 lies in the first page's image, so only the checksum can tell that it changed.
    flipped[100] ^= 0x01;
    const struct
    {
        const char* name;
        Bytes bytes;
        const char* word; // in the name it is moved to
    } cases[] = {
        {"an empty file", {}, "empty"},
        {"a foreign file", {'{', '}', '\n'}, "foreign"},
        {"a file of another version", otherVersion, "version-3"},
        {"a damaged file", flipped, "damaged"},
        {"a file cut short", Bytes(good.begin(), good.begin() + 500), "damaged"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        const CPageMapStore store(folder / "m.pages");
        WriteBytes(store.File(), c.bytes);
        // Both passes share one folder. Load moves the first bad file aside, then the file is
        // written again and Update has to move it aside as well, next to the first.
        for (const bool bUpdate : {false, true})
        {
            SCOPED_TRACE(bUpdate ? "Update" : "Load");
            WriteBytes(store.File(), c.bytes);
            std::string warning;
            std::string reason;
            const std::optional<CPageMap> map =
                bUpdate ? store.Update([](CPageMap& m) { m.MarkErased(9, 5); }, &warning, &reason)
                        : store.Load(&warning, &reason);
            ASSERT_TRUE(map) << reason;
            // Update applies its change to the fresh empty map, so page 9 is the one known page.
            EXPECT_EQ(map->KnownCount(), bUpdate ? 1 : 0);
            // The old file is kept, under a name that says why.
            std::vector<std::filesystem::path> aside;
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            {
                if (entry.path().filename().string().starts_with("m.pages." + std::string(c.word)))
                {
                    aside.push_back(entry.path());
                }
            }
            ASSERT_EQ(aside.size(), bUpdate ? 2u : 1u)
                << "a second set-aside gets a name of its own";
            // Directory order is not fixed, so this may be either of the two files. It does not
            // matter, because both were written with the same bytes.
            const std::filesystem::path last = aside.size() == 1 ? aside[0] : aside[1];
            // The name carries the cause, a date and a time to the second. Two moves within one
            // second would collide, so a further number may follow.
            EXPECT_TRUE(std::regex_match(
                aside[0].filename().string(),
                std::regex(std::string("m\\.pages\\.") + c.word + "-\\d{8}-\\d{6}(-\\d+)?")))
                << aside[0];
            EXPECT_EQ(ReadBytes(last), c.bytes);
            EXPECT_NE(warning.find(store.File().string()), std::string::npos) << warning;
            EXPECT_NE(warning.find("moved to " + folder.Path().string()), std::string::npos)
                << warning;
            // Load leaves nothing at the old path, while Update has saved the new map there.
            EXPECT_EQ(std::filesystem::exists(store.File()), bUpdate);
        }
    }
}

TEST(PageMapStore, AFileWhoseAsideNameWouldBeTooLongIsReportedNotLoopedOver)
{
    // A folder so deep that the map's name fits the system's limit and the
    // name it would be moved to does not.
    CTempFolder folder;
    std::filesystem::path deep = folder.Path();
    // With a PATH_MAX of 4096 the folder's path gets 4079 bytes and the map's 4087, which fits
    // into 4095. The name for a foreign file adds 24 bytes, as in ".foreign-" with date and time,
    // and 4111 does not fit.
    const std::size_t target = PATH_MAX - 1 - std::string("/m.pages").size() - 8;
    // No single folder name may exceed NAME_MAX, so the length is built from full names and the
    // last folder takes up the rest.
    while (deep.native().size() + 1 + NAME_MAX < target)
    {
        deep /= std::string(NAME_MAX, 'd');
    }
    deep /= std::string(target - deep.native().size() - 1, 'e');
    std::filesystem::create_directories(deep);
    const CPageMapStore store(deep / "m.pages");
    WriteBytes(store.File(), Bytes{'{', '}'});
    // The load runs in a child so that an endless loop ends that process and not the whole test
    // program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::alarm(30); // a loop that never ends is ended here
        std::string reason;
        const bool bLoaded = store.Load(nullptr, &reason).has_value();
        const bool bTold = reason.find("cannot be moved aside") != std::string::npos;
        ::_exit(!bLoaded && bTold ? 0 : 1);
    }
    // A child ended by the alarm died from a signal, which WaitForChild gives as -1.
    EXPECT_EQ(WaitForChild(child), 0) << "the load did not end with the reason";
    EXPECT_EQ(ReadBytes(store.File()), (Bytes{'{', '}'}));
}

TEST(PageMapStore, AFileThatCannotBeReadIsLeftAloneAndReported)
{
    // Root may read a file whatever its mode, so the refusal could not be brought about.
    if (::geteuid() == 0)
    {
        GTEST_SKIP() << "root reads every file";
    }
    CTempFolder folder;
    const CPageMapStore store(folder / "m.pages");
    const Bytes good = EncodePageMap(MapWithPages(3, 4, 0x11));
    WriteBytes(store.File(), good);
    ASSERT_EQ(::chmod(store.File().c_str(), 0), 0);
    std::string reason;
    EXPECT_FALSE(store.Load(nullptr, &reason));
    EXPECT_NE(reason.find("Permission denied"), std::string::npos) << reason;
    // Replacing a file needs rights on the folder and not on the file, so a save could succeed
    // here. Update has to stop at the failed read, or a map with one page would take the place of
    // the good one.
    EXPECT_FALSE(store.Update([](CPageMap& m) { m.MarkErased(1, 1); }, nullptr, &reason));
    ::chmod(store.File().c_str(), 0600);
    EXPECT_EQ(ReadBytes(store.File()), good);
}

TEST(PageMapStore, AFolderInTheWayOfTheMapIsReported)
{
    CTempFolder folder;
    WriteBytes(folder / "file", Bytes{1});
    const CPageMapStore store(folder / "file" / "m.pages");
    std::string reason;
    EXPECT_FALSE(store.Save(CPageMap(), &reason));
    EXPECT_NE(reason.find(folder.Path().string()), std::string::npos) << reason;
    // Update fails as well, even though its function changes nothing.
    EXPECT_FALSE(store.Update([](CPageMap&) {}, nullptr, &reason));
}

TEST(PageMapStore, AFolderOrAPipeInPlaceOfTheMapIsLeftAloneAndNamedAsSuch)
{
    const struct
    {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;
    } cases[] = {
        {"a folder",
         [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); }},
        {"a pipe", [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        const CPageMapStore store(folder / "m.pages");
        ASSERT_TRUE(c.make(store.File()));
        std::string reason;
        EXPECT_FALSE(store.Load(nullptr, &reason));
        EXPECT_EQ(reason, "cannot read the module map " + store.File().string() +
                              ": it is not a file (a folder, a pipe or a device)");
        reason.clear();
        EXPECT_FALSE(store.Update([](CPageMap& m) { m.MarkErased(1, 1); }, nullptr, &reason));
        EXPECT_NE(reason.find("it is not a file"), std::string::npos) << reason;
        EXPECT_TRUE(std::filesystem::exists(store.File()));
        // The thing at the path is still what it was: neither moved aside nor replaced by a map.
        EXPECT_FALSE(std::filesystem::is_regular_file(store.File()));
    }
}

TEST(PageMapStore, AReaderSeesWholeMapsWhileAnotherProcessReplacesTheFile)
{
    CTempFolder folder;
    const CPageMapStore store(folder / "m.pages");
    // The two maps differ in length, 512 pages against 301, and in every image, so a mix of both
    // would equal neither.
    const CPageMap first = MapWithPages(0, 511, 0x0F);
    const CPageMap second = MapWithPages(0, 300, 0xF0);
    ASSERT_TRUE(store.Save(first));
    constexpr int kWrites = 200;
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0)
    {
        bool bAllSaved = true;
        for (int i = 0; i < kWrites; ++i)
        {
            // Save stands before the &&, so it still runs after an earlier failure. The first
            // write is the second map, as the first one is already in the file.
            bAllSaved = store.Save(i % 2 == 0 ? second : first) && bAllSaved;
        }
        ::_exit(bAllSaved ? 0 : 1);
    }
    int reads = 0;
    // -2 means that the writer has not been seen to end; WaitForChild's values, 0 to 255 and -1,
    // cannot be mistaken for it.
    int status = -2;
    while (status == -2)
    {
        int childStatus = 0;
        // WNOHANG returns at once while the writer still runs, so the loads go on beside its
        // saves.
        if (::waitpid(writer, &childStatus, WNOHANG) == writer)
        {
            status = WIFEXITED(childStatus) ? WEXITSTATUS(childStatus) : -1;
        }
        std::string warning;
        const std::optional<CPageMap> map = store.Load(&warning);
        ASSERT_TRUE(map);
        // A half-written file would be taken for a damaged one, moved aside and reported in the
        // warning.
        ASSERT_EQ(warning, "") << "after " << reads << " reads";
        ASSERT_TRUE(*map == first || *map == second) << "after " << reads << " reads";
        ++reads;
    }
    EXPECT_EQ(status, 0) << "the writer failed";
    // One read happens in any case, so more than one shows that a load ran before the writer was
    // seen to end.
    EXPECT_GT(reads, 1);
}

TEST(PageMapStore, UpdatesFromTwoProcessesAtOnceAreBothKept)
{
    CTempFolder folder;
    const CPageMapStore store(folder / "m.pages");
    constexpr std::int32_t kPagesEach = 60;
    std::vector<pid_t> children;
    for (std::int32_t child = 0; child < 2; ++child)
    {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            bool bAllKept = true;
            for (std::int32_t i = 0; i < kPagesEach; ++i)
            {
                // The children take turns over the pages: the first writes 0, 2 up to 118 and the
                // second 1, 3 up to 119. Neither touches the other's pages, so a missing page can
                // only come from an update that was overwritten.
                const std::int32_t page = 2 * i + child;
                bAllKept = store
                               .Update([page](CPageMap& map)
                                       { map.MarkWritten(page, Filled(0x42), {}, page); })
                               .has_value() &&
                           bAllKept;
            }
            ::_exit(bAllKept ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t child : children)
    {
        EXPECT_EQ(WaitForChild(child), 0);
    }
    const std::optional<CPageMap> map = store.Load();
    ASSERT_TRUE(map);
    // If both processes loaded the same map before either saved, the later save would drop the
    // other's page and the count would fall below 120.
    EXPECT_EQ(map->KnownCount(), 2 * kPagesEach);
    for (std::int32_t page = 0; page < 2 * kPagesEach; ++page)
    {
        EXPECT_EQ(map->Page(page).state, PageState::Written) << page;
    }
}

// A run of pages against a virtual module, with a module map in a folder of
// the test's own. An erase of a page takes about 25 ms of line time and a
// missing reply 3 s, so the tests erase rather than burn where they can.

#include "modulemap/PageRecordText.h"
#include "run/CPageRun.h"
#include "sim/CVirtualModule.h"
#include "tests/support/ModuleTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <optional>
#include <semaphore.h>
#include <unistd.h>

namespace
{
using module_test::Bytes;

Bytes EraseFrames(std::int32_t first, std::int32_t last)
{
    Bytes bytes;
    for (std::int32_t page = first; page <= last; ++page)
    {
        bytes.insert(bytes.end(), {0x08, std::uint8_t(page >> 8), std::uint8_t(page & 0xFF)});
    }
    return bytes;
}

class PageRunTest : public ::testing::Test
{
protected:
    // A session connected to the module with these faults.
    void Connect(const CModuleFaults& faults)
    {
        m_pSession.reset();
        m_module.emplace();
        m_module->SetFaults(faults);
        ASSERT_TRUE(m_module->Start());
        m_pSession = std::make_unique<CModuleSession>(m_module->DevicePath(), m_closeEventName);
        ASSERT_EQ(m_pSession->Connect(), ConnectOutcome::ModuleConnected);
        m_module->ClearReceived();
    }
    void TearDown() override
    {
        m_pSession.reset();
        sem_unlink(m_closeEventName.c_str());
    }
    CPageMap Map() const { return m_store.Load().value_or(CPageMap()); }

    CTempFolder m_folder;
    CPageMapStore m_store{m_folder.Path() / "bench.pages"};
    std::optional<CVirtualModule> m_module;
    std::string m_closeEventName = "/glyphora-run-test-" + std::to_string(getpid());
    std::unique_ptr<CModuleSession> m_pSession;
};
} // namespace

TEST_F(PageRunTest, RecordsEachPageAsTheModuleAcknowledgesIt)
{
    Connect({});
    ASSERT_TRUE(
        m_store.Update([](CPageMap& map) { map.MarkWritten(31, module_test::Filled(3), {}, 1); }));
    CMapRecorder recorder(m_store);
    std::vector<std::string> heard;
    CRunListener listener;
    listener.pageBegun = [&](std::int32_t page)
    { heard.push_back("begun " + std::to_string(page)); };
    listener.pageDone = [&](const CPageResult& result)
    { heard.push_back("done " + std::to_string(result.page)); };
    listener.pageRecorded = [&](std::int32_t page, const CPageMap& map, const std::string& problems)
    {
        heard.push_back("recorded " + std::to_string(page) + " " +
                        PageStateName(map.Page(page).state) + problems);
    };
    CPageRun run(*m_pSession, &recorder, {}, listener);
    const CRunOutcome outcome = run.Erase(30, 31);
    EXPECT_EQ(outcome.end, ERunEnd::Finished);
    EXPECT_TRUE(outcome.bAllAnswered);
    EXPECT_EQ(outcome.complete, (std::vector<std::int32_t>{30, 31}));
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "begun 30", "recorded 30 unknown", "recorded 30 erased", "done 30",
                         "begun 31", "recorded 31 unknown", "recorded 31 erased", "done 31"}));
    EXPECT_EQ(Map().Page(31).state, PageState::Erased);
    EXPECT_EQ(m_module->Received(), EraseFrames(30, 31));
}

// The module stops answering after the probe and page 4's erase.
TEST_F(PageRunTest, ARunEndsAfterTheFirstPageWithoutAReplyUnlessToldToGoOn)
{
    for (const bool bStop : {true, false})
    {
        SCOPED_TRACE(bStop ? "stops" : "goes on");
        Connect(module_test::Faults([](CModuleFaults& f) { f.silentAfterCommands = 2; }));
        CMapRecorder recorder(m_store);
        CPageRun run(*m_pSession, &recorder, {.bStopOnNoReply = bStop});
        const CRunOutcome outcome = run.Erase(4, 6);
        EXPECT_FALSE(outcome.bAllAnswered);
        EXPECT_EQ(outcome.complete, (std::vector<std::int32_t>{4}));
        EXPECT_EQ(outcome.end, bStop ? ERunEnd::NoReply : ERunEnd::Finished);
        EXPECT_EQ(outcome.lastPage, bStop ? 5 : 6);
        EXPECT_EQ(m_module->Received(), EraseFrames(4, bStop ? 5 : 6));
        EXPECT_EQ(Map().Page(4).state, PageState::Erased);
    }
}

// A map whose lock is a folder takes no change: the run ends after the first
// page, which it cannot record, and says so.
TEST_F(PageRunTest, AMapThatCannotRecordAPageEndsTheRunAfterIt)
{
    Connect({});
    std::filesystem::path lock = m_store.File();
    lock += ".lock";
    ASSERT_TRUE(std::filesystem::create_directory(lock));
    CMapRecorder recorder(m_store);
    std::string problems;
    CRunListener listener;
    listener.pageRecorded = [&](std::int32_t, const CPageMap&, const std::string& text)
    { problems += text; };
    CPageRun run(*m_pSession, &recorder, {}, listener);
    const CRunOutcome outcome = run.Erase(7, 9);
    EXPECT_EQ(outcome.end, ERunEnd::MapFailed);
    EXPECT_TRUE(outcome.bMapFailed);
    EXPECT_EQ(m_module->Received(), EraseFrames(7, 7));
    EXPECT_NE(problems.find(MapStopText(7)), std::string::npos) << problems;
    EXPECT_NE(problems.find(lock.filename().string()), std::string::npos) << problems;
}

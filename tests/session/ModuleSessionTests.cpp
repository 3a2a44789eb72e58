/*
 * Drives a CModuleSession against a virtual module and compares both sides of a command: what the
 * observer was told and which bytes the module received. The fixture connects first and then
 * clears the received bytes, so the tests see only their own command's frames. The table covers
 * single commands, with faults set after the connect; the cancel tests mostly use a second thread
 * that asks for the stop once a given number of bytes has arrived.
 */
#include "session/CModuleSession.h"
#include "sim/CVirtualModule.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModuleTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using module_test::Bytes;
using module_test::Concat;
using module_test::Faults;
using module_test::Pattern;
using namespace std::chrono_literals;
using Command = std::function<void(CModuleSession&)>;

constexpr const char* kWriting = "The page is under writing. Please wait...";

// The page goes high byte first: page 300 is 0x01, 0x2C.
Bytes PageFrame(std::uint8_t command, int page)
{
    return {command, std::uint8_t(page >> 8), std::uint8_t(page & 0xFF)};
}

// The three head bytes and the 1024 image bytes make the 1027 that the progress entries count up
// to.
Bytes WriteFrame(int page, const OledPageImage& image)
{
    return Concat({PageFrame(0x05, page), Bytes(image.begin(), image.end())});
}

// What the session told, in order: "status TEXT", "progress A/T" or, for a
// run of steps one apart, "progress A-B/T", "begun P", "done P erased written".
class CSessionLog
{
public:
    // The callbacks keep a pointer to this log, so it must stay in place and outlive the session
    // that holds them.
    CSessionObserver Observer()
    {
        CSessionObserver observer;
        observer.status = [this](const std::string& text) { Add("status " + text); };
        observer.progress = [this](std::uint32_t done, std::uint32_t total)
        {
            const std::string tail = "/" + std::to_string(total);
            // A step joins the last entry only if nothing else was told in between, it is exactly
            // one higher and the total is the same. A burn's 0, 1, ... 1027 thus becomes one
            // entry, while 1/3 after "begun 254" gets its own.
            if (m_bInRun && done == m_runEnd + 1 && m_runTotal == total)
            {
                m_runEnd = done;
                m_entries.back() =
                    "progress " + std::to_string(m_runStart) + "-" + std::to_string(done) + tail;
                return;
            }
            Add("progress " + std::to_string(done) + tail);
            // Add clears the flag, so it is set only after the call; the other way round no run
            // would ever grow.
            m_bInRun = true;
            m_runStart = m_runEnd = done;
            m_runTotal = total;
        };
        observer.pageBegun = [this](std::int32_t page) { Add("begun " + std::to_string(page)); };
        observer.pageDone = [this](const CPageResult& result)
        {
            Add("done " + std::to_string(result.page) + (result.bErased ? " erased" : "") +
                (result.bWritten ? " written" : ""));
        };
        return observer;
    }

    const std::vector<std::string>& Entries() const { return m_entries; }

private:
    void Add(std::string entry)
    {
        m_entries.push_back(std::move(entry));
        m_bInRun = false;
    }

    std::vector<std::string> m_entries;
    bool m_bInRun = false;
    // These describe the last entry and hold good only while m_bInRun is set.
    std::uint32_t m_runStart = 0, m_runEnd = 0, m_runTotal = 0;
};

// A session connected to a virtual module of the test's own.
class ModuleSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module.Start());
        m_pSession = std::make_unique<CModuleSession>(m_module.DevicePath(), m_closeEventName);
        m_pSession->SetObserver(m_log.Observer());
        ASSERT_EQ(m_pSession->Connect(), ConnectOutcome::ModuleConnected);
        // The connect sends a probe of its own, which would otherwise stand in front of every
        // expected frame.
        m_module.ClearReceived();
    }
    void TearDown() override
    {
        // The session goes first, while its log and its module still exist. A named semaphore
        // outlives its process, so the name has to be removed by hand.
        m_pSession.reset();
        sem_unlink(m_closeEventName.c_str());
    }

    // Asks the session to stop once the module has received byteCount bytes.
    std::jthread CancelAfter(std::size_t byteCount)
    {
        // The thread joins when the returned object goes out of scope, so callers keep it in a
        // block together with the run it stops. If the bytes do not come within the 60 s, the
        // expectation fails but the stop is still requested, and the run can end.
        return std::jthread(
            [this, byteCount]
            {
                EXPECT_TRUE(m_module.WaitForReceived(byteCount, 60s));
                m_pSession->RequestCancel();
            });
    }

    CVirtualModule m_module;
    // The process id keeps test processes that run side by side from sharing a semaphore.
    std::string m_closeEventName = "/glyphora-session-test-" + std::to_string(getpid());
    CSessionLog m_log;
    std::unique_ptr<CModuleSession> m_pSession;
};

struct CommandCase
{
    const char* name;
    // GoogleTest prints a parameter through this, so a failure shows the case's name and not the
    // bytes of the struct.
    friend void PrintTo(const CommandCase& test, std::ostream* pStream) { *pStream << test.name; }
    CModuleFaults faults{};
    Command command;
    // A case that leaves out log and sent demands that nothing is told and nothing is sent.
    std::vector<std::string> log{}; // what the session told
    Bytes sent{};                   // what the module received
};

class SessionCommandTest : public ModuleSessionTest,
                           public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(SessionCommandTest, SendsTheFramesAndTellsTheStatusesInOrder)
{
    const CommandCase& test = GetParam();
    // Set only now, because a module that is silent from the start would already fail the
    // fixture's connect.
    m_module.SetFaults(test.faults);
    test.command(*m_pSession);
    EXPECT_EQ(m_log.Entries(), test.log);
    // A moment more catches bytes that should not have been sent at all.
    m_module.WaitForReceived(test.sent.size() + 1, 200ms);
    // The wait above asks for one byte more than expected, so a correct case uses up its whole 200
    // ms.
    EXPECT_EQ(m_module.Received(), test.sent);
}

// A burn goes on to its write even when the erase got no answer; only the erase status differs. In
// a range erase the progress counts pages tried, not pages erased: it reaches 3/3 although 255 and
// 256 fail, and their "done" entries lack "erased".
const CommandCase kCommandCases[] = {
    {.name = "BurnImage",
     .command = [](CModuleSession& session) { session.BurnImage(300, Pattern(1)); },
     .log = {"status Erase page Done.", std::string("status ") + kWriting, "progress 0-1027/1027",
             "status Write page Done."},
     .sent = Concat({PageFrame(0x08, 300), WriteFrame(300, Pattern(1))})},
    {.name = "BurnImageWithTheEraseUnanswered",
     .faults = Faults([](CModuleFaults& f) { f.silentForCommands = {0x08}; }),
     .command = [](CModuleSession& session) { session.BurnImage(0, Pattern(2)); },
     .log = {"status Erase page Failed.", std::string("status ") + kWriting, "progress 0-1027/1027",
             "status Write page Done."},
     .sent = Concat({PageFrame(0x08, 0), WriteFrame(0, Pattern(2))})},
    {.name = "Display",
     .command = [](CModuleSession& session) { session.DisplayPage(511); },
     .log = {"status Display page Done."},
     .sent = PageFrame(0x06, 511)},
    {.name = "DisplayUnanswered",
     .faults = Faults([](CModuleFaults& f) { f.bSilent = true; }),
     .command = [](CModuleSession& session) { session.DisplayPage(2); },
     .log = {"status Display page Failed."},
     .sent = PageFrame(0x06, 2)},
    {.name = "ClearScreen",
     .command = [](CModuleSession& session) { session.ClearScreen(); },
     .log = {"status Clear Screen Done."},
     .sent = {0xFC}},
    // The probe of the connect and page 254 are answered.
    {.name = "EraseRangeWithTheModuleFallingSilent",
     .faults = Faults([](CModuleFaults& f) { f.silentAfterCommands = 2; }),
     .command = [](CModuleSession& session) { session.EraseRange(254, 256); },
     .log = {"progress 0/3", "begun 254", "status Erase page 254 Done.", "progress 1/3",
             "done 254 erased", "begun 255", "status Erase page 255 failed.", "progress 2/3",
             "done 255", "begun 256", "status Erase page 256 failed.", "progress 3/3", "done 256"},
     .sent = Concat({PageFrame(0x08, 254), PageFrame(0x08, 255), PageFrame(0x08, 256)})},
    {.name = "PagesOutsideTheRangeAreRefused",
     .command =
         [](CModuleSession& session)
     {
         // 512 is one past the last page, -1 lies below the first, and 6 to 5 runs backwards. The
         // list of burns is refused as a whole, so its valid page 4 is not sent either.
         session.BurnImage(512, Pattern(3));
         session.DisplayPage(-1);
         session.EraseRange(5, 512);
         session.EraseRange(6, 5);
         session.BurnPages(std::vector<CPageBurn>{{.page = 4}, {.page = 512}});
     }},
};

INSTANTIATE_TEST_SUITE_P(Commands, SessionCommandTest, ::testing::ValuesIn(kCommandCases),
                         CaseName());

// Cancel ends an erase of a range before its next page: the page whose reply
// is awaited is finished, and the status names it.
TEST_F(ModuleSessionTest, CancelStopsAnEraseBeforeItsNextPage)
{
    CRunResult run;
    {
        // Two erase frames of three bytes: the request comes when the frame of page 101 is in. The
        // session may get further before it notices, so the last page is taken from the result and
        // not assumed.
        const std::jthread canceller = CancelAfter(2 * 3);
        run = m_pSession->EraseRange(100, 511);
    }
    EXPECT_TRUE(run.bStopped);
    // A stopped run does not count as all answered, even if each page it tried was.
    EXPECT_FALSE(run.bAllAnswered);
    ASSERT_GE(run.pages.size(), 2u);
    const std::int32_t last = run.pages.back().page;
    EXPECT_EQ(last, 100 + std::int32_t(run.pages.size()) - 1);
    ASSERT_FALSE(m_log.Entries().empty());
    EXPECT_EQ(m_log.Entries().back(),
              "status Erase stopped after page " + std::to_string(last) + ".");
    // At three bytes a page, one byte more would mean that another erase went out after the stop.
    m_module.WaitForReceived(run.pages.size() * 3 + 1, 1500ms);
    EXPECT_EQ(m_module.Received().size(), run.pages.size() * 3);
}

// A request made before the run stops it before its second page.
TEST_F(ModuleSessionTest, CancelBeforeAnEraseStillErasesItsFirstPage)
{
    m_pSession->RequestCancel();
    const CRunResult run = m_pSession->EraseRange(7, 9);
    EXPECT_TRUE(run.bStopped);
    ASSERT_EQ(run.pages.size(), 1u);
    EXPECT_TRUE(run.pages[0].bErased);
    EXPECT_EQ(m_log.Entries(),
              (std::vector<std::string>{"progress 0/3", "begun 7", "status Erase page 7 Done.",
                                        "progress 1/3", "done 7 erased",
                                        "status Erase stopped after page 7."}));
    EXPECT_EQ(m_module.Received(), PageFrame(0x08, 7));
}

// A run of burns writes the pages in order, each as Burn image does; a cancel
// request during a page lets that page finish and begins no other.
TEST_F(ModuleSessionTest, BurnRunFinishesThePageInProgressWhenCancelled)
{
    const std::vector<CPageBurn> burns = {
        {.page = 40, .image = Pattern(4)},
        {.page = 41, .image = Pattern(5)},
        {.page = 42, .image = Pattern(6)},
    };
    // A page takes 3 + 1027 = 1030 bytes, so both take 2060. The cancel at 1560 falls 527 bytes
    // into the second write frame, which starts at 1033.
    const Bytes firstTwo = Concat({PageFrame(0x08, 40), WriteFrame(40, Pattern(4)),
                                   PageFrame(0x08, 41), WriteFrame(41, Pattern(5))});
    CRunResult run;
    {
        // In the middle of the second page's write frame.
        const std::jthread canceller = CancelAfter(firstTwo.size() - 500);
        run = m_pSession->BurnPages(burns);
    }
    EXPECT_TRUE(run.bStopped);
    EXPECT_FALSE(run.bAllAnswered);
    ASSERT_EQ(run.pages.size(), 2u);
    EXPECT_TRUE(run.pages[1].bErased && run.pages[1].bWritten);
    const std::string writing = std::string("status ") + kWriting;
    // Progress counts the write bytes of the whole plan, 3 * 1027 = 3081, and leaves out the
    // erases. Page 41 repeats 1027 as its starting point, and the total stays that of three pages
    // although the third is never begun.
    EXPECT_EQ(m_log.Entries(),
              (std::vector<std::string>{
                  "begun 40", "status Erase page Done.", writing, "progress 0-1027/3081",
                  "status Write page Done.", "done 40 erased written", "begun 41",
                  "status Erase page Done.", writing, "progress 1027-2054/3081",
                  "status Write page Done.", "done 41 erased written"}));
    m_module.WaitForReceived(firstTwo.size() + 1, 1500ms);
    EXPECT_EQ(m_module.Received(), firstTwo);
    EXPECT_EQ(m_module.Page(40), Pattern(4));
    EXPECT_EQ(m_module.Page(41), Pattern(5));
}
} // namespace

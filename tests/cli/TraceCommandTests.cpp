// glyphora-cli's --trace FILE against the virtual module: every byte the
// module received is in the trace as sent, in order, with its time.

#include "tests/cli/CModuleCliTest.h"
#include "tests/support/ModuleTestSupport.h"
#include "tests/support/TestFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using module_test::Bytes;

// One line of a trace: "SECONDS.MICROSECONDS D TEXT".
struct CTraceLine
{
    double seconds = 0;
    char direction = 0; // '>' sent, '<' received, '=' what the port did
    std::string text;
    Bytes bytes; // of a '>' or '<' line
};

// The trace's lines after its first (the heading); a line not of that
// shape fails the test.
std::vector<CTraceLine> ReadTrace(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "# glyphora line trace: seconds of the monotonic clock, > sent, < received");
    std::vector<CTraceLine> lines;
    while (std::getline(file, line))
    {
        std::istringstream fields(line);
        CTraceLine parsed;
        fields >> parsed.seconds >> parsed.direction;
        std::getline(fields >> std::ws, parsed.text);
        EXPECT_TRUE(fields.eof() || !fields.fail()) << line;
        EXPECT_NE(std::string("<>=").find(parsed.direction), std::string::npos) << line;
        if (parsed.direction != '=')
        {
            std::istringstream hex(parsed.text);
            std::string byte;
            while (hex >> byte && byte.size() == 2)
            {
                parsed.bytes.push_back(std::uint8_t(std::stoul(byte, nullptr, 16)));
            }
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

Bytes AllOf(const std::vector<CTraceLine>& lines, char direction, bool bDiscarded = false)
{
    Bytes all;
    for (const CTraceLine& line : lines)
    {
        if (line.direction == direction && line.text.ends_with("discarded") == bDiscarded &&
            !line.text.starts_with("none"))
        {
            all.insert(all.end(), line.bytes.begin(), line.bytes.end());
        }
    }
    return all;
}

class TraceCommandTest : public DeviceCommandTest
{
protected:
    std::filesystem::path m_trace = m_data.Path() / "line.trace";
};

TEST_F(TraceCommandTest, ABurnRecordsEveryByteInOrderWithItsTime)
{
    const CProgramRun run =
        RunCli({}, {"burn", "300", kDataDir + "/sample-128x64.bmp", "--trace", m_trace.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<CTraceLine> lines = ReadTrace(m_trace);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().text, "open " + m_module->DevicePath());
    EXPECT_EQ(lines.back().text, "close");
    EXPECT_EQ(AllOf(lines, '>'), m_module->Received());
    EXPECT_EQ(AllOf(lines, '<'), (Bytes{0xEE, 0x5E, 0x5E})) << "the probe's echo, two replies";
    // The probe and the erase frame went by one write each, the page by one
    // write a byte.
    std::vector<std::size_t> writeSizes;
    std::vector<double> writeTimes;
    for (const CTraceLine& line : lines)
    {
        if (line.direction == '>')
        {
            writeSizes.push_back(line.bytes.size());
            writeTimes.push_back(line.seconds);
        }
    }
    std::vector<std::size_t> expected = {1, 3};
    expected.resize(2 + 1027, 1);
    EXPECT_EQ(writeSizes, expected);
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        EXPECT_GE(lines[i].seconds, lines[i - 1].seconds) << "line " << i + 2;
    }
    // With the trace written, the page's bytes still keep the line's pace.
    const double charSeconds =
        std::chrono::duration<double>(CLineTiming::FromEnvironment().CharTime()).count();
    ASSERT_EQ(writeTimes.size(), 1029u);
    EXPECT_GE(writeTimes.back() - writeTimes[2], 1026 * charSeconds * 0.999);
}

TEST_F(TraceCommandTest, EveryDeviceCommandRecordsWhatTheModuleReceived)
{
    const struct
    {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"probe", {"probe"}},
        {"display", {"display", "3"}},
        {"clear", {"clear"}},
        {"erase", {"erase", "1", "2"}},
        {"play", {"play", "4", "5", "--fps", "7", "--loop", "1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--trace", m_trace.string()});
        const CProgramRun run = RunCli({}, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::vector<CTraceLine> lines = ReadTrace(m_trace);
        EXPECT_FALSE(m_module->Received().empty());
        EXPECT_EQ(AllOf(lines, '>'), m_module->Received());
    }
}

TEST_F(TraceCommandTest, ATraceThatCannotBeWrittenSendsNothing)
{
    const std::string missing = (m_data.Path() / "no-such-folder" / "line.trace").string();
    const CProgramRun run = RunCli({}, {"display", "3", "--trace", missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "glyphora-cli: cannot write the trace " + missing + ": No such file or directory\n");
    EXPECT_FALSE(m_module->WaitForReceived(1, std::chrono::milliseconds(100)));
}

// Only an earlier trace or an empty file is replaced: a module map, a
// picture or a device named as the trace is left as it is and nothing is
// sent, so that no trace text can reach a line through it.
TEST_F(TraceCommandTest, ATraceIsNeverWrittenOverOtherData)
{
    const std::filesystem::path picture = m_data.Path() / "picture.bmp";
    std::filesystem::copy_file(kDataDir + "/sample-128x64.bmp", picture);
    const auto bytes = [](const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string before = bytes(picture);
    const struct
    {
        std::string path;
        const char* reason;
    } refused[] = {
        {picture.string(), "it holds something other than a line trace, which is not replaced"},
        {"/dev/null", "it is not a regular file"},
        {m_data.Path().string(), "it is not a regular file"},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.path);
        const CProgramRun run = RunCli({}, {"display", "3", "--trace", c.path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  "glyphora-cli: cannot write the trace " + c.path + ": " + c.reason + "\n");
        EXPECT_FALSE(m_module->WaitForReceived(1, std::chrono::milliseconds(100)));
    }
    EXPECT_EQ(bytes(picture), before);
    // An earlier trace is replaced by the new one.
    for (int run = 0; run < 2; ++run)
    {
        EXPECT_EQ(RunCli({}, {"display", "3", "--trace", m_trace.string()}).exitCode, 0);
    }
    EXPECT_TRUE(bytes(m_trace).starts_with("# glyphora line trace"));
}

TEST_F(TraceCommandTest, ATraceWithoutItsFileIsWrongUsage)
{
    const std::string device = StartModule({});
    for (const char* command : {"display", "burn", "play"})
    {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command, "3"};
        if (std::string(command) != "display")
        {
            args.push_back("4");
        }
        args.insert(args.end(), {"--port", device, "--trace"});
        EXPECT_EQ(RunProgram(kCli, args).exitCode, 2);
    }
    EXPECT_FALSE(m_module->WaitForReceived(1, std::chrono::milliseconds(100)));
}
} // namespace

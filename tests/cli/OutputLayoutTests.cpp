// The layouts of bin and c output (--layout, --lsb-first) and the C arrays'
// qualifiers (--c-attributes), for convert, import and pages export, against
// a picture of five lit pixels whose bytes are worked out by hand below.

#include "modulemap/CPageMapStore.h"
#include "tests/cli/CCompiledC.h"
#include "tests/cli/CliRunner.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The lit pixels (x, y) of the picture.
const std::set<std::pair<int, int>> kLit = {{0, 0}, {1, 0}, {9, 2}, {64, 8}, {127, 63}};

// columns: pixel (x, y) is bit y % 8 of byte 128 * (y / 8) + x.
//   (0, 0) and (1, 0): bit 0 of bytes 0 and 1; (9, 2): bit 2 of byte 9;
//   (64, 8): bit 0 of byte 192; (127, 63): bit 7 of byte 1023.
// rows: 16 bytes a row, byte 16 * y + x / 8, the leftmost pixel in bit 7.
//   (0, 0) and (1, 0): bits 7 and 6 of byte 0; (9, 2): bit 6 of byte 33;
//   (64, 8): bit 7 of byte 136; (127, 63): bit 0 of byte 1023.
// rows with --lsb-first: the leftmost pixel in bit 0.
//   bits 0 and 1 of byte 0; bit 1 of byte 33; bit 0 of byte 136; bit 7 of byte 1023.
struct CLayoutCase
{
    const char* name;
    std::vector<std::string> options;
    std::map<std::size_t, std::uint8_t> bytes; // the bytes that are not 0
};
const CLayoutCase kLayouts[] = {
    {"module's own", {}, {{0, 0x01}, {1, 0x01}, {9, 0x04}, {192, 0x01}, {1023, 0x80}}},
    {"columns",
     {"--layout", "columns"},
     {{0, 0x01}, {1, 0x01}, {9, 0x04}, {192, 0x01}, {1023, 0x80}}},
    {"rows", {"--layout", "rows"}, {{0, 0xC0}, {33, 0x40}, {136, 0x80}, {1023, 0x01}}},
    {"rows, lsb first",
     {"--layout", "rows", "--lsb-first"},
     {{0, 0x03}, {33, 0x02}, {136, 0x01}, {1023, 0x80}}},
};

Bytes Expected(const CLayoutCase& c)
{
    Bytes bytes(1024, 0);
    for (const auto& [index, value] : c.bytes)
    {
        bytes[index] = value;
    }
    return bytes;
}

class OutputLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteBlackWhiteBmp(m_picture, [](int x, int y) { return kLit.contains({x, y}); });
        // The module map holds the picture in page 5 for pages export.
        Bytes columns = Expected(kLayouts[0]);
        OledPageImage image{};
        std::copy(columns.begin(), columns.end(), image.begin());
        const CPageMapStore store(m_folder / "glyphora" / "modules" / "default.pages");
        ASSERT_TRUE(store.Update(
            [&](CPageMap& map) {
                map.MarkWritten(5, image, {"five.bmp", {}, {}}, 0);
            }));
    }

    // The command's arguments for the picture (convert, import) or page 5
    // (pages export), with the options and the output.
    std::vector<std::string> Command(const std::string& command,
                                     const std::vector<std::string>& options,
                                     const std::string& output) const
    {
        std::vector<std::string> args;
        if (command == "pages export")
        {
            args = {"pages", "export", "5", "5"};
        }
        else
        {
            args = {command, m_picture.string()};
        }
        args.insert(args.end(), {"-o", output});
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }

    CTempFolder m_folder;
    std::filesystem::path m_picture = m_folder / "five.bmp";
    CScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_folder.Path().c_str()};
};

const char* const kCommands[] = {"convert", "import", "pages export"};
} // namespace

TEST_F(OutputLayoutTest, BinOutputHasTheLayoutsBytes)
{
    for (const char* command : kCommands)
    {
        for (const CLayoutCase& c : kLayouts)
        {
            SCOPED_TRACE(std::string(command) + ", " + c.name);
            const std::vector<std::string> args =
                Command(command, c.options, (m_folder / "out.bin").string());
            const CCliResult run = RunCli(args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(ReadBytes(m_folder / "out.bin"), Expected(c));
        }
    }
}

// The C source, compiled with a program that prints the array's bytes, holds
// the layout's bytes under the qualifiers given.
TEST_F(OutputLayoutTest, CSourceCompilesToTheLayoutsBytes)
{
    SKIP_WITHOUT_C_COMPILER();
    const struct
    {
        const char* name;
        std::vector<std::string> options;
        const char* declaration;
    } styles[] = {
        {"const", {}, "const unsigned char five[1024] = {"},
        {"static const",
         {"--c-attributes", "static const"},
         "static const unsigned char five[1024] = {"},
        {"an attribute",
         {"--c-attributes", "const __attribute__((aligned(4)))"},
         "const __attribute__((aligned(4))) unsigned char five[1024] = {"},
        {"none", {"--c-attributes", ""}, "unsigned char five[1024] = {"},
    };
    for (const char* command : kCommands)
    {
        for (const CLayoutCase& c : kLayouts)
        {
            for (const auto& style : styles)
            {
                SCOPED_TRACE(std::string(command) + ", " + c.name + ", " + style.name);
                std::vector<std::string> options = c.options;
                options.insert(options.end(), style.options.begin(), style.options.end());
                const std::filesystem::path source = m_folder / "five.c";
                const CCliResult run = RunCli(Command(command, options, source.string()));
                ASSERT_EQ(run.exitCode, 0) << run.err;
                const Bytes text = ReadBytes(source);
                EXPECT_NE(std::string(text.begin(), text.end()).find(style.declaration),
                          std::string::npos);
                const std::optional<std::string> printed = CompileAndRunC(
                    m_folder.Path(),
                    "#include <stdio.h>\n#include \"five.c\"\n"
                    "int main(void) { for (int i = 0; i < 1024; ++i) printf(\"%02X\", five[i]);"
                    " return 0; }\n");
                ASSERT_TRUE(printed);
                EXPECT_EQ(*printed, HexText(Expected(c)));
            }
        }
    }
}

TEST_F(OutputLayoutTest, OptionsThatDoNotGoTogetherAreRefused)
{
    const std::string bin = (m_folder / "out.bin").string();
    const std::string bmp = (m_folder / "out.bmp").string();
    const std::string c = (m_folder / "out.c").string();
    const struct
    {
        const char* name;
        std::string output;
        std::vector<std::string> options;
        const char* message; // the line before the usage
    } cases[] = {
        {"lsb first without rows", bin, {"--lsb-first"}, "--lsb-first goes with --layout rows"},
        {"lsb first with columns",
         bin,
         {"--layout", "columns", "--lsb-first"},
         "--lsb-first goes with --layout rows"},
        {"attributes in bin",
         bin,
         {"--c-attributes", "const"},
         "--c-attributes goes with the c format"},
        {"layout in bmp", bmp, {"--layout", "rows"}, "--layout goes with the bin and c formats"},
        {"unknown layout",
         bin,
         {"--layout", "diagonal"},
         "--layout takes columns or rows, not \"diagonal\""},
        {"layout twice", bin, {"--layout", "rows", "--layout", "rows"}, "--layout is given twice"},
        {"a line feed",
         c,
         {"--c-attributes", "const\n#include <x>"},
         "--c-attributes takes letters, digits, spaces and _ ( ) [ ] , . : \""},
        {"a statement",
         c,
         {"--c-attributes", "int x; const"},
         "--c-attributes takes letters, digits, spaces and _ ( ) [ ] , . : \""},
        {"a comment",
         c,
         {"--c-attributes", "/* const"},
         "--c-attributes takes letters, digits, spaces and _ ( ) [ ] , . : \""},
    };
    for (const char* command : kCommands)
    {
        for (const auto& t : cases)
        {
            SCOPED_TRACE(std::string(command) + ", " + t.name);
            const CCliResult run = RunCli(Command(command, t.options, t.output));
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_TRUE(run.err.starts_with("glyphora-cli: " + std::string(t.message) + "\n"))
                << run.err;
            EXPECT_FALSE(std::filesystem::exists(t.output));
        }
    }
}

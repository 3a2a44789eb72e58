// glyphora-cli plan and header: a page set's pages against the module map,
// and the page numbers for a firmware, the header compiled by a C compiler.

#include "modulemap/CPageMapStore.h"
#include "tests/cli/CCompiledC.h"
#include "tests/cli/CliRunner.h"
#include "tests/cli/PageSetFixture.h"
#include "tests/cli/UsageErrorCheck.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using EPicture = CPageSetFolder::EPicture;

// GTEST_SKIP returns from the function it stands in, so this has to be used in the body of a test;
// in a helper it would leave just the helper. The semicolon comes from the place of use.
#define SKIP_WITHOUT_IMAGE_READERS()                                                               \
    if (!GLYPHORA_WITH_IMAGE_READERS)                                                              \
    GTEST_SKIP() << "built without the picture readers"

// Three frames of 100, 200 and 300 ms (made by tests/data/import/make_import_pictures.sh).
const std::string kAnimation = TestDataPath("import/anim-3frames.gif").string();

// Runs plan and header on page sets in a temporary folder, with the module maps in another. Both
// commands work from files, so no virtual module is needed: a test fills the map through MapStore,
// runs the program and compares its text.
class PageSetCommandTest : public ::testing::Test
{
protected:
    // Opens the map of a module by its name. The path has to be the one the program works out from
    // XDG_DATA_HOME, or a test would fill a map that the program does not read.
    CPageMapStore MapStore(const std::string& module) const
    {
        return CPageMapStore(m_data.Path() / "glyphora" / "modules" / (module + ".pages"));
    }

    CPageSetFolder m_set;
    CTempFolder m_data;
    // Has to stay below m_data, whose path it takes: members are built in the order of their
    // declaration and destroyed in reverse, so the folder is there as long as the variable names
    // it.
    CScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_data.Path().c_str()};
};

// Turns the bytes of a fixture picture into the array type that the map stores. PageOf must give
// no more bytes than the array has, as the copy goes by the length of the source; with fewer, the
// rest would stay zero.
OledPageImage Image(EPicture picture)
{
    const std::vector<std::uint8_t> bytes = CPageSetFolder::PageOf(picture);
    OledPageImage image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return image;
}
} // namespace

// Entries without a page follow the entry before; the map decides what is
// unchanged; the time is that of the burns and erases with prompt answers
// (10.58 s a burn, 1.025 s an erase).
TEST_F(PageSetCommandTest, PlanTellsEachPageAgainstTheMap)
{
    m_set.Picture("white.bmp", EPicture::White);
    m_set.Picture("black.bmp", EPicture::Black);
    m_set.Picture("top.bmp", EPicture::TopRow);
    const std::string set = m_set.Set(R"(module = "bench"

[[page]]
name = "first"
page = 4
sources = ["white.bmp", "black.bmp"]

[[page]]
name = "second_one"
source = "top.bmp"
)");
    // One record for each outcome. The first entry has two pictures from page 4, so it takes 4 and
    // 5, and the second follows on 6. Page 5 is written but with white where the set wants black;
    // page 30 is in no entry.
    ASSERT_TRUE(MapStore("bench").Update(
        [](CPageMap& map)
        {
            map.MarkWritten(4, Image(EPicture::White), {"white.bmp"}, 1);  // unchanged
            map.MarkWritten(5, Image(EPicture::White), {"white.bmp"}, 1);  // differs
            map.MarkErased(6, 1);                                          // to burn
            map.MarkWritten(30, Image(EPicture::Black), {"other.bmp"}, 1); // unlisted
        }));
    const CCliResult plan = RunCli({"plan", set});
    EXPECT_EQ(plan.exitCode, 0) << plan.err;
    // Two burns at 10.58 s are 21.16 s, shown as 21. Page 30 is left out of the table altogether,
    // as pages outside the set are of no concern without the option.
    EXPECT_EQ(plan.OutText(), "page  entry       source     sync\n"
                              "   4  first       white.bmp  unchanged\n"
                              "   5  first       black.bmp  to burn\n"
                              "   6  second_one  top.bmp    to burn\n"
                              "2 pages to burn, 1 unchanged: about 21 s on the line.\n");
    EXPECT_EQ(plan.err, "");

    const CCliResult erasing = RunCli({"plan", set, "--erase-unlisted"});
    EXPECT_EQ(erasing.exitCode, 0) << erasing.err;
    // The same table with page 30 added, which has no entry or source to name. Its erase makes the
    // time 21.16 + 1.025 = 22.185 s, shown as 22.
    EXPECT_EQ(erasing.OutText(), "page  entry       source     sync\n"
                                 "   4  first       white.bmp  unchanged\n"
                                 "   5  first       black.bmp  to burn\n"
                                 "   6  second_one  top.bmp    to burn\n"
                                 "  30  -           -          to erase\n"
                                 "2 pages to burn, 1 unchanged, 1 to erase: about 22 s on the "
                                 "line.\n");

    // The plan changes nothing.
    EXPECT_EQ(MapStore("bench").Load()->Page(6).state, PageState::Erased);
}

TEST_F(PageSetCommandTest, PlanOfAnUnchangedSetSendsNothing)
{
    m_set.Picture("white.bmp", EPicture::White);
    // Neither a module nor a page is given. The set then belongs to the module \"default\" and its
    // first entry starts at page 0, which is where the record below has to be.
    const std::string set = m_set.Set("[[page]]\nname = \"w\"\nsource = \"white.bmp\"\n");
    ASSERT_TRUE(MapStore("default").Update(
        [](CPageMap& map) { map.MarkWritten(0, Image(EPicture::White), {"white.bmp"}, 1); }));
    const CCliResult plan = RunCli({"plan", set});
    EXPECT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_EQ(plan.OutText(), "page  entry  source     sync\n"
                              "   0  w      white.bmp  unchanged\n"
                              "0 pages to burn, 1 unchanged: nothing to send.\n");
}

// The header's values, read by a program compiled with it: each entry's
// first page (given, or after the entry before) and its page count, and an
// animation's delays.
TEST_F(PageSetCommandTest, HeaderCompilesToTheEntriesPagesAndDelays)
{
    SKIP_WITHOUT_C_COMPILER();
    SKIP_WITHOUT_IMAGE_READERS();
    m_set.Picture("white.bmp", EPicture::White);
    m_set.Picture("black.bmp", EPicture::Black);
    // Given and following pages are mixed: logo takes 10, Spinner follows with three frames on 11
    // to 13, two takes 14 and 15, and last is set to 511, the highest page there is. The mixed
    // case of Spinner and the signs in the module's name test how C names are made.
    const std::string set = m_set.Set(R"(module = "bench-2.a"
[[page]]
name = "logo"
page = 10
source = "white.bmp"

[[page]]
name = "Spinner"
source = ")" + kAnimation + R"("
frames = "all"

[[page]]
name = "two"
sources = ["black.bmp", "white.bmp"]

[[page]]
name = "last"
page = 511
source = "black.bmp"
)");
    const std::filesystem::path header = m_set / "pages.h";
    const CCliResult run = RunCli({"header", set, "-o", header.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::uint8_t> bytes = ReadBytes(header);
    const std::string text(bytes.begin(), bytes.end());
    // The guard takes the module's name in capitals, with the hyphen and the dot turned into
    // underscores, since neither may stand in a C identifier.
    EXPECT_NE(text.find("#ifndef GLYPHORA_PAGES_BENCH_2_A_H\n"), std::string::npos) << text;
    // The header is included twice on purpose: without a working guard the second copy would
    // define the delay array again and the program would not compile. Dividing the array's size by
    // that of one element gives the number of delays as the compiler sees it, to be compared with
    // the count macro.
    const std::optional<std::string> printed = CompileAndRunC(
        m_set.Path(),
        "#include <stdio.h>\n#include \"pages.h\"\n#include \"pages.h\"\n"
        "int main(void)\n{\n"
        "    printf(\"%d %d %d %d %d %d %d %d\\n\", PAGE_LOGO, PAGE_LOGO_COUNT,\n"
        "           PAGE_SPINNER, PAGE_SPINNER_COUNT, PAGE_TWO, PAGE_TWO_COUNT,\n"
        "           PAGE_LAST, PAGE_LAST_COUNT);\n"
        "    printf(\"%zu:\", sizeof PAGE_SPINNER_DELAYS_MS / sizeof *PAGE_SPINNER_DELAYS_MS);\n"
        "    for (int i = 0; i < PAGE_SPINNER_COUNT; ++i)\n"
        "        printf(\" %lu\", PAGE_SPINNER_DELAYS_MS[i]);\n"
        "    return 0;\n}\n");
    ASSERT_TRUE(printed);
    // Pairs of first page and count in the order of the entries, then the number of delays and the
    // delays themselves.
    EXPECT_EQ(*printed, "10 1 11 3 14 2 511 1\n3: 100 200 300");
    // Only the animation has delays.
    EXPECT_EQ(text.find("PAGE_TWO_DELAYS_MS"), std::string::npos);
    EXPECT_EQ(text.find("PAGE_LOGO_DELAYS_MS"), std::string::npos);
}

// No date, no path: the same set gives the same bytes wherever and whenever
// it is made, and the qualifiers of the arrays follow --c-attributes.
TEST_F(PageSetCommandTest, HeaderIsTheSameWhereverItIsMade)
{
    SKIP_WITHOUT_IMAGE_READERS();
    const std::string text = "[[page]]\nname = \"walk\"\nsource = \"anim.gif\"\nframes = "
                             "\"all\"\n";
    std::filesystem::copy_file(kAnimation, m_set / "anim.gif");
    const std::string set = m_set.Set(text);
    CPageSetFolder other;
    std::filesystem::copy_file(kAnimation, other / "anim.gif");
    // The second set differs in its folder and in its file name, while the text and the picture's
    // relative name are the same. Any trace of where the set lies would make the two outputs
    // differ.
    const std::string otherSet = other.Set(text, "elsewhere.toml");

    const CCliResult first = RunCli({"header", set});
    const CCliResult second = RunCli({"header", otherSet}, other.Path());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.OutText(),
              "/* The pages of the module \"default\" as its page set places them: for each\n"
              "   entry its first page, its number of pages and, for an animation,\n"
              "   the delays of its frames in ms. Written by glyphora-cli header. */\n"
              "#ifndef GLYPHORA_PAGES_DEFAULT_H\n"
              "#define GLYPHORA_PAGES_DEFAULT_H\n"
              "\n"
              "#define PAGE_WALK 0\n"
              "#define PAGE_WALK_COUNT 3\n"
              "static const unsigned long PAGE_WALK_DELAYS_MS[3] = {100, 200, 300};\n"
              "\n"
              "#endif\n");

    const CCliResult progmem = RunCli({"header", set, "--c-attributes", "const PROGMEM"});
    // The search text starts with a line break, so the given words have to open the line. This
    // shows that they replace the usual static const as a whole and are not added to it.
    EXPECT_NE(progmem.OutText().find("\nconst PROGMEM unsigned long PAGE_WALK_DELAYS_MS[3] = {"),
              std::string::npos)
        << progmem.OutText();

    const CCliResult json = RunCli({"header", set, "--format", "json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.OutText(), "{\n"
                              "  \"module\": \"default\",\n"
                              "  \"entries\": [\n"
                              "    {\"name\": \"walk\", \"page\": 0, \"count\": 3, \"delays_ms\": "
                              "[100, 200, 300]}\n"
                              "  ]\n"
                              "}\n");
    const std::filesystem::path jsonFile = m_set / "pages.json";
    // No format is given here: the ending .json of the output file chooses it. The file must hold
    // the same bytes that --format json wrote to standard output.
    EXPECT_EQ(RunCli({"header", set, "-o", jsonFile.string()}).exitCode, 0);
    EXPECT_EQ(ReadBytes(jsonFile), json.out);
}

// The header replaces neither its page set nor one of the set's pictures.
TEST_F(PageSetCommandTest, HeaderIsNeverWrittenOverItsInputs)
{
    SKIP_WITHOUT_IMAGE_READERS();
    std::filesystem::copy_file(kAnimation, m_set / "anim.gif");
    const std::string set = m_set.Set("[[page]]\nname = \"walk\"\nsource = \"anim.gif\"\n");
    // Both inputs are read before the runs. The exit code and the message alone would not show
    // that a file had been emptied or changed before the refusal.
    const auto setBefore = ReadBytes(set);
    const auto pictureBefore = ReadBytes(m_set / "anim.gif");
    for (const std::string& output : {set, (m_set / "anim.gif").string()})
    {
        SCOPED_TRACE(output);
        const CCliResult result = RunCli({"header", set, "-o", output});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("nothing was written"), std::string::npos) << result.err;
    }
    EXPECT_EQ(ReadBytes(set), setBefore);
    EXPECT_EQ(ReadBytes(m_set / "anim.gif"), pictureBefore);
}

TEST_F(PageSetCommandTest, AnEmptySetGivesAHeaderWithoutEntries)
{
    // A set without entries is valid and not an error. The header keeps its comment and its guard,
    // so firmware that includes it still compiles, and the JSON has an empty list instead of
    // leaving the key out.
    const std::string set = m_set.Set("module = \"m\"\n");
    EXPECT_EQ(RunCli({"header", set}).OutText(),
              "/* The pages of the module \"m\" as its page set places them: for each\n"
              "   entry its first page, its number of pages and, for an animation,\n"
              "   the delays of its frames in ms. Written by glyphora-cli header. */\n"
              "#ifndef GLYPHORA_PAGES_M_H\n#define GLYPHORA_PAGES_M_H\n\n#endif\n");
    EXPECT_EQ(RunCli({"header", set, "--format", "json"}).OutText(),
              "{\n  \"module\": \"m\",\n  \"entries\": []\n}\n");
}

// What the set's reading refuses is told with the file, the line and the
// entry, by plan and header alike, and nothing is written.
TEST_F(PageSetCommandTest, RefusedSetsAreToldWithTheirLineAndEntry)
{
    m_set.Picture("white.bmp", EPicture::White);
    // Starts with the two letters of a BMP file but ends after four bytes, well short of a BMP
    // header. The file thus exists and has to be refused by the import, unlike the picture that is
    // missing.
    WriteBytes(m_set / "broken.bmp", std::vector<std::uint8_t>{'B', 'M', 0, 0});
    const struct
    {
        const char* name;
        std::string text;
        std::string message; // after "glyphora-cli: FILE:"
    } cases[] = {
        {"a missing picture", "[[page]]\nname = \"logo\"\nsource = \"nowhere.png\"\n",
         "3: entry \"logo\": nowhere.png: no such picture"},
        {"two entries on one page",
         "[[page]]\nname = \"a\"\nsources = [\"white.bmp\", \"white.bmp\"]\n[[page]]\nname = "
         "\"b\"\npage = 1\nsource = \"white.bmp\"\n",
         "4: entry \"b\": its page 1 and entry \"a\" (line 1) share page 1\n"},
        {"past the last page",
         "[[page]]\nname = \"a\"\npage = 511\nsources = [\"white.bmp\", "
         "\"white.bmp\"]\n",
         "1: entry \"a\": its 2 pages would be pages 511-512, past page 511, the module's last\n"},
        {"a picture that is refused", "[[page]]\nname = \"bad\"\nsource = \"broken.bmp\"\n",
         "3: entry \"bad\": broken.bmp cannot be imported\n"},
        // The pictures of entries with the same options are imported at once.
        {"a picture refused among others",
         "[[page]]\nname = \"a\"\nsource = \"white.bmp\"\n[[page]]\nname = \"b\"\nsources = [\n"
         "  \"white.bmp\",\n  \"broken.bmp\",\n  \"white.bmp\",\n]\n",
         "8: entry \"b\": broken.bmp cannot be imported\n"},
        {"an unknown key", "[[page]]\nname = \"a\"\nsource = \"white.bmp\"\ndither_mode = 1\n",
         "4: entry \"a\": unknown key dither_mode\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string set = m_set.Set(c.text);
        for (const char* command : {"plan", "header"})
        {
            const std::filesystem::path output = m_set / "out.h";
            // The comparison with a std::string is one of text; two char pointers would be
            // compared by address. Only header is given an output file, as plan writes its result
            // to standard output.
            const CCliResult run = command == std::string("plan")
                                       ? RunCli({command, set})
                                       : RunCli({command, set, "-o", output.string()});
            EXPECT_EQ(run.exitCode, 1) << command;
            const std::string prefix = "glyphora-cli: " + set + ":";
            const std::size_t at = run.err.find(prefix);
            ASSERT_NE(at, std::string::npos) << run.err;
            // The message is compared from the end of the prefix and over its own length, so a
            // case may stop before details that follow. The prefix is searched for and need not
            // open the error text.
            EXPECT_EQ(run.err.substr(at + prefix.size(), c.message.size()), c.message) << run.err;
            EXPECT_EQ(run.OutText(), "");
            EXPECT_FALSE(std::filesystem::exists(output));
        }
    }
}

TEST_F(PageSetCommandTest, WrongUsageExitsTwo)
{
    // An empty set is valid, so the errors below can come from the arguments alone.
    const std::string set = m_set.Set("");
    // Too few and too many sets, a flag given twice, an option the command does not have, an
    // unknown format, C attributes with JSON output where they have no meaning, and an option
    // without its value.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"plan"},
             {"plan", set, set},
             {"plan", set, "--erase-unlisted", "--erase-unlisted"},
             {"plan", set, "--port", "x"},
             {"header"},
             {"header", set, "--format", "bin"},
             {"header", set, "--format", "json", "--c-attributes", "const"},
             {"header", set, "-o"},
         })
    {
        const CCliResult run = RunCli(args);
        // Wrong arguments give 2, while a set that is refused for its content gives 1 in the test
        // above. Scripts can thus tell a mistyped command from a faulty set.
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_TRUE(IsShortUsageError(run.err)) << args.back();
    }
}

// The page set file: what a good set gives, and a table of the sets that are
// refused, each with the line and the entry that the problem is told with.

#include "pageset/PageSetFile.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"
#include "util/Utf8Path.h"

#include <gtest/gtest.h>

namespace
{
// A folder with art/logo.png, art/spin.gif, a.png and b.png (their bytes do
// not matter: the reader only checks that they are there) and the set's
// file name, set.toml, in it.
class PageSetFileTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture object for each test and calls this first, so a test may add
    // files of its own without relying on another test's files.
    void SetUp() override
    {
        // The folder comes first because the loop writes two of its files into it. It also serves
        // as the folder that is given in place of a picture among the refused sets, and in place
        // of a set file to ReadPageSet.
        std::filesystem::create_directories(m_folder / "art");
        // art/missing.png and c.png must stay out of this list: the refused sets name them as
        // pictures that are not there.
        for (const char* name : {"art/logo.png", "art/spin.gif", "a.png", "b.png"})
        {
            WriteBytes(m_folder / name, std::vector<std::uint8_t>{1});
        }
    }
    // Parses text as if it had been read from set.toml, though that file need not exist. The path
    // gives the folder that relative sources are looked up in and the file that a problem is told
    // with. Tests that only expect success may leave pProblem null.
    std::optional<CPageSet> Parse(const std::string& text, CPageSetProblem* pProblem = nullptr)
    {
        return ParsePageSet(text, m_folder / "set.toml", pProblem);
    }

    CTempFolder m_folder;
};

const char* const kIssueExample = R"(module = "bench"          # the module map's name

[defaults]
dither = "atkinson"

[[page]]
name = "logo"
page = 10
source = "art/logo.png"

[[page]]
name = "spinner"
source = "art/spin.gif"
frames = "all"
dither = "none"
)";
} // namespace

// The default dither reaches logo, which gives none, while spinner's own "none" replaces it. An
// entry's line is that of its [[page]] header; a source has its own line.
TEST_F(PageSetFileTest, ReadsTheEntriesWithTheirOptionsOverTheDefaults)
{
    CPageSetProblem problem;
    const std::optional<CPageSet> set = Parse(kIssueExample, &problem);
    // An ASSERT, not an EXPECT: the lines below dereference the set, so the test has to end here
    // if it was refused.
    ASSERT_TRUE(set) << problem.Text();
    EXPECT_EQ(set->module, "bench");
    EXPECT_EQ(set->moduleLine, 1);
    ASSERT_EQ(set->entries.size(), 2u);

    const CPageSetEntry& logo = set->entries[0];
    EXPECT_EQ(logo.name, "logo");
    EXPECT_EQ(logo.line, 6);
    EXPECT_EQ(logo.page, 10);
    ASSERT_EQ(logo.sources.size(), 1u);
    // The text stays as the set spells it, for use in messages, while the path is joined to the
    // set's folder.
    EXPECT_EQ(logo.sources[0].text, "art/logo.png");
    EXPECT_EQ(logo.sources[0].path, (m_folder / "art/logo.png").make_preferred());
    EXPECT_EQ(logo.sources[0].line, 9);
    EXPECT_EQ(logo.options.settings.dither, EDither::Atkinson);
    EXPECT_FALSE(logo.options.bAllFrames);

    const CPageSetEntry& spinner = set->entries[1];
    EXPECT_EQ(spinner.name, "spinner");
    EXPECT_EQ(spinner.line, 11);
    // A missing page stays empty instead of becoming 0, since 0 is a page that a set can ask for.
    // The placement step needs the difference to put such an entry after the one before it.
    EXPECT_FALSE(spinner.page);
    EXPECT_EQ(spinner.options.settings.dither, EDither::None);
    EXPECT_TRUE(spinner.options.bAllFrames);
}

// The first entry gives a value for nearly every option, the second tries the other spellings.
// Both also show the order of precedence: an entry's key beats the same key in the defaults, and a
// key that the entry leaves out comes from there.
TEST_F(PageSetFileTest, EveryImportOptionIsAKey)
{
    const std::optional<CPageSet> set = Parse(R"(
[defaults]
serpentine = true
invert = true
frame = 1

[[page]]
name = "all_of_them"
sources = ["a.png", "b.png"]
fit = "cover"
offset = [3, -2]
filter = "nearest"
background = "black"
brightness = 10
contrast = -20
threshold = 90
dither = "bayer4"
rotate = 90
flip = "hv"
frame = 2
invert = false

[[page]]
name = "offset_as_text"
source = "a.png"
offset = "-1,4"
serpentine = false
frames = "all"
)");
    ASSERT_TRUE(set);
    ASSERT_EQ(set->entries.size(), 2u);
    const CImportOptions& options = set->entries[0].options;
    // Starts from the default settings and is compared as a whole, so a key that wrote to the
    // wrong field would fail the test as well. A new import option needs a key in the text above
    // and a line here.
    CPictureSettings expected;
    expected.fit = EFit::Cover;
    expected.offsetX = 3;
    expected.offsetY = -2;
    expected.filter = EFilter::Nearest;
    expected.background = EBackground::Black;
    expected.brightness = 10;
    expected.contrast = -20;
    expected.threshold = 90;
    expected.dither = EDither::Bayer4;
    expected.rotation = ERotation::Clockwise90;
    expected.flip = EFlip::Both;
    // Comes from the defaults, as the first entry does not give serpentine.
    expected.bSerpentine = true;
    // The defaults say true, and the entry's own false has to win: a false that is given is not
    // the same as a key left out.
    expected.bInvert = false;
    EXPECT_EQ(options.settings, expected);
    // The entry's 2 replaces the defaults' 1.
    EXPECT_EQ(options.frame, 2);
    EXPECT_FALSE(options.bAllFrames);
    ASSERT_EQ(set->entries[0].sources.size(), 2u);
    EXPECT_EQ(set->entries[0].sources[1].path, m_folder / "b.png");

    const CPictureSettings& second = set->entries[1].options.settings;
    // An offset may be an array, [3, -2], or a string of two numbers, "-1,4", which gives X = -1
    // and Y = 4.
    EXPECT_EQ(second.offsetX, -1);
    EXPECT_EQ(second.offsetY, 4);
    EXPECT_FALSE(second.bSerpentine);
    EXPECT_TRUE(second.bInvert);
    // The entry's frames = "all" replaces the defaults' frame = 1. The two keys only clash when
    // one table gives both, as a refused set below shows.
    EXPECT_TRUE(set->entries[1].options.bAllFrames);
}

// The two bytes c3 a9 are one letter in UTF-8. The apostrophe in the comment must not open a
// string, or the lines after it would be read wrongly.
TEST_F(PageSetFileTest, TakesLettersThatAreNotAsciiInStringsAndComments)
{
    WriteBytes(m_folder / "caf\xc3\xa9.bmp", std::vector<std::uint8_t>{1});
    const std::optional<CPageSet> set = Parse(
        "# the caf\xc3\xa9's sign\n[[page]]\nname = \"sign\"\nsource = \"caf\xc3\xa9.bmp\"\n");
    ASSERT_TRUE(set);
    // The text comes back in UTF-8, byte for byte as in the set, although the TOML parser is given
    // an ASCII form of it.
    EXPECT_EQ(set->entries[0].sources[0].text, "caf\xc3\xa9.bmp");
}

// A set with nothing in it is valid: neither the module key nor a [[page]] table is required.
TEST_F(PageSetFileTest, AnEmptySetHasNoEntriesAndTheDefaultModule)
{
    const std::optional<CPageSet> set = Parse("# nothing yet\n");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->module, "default");
    EXPECT_TRUE(set->entries.empty());
}

TEST_F(PageSetFileTest, AnAbsoluteSourceIsTakenAsItIs)
{
    const std::string absolute = Utf8FromPath(m_folder / "a.png");
    // The path stands in single quotes, TOML's literal string, so that backslashes in a Windows
    // path are not taken as escapes. A temp folder with an apostrophe in its path would end the
    // string early.
    std::string text = "[[page]]\nname = \"x\"\nsource = '" + absolute + "'\n";
    // The set claims to be in another folder, so the test would fail if the absolute source were
    // joined to the set's folder by its text.
    const std::optional<CPageSet> set = ParsePageSet(text, "/elsewhere/set.toml", nullptr);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->entries[0].sources[0].path, m_folder / "a.png");
}

namespace
{
// One set and the problem it must give. Some rows depend on how names become identifiers: they are
// compared in capitals, so logo and LOGO clash, and logo also gives PAGE_LOGO_COUNT, which is what
// an entry named logo_count would give.
struct CRefusedSet
{
    const char* name;
    const char* text;
    std::int32_t line;
    // Empty when the problem lies outside the entries, when the entry's name is missing or not
    // valid, or when the text fails before entries are read.
    const char* entry;
    // FOLDER/ stands for the test's temp folder, whose path is not known when the table is
    // written.
    const char* reason;
};

// Every case starts from an entry "ok" on lines 1-3 unless it says otherwise.
const CRefusedSet kRefusedSets[] = {
    {"unknown key at the top", "modul = \"bench\"\n", 1, "", "unknown key modul"},
    {"unknown key in an entry", "[[page]]\nname = \"logo\"\nsource = \"a.png\"\ncolour = 1\n", 4,
     "logo", "unknown key colour"},
    {"unknown key in the defaults", "[defaults]\ndither = \"none\"\nname = \"x\"\n", 3, "",
     "unknown key name in defaults"},
    {"two entries with one name",
     "[[page]]\nname = \"logo\"\nsource = \"a.png\"\n[[page]]\nname = \"logo\"\nsource = "
     "\"b.png\"\n",
     4, "logo",
     "the name is used twice: entry \"logo\" (line 1) has it (names are compared in "
     "capitals)"},
    {"a name used twice in other capitals",
     "[[page]]\nname = \"logo\"\nsource = \"a.png\"\n[[page]]\nname = \"LOGO\"\nsource = "
     "\"b.png\"\n",
     4, "LOGO",
     "the name is used twice: entry \"logo\" (line 1) has it (names are compared in "
     "capitals)"},
    {"a name that gives another's count",
     "[[page]]\nname = \"logo\"\nsource = \"a.png\"\n[[page]]\nname = \"logo_count\"\nsource = "
     "\"b.png\"\n",
     4, "logo_count", "the name gives PAGE_LOGO_COUNT, which entry \"logo\" (line 1) gives too"},
    {"a bad name", "[[page]]\nname = \"my-logo\"\nsource = \"a.png\"\n", 2, "",
     "a name is letters (a-z, A-Z), digits and _ only, for the firmware's identifiers"},
    {"an empty name", "[[page]]\nname = \"\"\nsource = \"a.png\"\n", 2, "",
     "a name is 1 to 64 letters, digits and _, not 0 characters"},
    {"a name that is no string", "[[page]]\nname = 7\nsource = \"a.png\"\n", 2, "",
     "name takes a string"},
    {"no name", "[[page]]\nsource = \"a.png\"\n", 1, "", "an entry needs a name"},
    {"a missing picture", "[[page]]\nname = \"logo\"\nsource = \"art/missing.png\"\n", 3, "logo",
     "art/missing.png: no such picture (FOLDER/art/missing.png)"},
    {"a missing picture among sources",
     "[[page]]\nname = \"anim\"\nsources = [\n  \"a.png\",\n  \"c.png\",\n]\n", 5, "anim",
     "c.png: no such picture (FOLDER/c.png)"},
    {"a folder as the picture", "[[page]]\nname = \"logo\"\nsource = \"art\"\n", 3, "logo",
     "art is a folder, not a picture"},
    {"no source", "[[page]]\nname = \"logo\"\npage = 3\n", 1, "logo",
     "an entry needs a source or sources"},
    {"source and sources", "[[page]]\nname = \"logo\"\nsource = \"a.png\"\nsources = [\"b.png\"]\n",
     4, "logo", "an entry takes source or sources, not both"},
    {"empty sources", "[[page]]\nname = \"logo\"\nsources = []\n", 3, "logo",
     "sources takes an array of picture files' names, at least one"},
    {"a page past 511", "[[page]]\nname = \"logo\"\npage = 512\nsource = \"a.png\"\n", 3, "logo",
     "page takes a whole number from 0 to 511, not 512"},
    {"a negative page", "[[page]]\nname = \"logo\"\npage = -1\nsource = \"a.png\"\n", 3, "logo",
     "page takes a whole number from 0 to 511, not -1"},
    {"a page as text", "[[page]]\nname = \"logo\"\npage = \"10\"\nsource = \"a.png\"\n", 3, "logo",
     "page takes a whole number from 0 to 511"},
    {"an unknown dither", "[[page]]\nname = \"logo\"\nsource = \"a.png\"\ndither = \"fancy\"\n", 4,
     "logo",
     "dither takes none, floyd-steinberg, atkinson, jarvis-judice-ninke, stucki, burkes, sierra, "
     "sierra-lite, bayer2, bayer4 or bayer8, not \"fancy\""},
    {"a brightness out of range", "[defaults]\nbrightness = 500\n", 2, "",
     "brightness takes a whole number from -100 to 100, not \"500\""},
    {"a fractional contrast", "[defaults]\ncontrast = 1.5\n", 2, "",
     "contrast takes a whole number from -100 to 100, not \"1.5\""},
    {"a switch that is no boolean", "[[page]]\nname = \"logo\"\nsource = \"a.png\"\ninvert = 1\n",
     4, "logo", "invert takes true or false"},
    {"a bad frames", "[[page]]\nname = \"logo\"\nsource = \"a.png\"\nframes = \"some\"\n", 4,
     "logo", "frames takes a frame number (0 is the first) or all, not \"some\""},
    {"frame and frames", "[[page]]\nname = \"logo\"\nsource = \"a.png\"\nframe = 1\nframes = 2\n",
     5, "logo", "frames is given twice (as frame on line 4)"},
    {"an offset of three numbers",
     "[[page]]\nname = \"logo\"\nsource = \"a.png\"\noffset = [1, 2, 3]\n", 4, "logo",
     "offset takes a string, a number or true or false (or [X, Y])"},
    {"a bad module name", "module = \"../etc\"\n", 1, "", "module: "},
    {"page as a value", "page = 3\n", 1, "", "page takes tables: [[page]]"},
    {"defaults as a value", "defaults = 3\n", 1, "", "defaults takes a table of import options"},
    {"TOML that is not well formed", "[[page]]\nname = \"logo\nsource = \"a.png\"\n", 2, "", ""},
    {"a key given twice", "[[page]]\nname = \"logo\"\nname = \"other\"\n", 3, "", ""},
    {"a letter that is not ASCII outside a string", "[[page]]\nname = \"logo\"\nna\xc3\xafve = 1\n",
     3, "",
     "a character that is not ASCII stands outside a string and a comment (keys and values "
     "other than strings are ASCII)"},
};

// Adds the parameter through WithParamInterface, because PageSetFileTest already brings in
// ::testing::Test and TestWithParam would bring in a second one.
class RefusedPageSet : public PageSetFileTest, public ::testing::WithParamInterface<CRefusedSet>
{
    // TestBody is pure virtual in ::testing::Test, so this makes the class concrete. The class
    // that TEST_P derives from it overrides this with the real test.
    void TestBody() override {}
};
} // namespace

// Checks the problem's fields one by one, then the start of the full message that is put together
// from them.
TEST_P(RefusedPageSet, IsToldWithItsFileLineAndEntry)
{
    const CRefusedSet& c = GetParam();
    CPageSetProblem problem;
    EXPECT_FALSE(Parse(c.text, &problem));
    EXPECT_EQ(problem.file, m_folder / "set.toml");
    EXPECT_EQ(problem.line, c.line) << problem.Text();
    EXPECT_EQ(problem.entry, c.entry) << problem.Text();
    // FOLDER/NAME) is the picture's path, as the system writes it.
    std::string reason = c.reason;
    if (const std::size_t at = reason.find("FOLDER/"); at != std::string::npos)
    {
        // The 7 is the length of "FOLDER/" and the 8 adds the closing bracket. In "c.png: no such
        // picture (FOLDER/c.png)" at is 24 and the size 37, so the name is the 37 - 24 - 8 = 5
        // characters from 31, "c.png". The path must therefore be followed by exactly one
        // character, the last of the reason.
        const std::string name = reason.substr(at + 7, reason.size() - at - 8);
        // Replaces 37 - 24 - 1 = 12 characters in that example, "FOLDER/c.png", and leaves the
        // bracket.
        reason.replace(at, reason.size() - at - 1,
                       Utf8FromPath((m_folder / name).make_preferred()));
    }
    // Problems told in the words of others (the TOML parser, the module
    // name's rules) are checked for their start only.
    if (reason.empty() || reason.ends_with(": "))
    {
        EXPECT_TRUE(problem.reason.starts_with(reason)) << problem.Text();
        // Every text starts with an empty one, so without this check a problem with no reason at
        // all would pass.
        EXPECT_GT(problem.reason.size(), reason.size());
    }
    else
    {
        EXPECT_EQ(problem.reason, reason);
    }
    // The form is FILE:LINE: and then, only if there is a name to tell, entry "NAME": before the
    // reason.
    const std::string where = Utf8FromPath(m_folder / "set.toml") + ":" + std::to_string(c.line) +
                              ": " +
                              (c.entry[0] != 0 ? "entry \"" + std::string(c.entry) + "\": " : "");
    EXPECT_TRUE(problem.Text().starts_with(where)) << problem.Text();
}

INSTANTIATE_TEST_SUITE_P(PageSetFile, RefusedPageSet, ::testing::ValuesIn(kRefusedSets),
                         CaseName());

// These problems concern the file itself, so their text has no line and no entry. One problem
// object serves all the calls, so each refusal has to replace what the last one left in it.
TEST_F(PageSetFileTest, AFileThatCannotBeASetIsRefusedByName)
{
    CPageSetProblem problem;
    EXPECT_FALSE(ReadPageSet(m_folder / "none.toml", &problem));
    EXPECT_EQ(problem.Text(), Utf8FromPath(m_folder / "none.toml") + ": no such file");

    EXPECT_FALSE(ReadPageSet(m_folder / "art", &problem));
    EXPECT_EQ(problem.Text(),
              Utf8FromPath(m_folder / "art") + ": not a file (a folder, a pipe or a device)");

    // One byte more than 1 MiB, 1048577 in all. Spaces are valid TOML, so only the size can be the
    // reason for refusing it. The round brackets matter: braces would make a vector of two
    // elements.
    WriteBytes(m_folder / "large.toml", std::vector<std::uint8_t>((1u << 20) + 1, ' '));
    EXPECT_FALSE(ReadPageSet(m_folder / "large.toml", &problem));
    EXPECT_EQ(problem.Text(),
              Utf8FromPath(m_folder / "large.toml") + ": a page set is at most 1 MiB");

    const std::string text = kIssueExample;
    // The set has to be written to m_folder, as its sources are relative to the folder it is in.
    WriteBytes(m_folder / "set.toml", std::vector<std::uint8_t>(text.begin(), text.end()));
    const std::optional<CPageSet> set = ReadPageSet(m_folder / "set.toml", &problem);
    ASSERT_TRUE(set) << problem.Text();
    EXPECT_EQ(set->entries.size(), 2u);
}

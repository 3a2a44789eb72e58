/*
 * Runs the built program as a child process and checks its exit code, both output streams and the
 * files it leaves, mainly for the convert command. Exit code 0 means success, 1 a picture or an
 * output that failed, 2 wrong usage, and 128 plus the signal a killed program. Many tests walk a
 * table of cases and name the current one with SCOPED_TRACE. Where the temporary folder is also
 * the working folder, relative output names land in it, and listing its names afterwards shows any
 * file left behind.
 */
#include "tests/cli/CliRunner.h"
#include "tests/cli/UsageErrorCheck.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TestFiles.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// The expected page images and the black-and-white picture were computed by
// tests/data/make_expected.py from the pictures, which ImageMagick and python3
// made (tests/data/make_pictures.sh).
namespace
{
// The whole of standard error for a picture that is refused, and the first of two lines for a file
// that cannot be read. Tests compare it exactly, line end included.
const std::string kRefused = "Please make sure the image is 128 * 64 24-bit BMP.\n";
const std::string kConvertUsage = "glyphora-cli convert INPUT.bmp [-o OUTPUT] [--format bin|c|bmp]";

std::string Data(const std::string& name)
{
    return TestDataPath(name).string();
}

// The name and the bytes of the array in C source as convert writes it, or
// an empty name when the text does not have that form: one comment line,
// "const unsigned char NAME[1024] = {", 64 lines of 16 bytes as 0xNN, "};".
struct CArray
{
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Checks the layout line by line and gives up with an empty CArray at the first difference, so a
// caller that compares bytes with a page image also checks the form of the text.
CArray ParseCArray(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    CArray array;
    // The second getline runs only once the first line has passed as a comment, so line holds the
    // declaration afterwards.
    if (!std::getline(in, line) || !line.starts_with("/*") || !line.ends_with("*/") ||
        !std::getline(in, line))
    {
        return {};
    }
    const std::string head = "const unsigned char ";
    const std::string tail = "[1024] = {";
    if (!line.starts_with(head) || !line.ends_with(tail))
    {
        return {};
    }
    // For the name logo the line has 34 characters: less 20 for head and 10 for tail, 4 are left
    // for the name.
    const std::string name = line.substr(head.size(), line.size() - head.size() - tail.size());
    for (int row = 0; row < 64; ++row)
    {
        std::getline(in, line);
        // Four spaces, then 16 items of 6 characters ("0xNN, ") without the space after the last
        // one: 4 + 96 - 1 = 99.
        if (line.size() != 4 + 16 * 6 - 1 || !line.starts_with("    "))
        {
            return {};
        }
        for (int i = 0; i < 16; ++i)
        {
            // Item i starts at 4 + 6 * i and is 5 characters long with its comma. The last one, i
            // = 15, covers positions 94 to 98, the end of the 99-character line, so the comma is
            // required there too.
            const std::string item = line.substr(4 + 6 * std::size_t(i), 5);
            if (item.substr(0, 2) != "0x" || item[4] != ',')
            {
                return {};
            }
            array.bytes.push_back(std::uint8_t(std::stoul(item.substr(2, 2), nullptr, 16)));
        }
    }
    // Nothing may follow the closing line. A line end after it is accepted, since getline finds no
    // further line there.
    if (!std::getline(in, line) || line != "};" || std::getline(in, line))
    {
        return {};
    }
    // The name is set only here, so a name that is not empty means that the whole text had the
    // expected form.
    array.name = name;
    return array;
}
} // namespace

TEST(ConvertCommand, GivesThePageImageOfPicturesFromOtherPrograms)
{
    // The pattern picture and its top-down variant share one expected file: the order in which a
    // BMP stores its rows must not change the page image.
    const struct
    {
        const char* picture;
        const char* expected;
    } cases[] = {
        {"sample-128x64.bmp", "sample-128x64.bin"},
        {"pattern-128x64-v5.bmp", "pattern-128x64-v5.bin"},
        {"pattern-128x64-topdown.bmp", "pattern-128x64-v5.bin"},
        {"threshold-128x64.bmp", "threshold-128x64.bin"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.picture);
        const std::vector<std::uint8_t> expected = ReadBytes(TestDataPath(c.expected));
        // One bit for each pixel gives 128 * 64 / 8 = 1024 bytes. The check stops the test when
        // the expected data itself is not a whole page.
        ASSERT_EQ(expected.size(), 1024u);

        const CCliResult toStdout = RunCli({"convert", Data(c.picture)});
        EXPECT_EQ(toStdout.exitCode, 0) << toStdout.err;
        EXPECT_EQ(toStdout.out, expected);

        CTempFolder folder;
        const CCliResult toFile =
            RunCli({"convert", Data(c.picture), "-o", (folder / "out.bin").string()});
        EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
        // With a file as output, standard output must stay empty, so that page bytes do not go to
        // both places.
        EXPECT_TRUE(toFile.out.empty());
        EXPECT_EQ(ReadBytes(folder / "out.bin"), expected);
    }
}

TEST(ConvertCommand, FormatFollowsTheExtensionUnlessGiven)
{
    const std::vector<std::uint8_t> bin = ReadBytes(TestDataPath("pattern-128x64-v5.bin"));
    const std::vector<std::uint8_t> bmp = ReadBytes(TestDataPath("pattern-128x64-v5-bw.bmp"));
    // A 54-byte header and 128 * 64 pixels of 3 bytes: 54 + 24576 = 24630.
    ASSERT_EQ(bmp.size(), 24630u);
    enum EKind
    {
        kBin,
        kC,
        kBmp,
    };
    // The cases fix the order of the rules: --format wins over the extension, the extension is
    // matched without regard to case, and an unknown extension, no extension or standard output
    // gives the binary page image.
    const struct
    {
        const char* output; // "-": standard output
        std::vector<std::string> options;
        EKind kind;
    } cases[] = {
        {"out.bin", {}, kBin},
        {"out.c", {}, kC},
        {"out.h", {}, kC},
        {"out.bmp", {}, kBmp},
        {"OUT.BMP", {}, kBmp},
        {"out.dat", {}, kBin},
        {"out", {}, kBin},
        {"out.c", {"--format", "bin"}, kBin},
        {"out.bin", {"--format", "c"}, kC},
        {"out.bin", {"--format", "bmp"}, kBmp},
        {"-", {}, kBin},
        {"-", {"--format", "c"}, kC},
        {"-", {"--format", "bmp"}, kBmp},
    };
    for (const auto& c : cases)
    {
        // The options are either empty or the pair --format and its value, so index 1 is the
        // value.
        SCOPED_TRACE(std::string(c.output) +
                     (c.options.empty() ? "" : " --format " + c.options[1]));
        CTempFolder folder;
        // Options may come before the input as well.
        std::vector<std::string> args = {"convert"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {Data("pattern-128x64-v5.bmp"), "-o", c.output});
        // The output names are relative, so the temporary folder has to be the working folder for
        // the files to be found there below.
        const CCliResult result = RunCli(args, folder.Path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const bool bToStdout = std::string(c.output) == "-";
        const std::vector<std::uint8_t> written =
            bToStdout ? result.out : ReadBytes(folder / c.output);
        if (!bToStdout)
        {
            EXPECT_TRUE(result.out.empty());
        }
        switch (c.kind)
        {
        case kBin:
            EXPECT_EQ(written, bin);
            break;
        case kC:
            // A text of the wrong form parses to no bytes and so differs from the 1024 expected
            // ones.
            EXPECT_EQ(ParseCArray(std::string(written.begin(), written.end())).bytes, bin);
            break;
        case kBmp:
            EXPECT_EQ(written, bmp);
            break;
        }
    }
}

TEST(ConvertCommand, CArrayIsNamedAfterTheOutputFile)
{
    const std::vector<std::uint8_t> bin = ReadBytes(TestDataPath("threshold-128x64.bin"));
    // The name has to be a valid C identifier: the last extension is dropped, other characters
    // such as '-', '.' and space become '_', a leading digit gets '_' in front and a C keyword
    // gets '_' behind. Thus "2nd pic.c" gives _2nd_pic and "int.c" gives int_. Standard output has
    // no file name and uses a fixed one.
    const struct
    {
        const char* output;
        const char* name;
    } cases[] = {
        {"logo.c", "logo"},  {"my-logo.v2.h", "my_logo_v2"}, {"2nd pic.c", "_2nd_pic"},
        {"int.c", "int_"},   {"_Bool.h", "_Bool_"},          {"Page_07.C", "Page_07"},
        {"-", "page_image"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.output);
        CTempFolder folder;
        const CCliResult result =
            RunCli({"convert", Data("threshold-128x64.bmp"), "--format", "c", "-o", c.output},
                   folder.Path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::uint8_t> text =
            std::string(c.output) == "-" ? result.out : ReadBytes(folder / c.output);
        const CArray array = ParseCArray(std::string(text.begin(), text.end()));
        EXPECT_EQ(array.name, c.name);
        EXPECT_EQ(array.bytes, bin);
    }
}

TEST(ConvertCommand, RefusedPictureLeavesNoOutput)
{
    CTempFolder folder;
    const std::string text = "not a picture\n";
    WriteBytes(folder / "text.bmp", std::vector<std::uint8_t>(text.begin(), text.end()));
    std::vector<std::uint8_t> cut = ReadBytes(TestDataPath("sample-128x64.bmp"));
    // A single missing byte is the smallest cut there is; the picture must be refused rather than
    // completed with made-up pixels.
    cut.resize(cut.size() - 1);
    WriteBytes(folder / "cut.bmp", cut);

    const std::string pictures[] = {
        Data("pattern-127x64.bmp"),     Data("pattern-128x65.bmp"),
        Data("shapes-128x64-rgba.bmp"), (folder / "text.bmp").string(),
        (folder / "cut.bmp").string(),
    };
    for (const std::string& picture : pictures)
    {
        // The refusal has to be the same for each output format and for standard output, where
        // bytes already written could not be taken back.
        for (const char* output : {"out.bin", "out.c", "out.bmp", "-"})
        {
            SCOPED_TRACE(picture + " -o " + output);
            const CCliResult result = RunCli({"convert", picture, "-o", output}, folder.Path());
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, kRefused);
            EXPECT_TRUE(result.out.empty());
        }
    }
    // Only the two pictures written above remain: no output file, not even an empty or temporary
    // one.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"cut.bmp", "text.bmp"}));
}

TEST(ConvertCommand, FileThatCannotBeReadIsNamedWithTheReason)
{
    CTempFolder folder;
    WriteBytes(folder / "locked.bmp", ReadBytes(TestDataPath("sample-128x64.bmp")));
    // Without any permission bits the file still exists but cannot be opened, which sets this case
    // apart from the missing one.
    ASSERT_EQ(chmod((folder / "locked.bmp").c_str(), 0), 0);
    const struct
    {
        // A string of its own, not a pointer, because the paths are temporaries that are gone once
        // the table is built.
        std::string picture;
        const char* reason; // as cat gives it
    } cases[] = {
        {folder / "missing.bmp", "No such file or directory"},
        {folder.Path(), "Is a directory"},
        {folder / "locked.bmp", "Permission denied"},
        // Opens as a regular file of no size; reading its first bytes fails.
        {"/proc/self/mem", "Input/output error"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.picture);
        // The std::string makes this compare the text; two character pointers would be compared by
        // address.
        if (geteuid() == 0 && c.reason == std::string("Permission denied"))
        {
            continue; // root reads any file
        }
        for (const char* output : {"out.bin", "-"})
        {
            const CCliResult result = RunCli({"convert", c.picture, "-o", output}, folder.Path());
            EXPECT_EQ(result.exitCode, 1);
            // Two lines are expected: the general refusal, then the path as it was given with the
            // system's reason.
            EXPECT_EQ(result.err,
                      kRefused + "glyphora-cli: cannot read " + c.picture + ": " + c.reason + "\n");
            EXPECT_TRUE(result.out.empty());
        }
    }
    EXPECT_EQ(folder.Names(), std::set<std::string>{"locked.bmp"});
}

// Output paths that name a descriptor the shell has already opened must be written through that
// descriptor. Replacing the file behind it, or opening it anew with truncation, would lose the 4
// old bytes that the appending cases expect before the 1024 of the page.
TEST(ConvertCommand, OutputToAnOpenDescriptorGoesThroughIt)
{
    const std::vector<std::uint8_t> page = ReadBytes(TestDataPath("sample-128x64.bin"));
    const std::string oldText = "old\n";
    const std::vector<std::uint8_t> old(oldText.begin(), oldText.end());
    std::vector<std::uint8_t> appended(oldText.begin(), oldText.end());
    appended.insert(appended.end(), page.begin(), page.end());
    const struct
    {
        const char* output;
        const char* redirection; // for the shell
        // Refers to the vectors above, which live longer than the table.
        const std::vector<std::uint8_t>& expected;
    } cases[] = {
        {"/dev/stdout", ">> all.bin", appended}, {"/dev/stderr", "2>> all.bin", appended},
        {"/dev/fd/3", "3>> all.bin", appended},  {"/proc/self/fd/1", ">> all.bin", appended},
        {"/dev/stdout", "> all.bin", page},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.output) + " " + c.redirection);
        CTempFolder folder;
        WriteBytes(folder / "all.bin", old);
        // The output and the redirection become part of the script for the shell to read, while
        // the program and the picture are passed as $0 and $1 and need no quoting.
        const std::string script =
            std::string("exec \"$0\" convert \"$1\" -o ") + c.output + " " + c.redirection;
        const CProgramRun run =
            RunProgram("/bin/sh", {"-c", script, GLYPHORA_CLI_PATH, Data("sample-128x64.bmp")},
                       false, std::chrono::seconds(120), folder.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // With ">>" the old text stays in front of the page; with ">" the shell empties the file
        // before the program starts, so the page stands alone.
        EXPECT_EQ(ReadBytes(folder / "all.bin"), c.expected);
        EXPECT_EQ(folder.Names(), std::set<std::string>{"all.bin"});
    }
}

TEST(ConvertCommand, StoppedInTheMiddleOfTheWriteLeavesNoTemporary)
{
    // Under a file size limit of 8 KiB the 24,630-byte picture is stopped
    // in its middle by SIGXFSZ, as by any stop signal.
    CTempFolder folder;
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    WriteBytes(folder / "out.bmp", old);
    // The file limit counts blocks of 512 bytes, so 16 of them are the 8 KiB. SIGXFSZ dumps core
    // by default, and the core limit of 0 keeps such a file out of the folder whose names are
    // checked below.
    const CProgramRun run =
        RunProgram("/bin/sh",
                   {"-c", "ulimit -c 0 && ulimit -f 16 && exec \"$0\" convert \"$1\" -o out.bmp",
                    GLYPHORA_CLI_PATH, Data("sample-128x64.bmp")},
                   false, std::chrono::seconds(120), folder.Path());
    EXPECT_EQ(run.exitCode, 128 + SIGXFSZ) << run.err;
    EXPECT_EQ(folder.Names(), std::set<std::string>{"out.bmp"});
    // The old content shows that the new picture was not written over the file in place.
    EXPECT_EQ(ReadBytes(folder / "out.bmp"), old);
}

TEST(ConvertCommand, HugeFilesAreReadInAFewMiB)
{
    CTempFolder folder;
    const std::vector<std::uint8_t> expected = ReadBytes(TestDataPath("sample-128x64.bin"));
    constexpr std::uint64_t kGiB = 1024 * 1024 * 1024;
    // Neither the file's length nor its header may decide how much memory is taken. At 3 bytes a
    // pixel, 30000 x 30000 would need about 2.7 GB, and that picture must be refused as any other
    // of the wrong size, not fail for lack of memory.
    const struct
    {
        const char* name;
        std::filesystem::path picture;
        int exitCode;
    } cases[] = {
        {"1 GiB file, bfSize 0xFFFFFFFF, 128 x 64",
         MakeSparsePicture(folder / "big.bmp", 0xFFFFFFFF, 128, 64, kGiB), 0},
        {"1 GiB file, bfSize 0xFFFFFFFF, 30000 x 30000",
         MakeSparsePicture(folder / "huge.bmp", 0xFFFFFFFF, 30000, 30000, kGiB), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The address space that the program with its libraries needs, and
        // room for a few MiB of data.
        const CCliResult result = RunCliWithLimitedMemory(
            {"convert", c.picture.string(), "-o", "-"}, CliStartupAddressSpaceKiB() + 16 * 1024);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.out, c.exitCode == 0 ? expected : std::vector<std::uint8_t>());
        EXPECT_EQ(result.err, c.exitCode == 0 ? "" : kRefused);
    }
}

TEST(ConvertCommand, TooLittleMemoryIsAFailureNotAnAbort)
{
    if (kUnderAddressSanitizer)
    {
        GTEST_SKIP() << "AddressSanitizer needs all of the address space";
    }
    // From just enough for the program with its libraries to start to
    // enough for the command: somewhere in between the program's own
    // allocations fail. (Below that the libraries' own start-up fails, which
    // no program can catch.)
    const long startupKiB = CliStartupAddressSpaceKiB();
    // 65 runs, in steps of 128 KiB over 8 MiB, so that the point where memory runs out moves
    // through the command's work.
    for (long limitKiB = startupKiB; limitKiB <= startupKiB + 8 * 1024; limitKiB += 128)
    {
        SCOPED_TRACE(limitKiB);
        const CCliResult result = RunCliWithLimitedMemory(
            {"convert", TestDataPath("sample-128x64.bmp").string(), "-o", "-"}, limitKiB);
        // Success and an ordinary failure both pass. Death by a signal gives 128 or more, such as
        // 134 for the SIGABRT that follows an uncaught exception.
        EXPECT_LT(result.exitCode, 128) << result.err;
    }
}

TEST(ConvertCommand, UnwritableOutputFailsAndKeepsTheOldFile)
{
    CTempFolder folder;
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    // A regular file, so the path plain/out.bin below treats it as a folder and cannot be created.
    WriteBytes(folder / "plain", old);
    for (const std::string& output :
         {(folder / "plain" / "out.bin").string(), (folder / "missing" / "out.c").string(),
          std::string("/dev/full")})
    {
        SCOPED_TRACE(output);
        const CCliResult result =
            RunCli({"convert", Data("sample-128x64.bmp"), "-o", output, "--format", "bmp"});
        EXPECT_EQ(result.exitCode, 1);
        // The message must name the output, so that the user can tell an output failure from a
        // refused picture.
        EXPECT_NE(result.err.find(output), std::string::npos) << result.err;
    }
    EXPECT_EQ(folder.Names(), std::set<std::string>{"plain"});
    EXPECT_EQ(ReadBytes(folder / "plain"), old);
}

TEST(ConvertCommand, WrongUsageGivesItsReasonAndExits2)
{
    CTempFolder folder;
    const std::string picture = Data("sample-128x64.bmp");
    // Among the cases are missing and surplus inputs, options without a value, an unknown format,
    // repeated options and unknown words. Most of them name a good picture, so that only the usage
    // can be what is wrong.
    const std::vector<std::string> cases[] = {
        {},
        {"convert"},
        {"convert", picture, picture},
        {"convert", picture, "-o"},
        {"convert", picture, "--format"},
        {"convert", picture, "--format", "png"},
        {"convert", picture, "--format", "bin", "--format", "c"},
        {"convert", picture, "-o", "a.bin", "-o", "b.bin"},
        {"convert", picture, "--output", "a.bin"},
        {"convert", "-o", "a.bin"},
        {"frobnicate", picture},
    };
    for (const auto& args : cases)
    {
        std::string line;
        for (const std::string& arg : args)
        {
            line += arg + " ";
        }
        SCOPED_TRACE(line);
        const CCliResult result = RunCli(args, folder.Path());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(IsShortUsageError(result.err));
        EXPECT_TRUE(result.out.empty());
    }
    // The working folder stays empty, so a command line with a usage error creates none of the
    // outputs it names.
    EXPECT_TRUE(folder.Names().empty());
}

// A wrong word quoted in a usage error shows its control bytes escaped: an
// unknown command holding ESC sequences and BEL cannot clear or retitle the
// terminal.
TEST(CliUsage, AWrongWordsControlBytesAreShownEscaped)
{
    const CCliResult result = RunCli({"x\x1b[2J\x1b]0;t\ay"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\a'), std::string::npos) << result.err;
    // The control byte has to appear as the four characters \x1B; leaving it out silently would
    // pass the two checks above but hide what was typed.
    EXPECT_NE(result.err.find("\\x1B"), std::string::npos) << result.err;
}

TEST(CliVersion, VersionPrintsTheProgramsVersionAndExits0)
{
    const CCliResult result = RunCli({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    // The version macro must be a string literal, since the compiler joins it with the literals on
    // either side.
    EXPECT_EQ(result.OutText(), "glyphora-cli " GLYPHORA_VERSION "\n");
    EXPECT_TRUE(result.err.empty());
}

TEST(ConvertCommand, HelpPrintsTheUsageAndExits0)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"convert", "--help"}})
    {
        SCOPED_TRACE(args.back());
        const CCliResult result = RunCli(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.OutText().find(kConvertUsage), std::string::npos) << result.OutText();
    }
}

TEST(CommandLine, OutputThatCannotBeWrittenMeansFailure)
{
    // Losing standard output costs the result and turns success into 1. Losing standard error
    // costs only messages, so the exit code stays what it would have been: 0 for the help, 2 for
    // wrong usage.
    const struct
    {
        const char* command;
        const char* redirection;
        int exitCode;
        const char* err; // the start of standard error, when it can be read
    } cases[] = {
        {"--help", "> /dev/full", 1, "glyphora-cli: cannot write standard output"},
        {"--help", ">&-", 1, "glyphora-cli: cannot write standard output"},
        {"convert \"$1\"", "> /dev/full", 1,
         "glyphora-cli: cannot write standard output: No space left on device"},
        {"convert \"$1\" -o /dev/stdout", "> /dev/full", 1,
         "glyphora-cli: cannot write /dev/stdout: No space left on device"},
        {"--help", "2> /dev/full", 0, ""},
        {"convert \"$1\" --format png", "2> /dev/full", 2, ""}, // the usage, lost
        {"convert \"$1\" --format png", "2>&-", 2, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.command) + " " + c.redirection);
        // The command is script text, so its "$1" is replaced by the shell with the picture; the
        // help cases are passed the picture too but do not use it.
        const std::string script = std::string("exec \"$0\" ") + c.command + " " + c.redirection;
        const CProgramRun run =
            RunProgram("/bin/sh", {"-c", script, GLYPHORA_CLI_PATH, Data("sample-128x64.bmp")});
        EXPECT_EQ(run.exitCode, c.exitCode);
        // An empty expected start matches anything, so the cases that redirect standard error are
        // judged by their exit code alone.
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    }
}

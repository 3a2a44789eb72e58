/*
 * Turns a command line into one run of a command and an exit code. main copies the arguments, and
 * RunCommandLine answers the help and version requests itself, checks the other words against a
 * table and passes what follows the command to its Run function. The help text is the shared
 * piece: it is printed for the user and is also parsed into that table. Wrong usage ends in
 * UsageError, whether the table or a command finds it, and both ways out of main go through
 * CloseStandardStreams.
 */
#include "cli/CliCommands.h"
#include "cli/HelpTexts.h"
#include "cli/PageOutput.h"
#include "cli/StandardStreams.h"
#include "cli/UsageTable.h"
#include "link/CComPort.h"
#include "pageset/ImportOptions.h"
#include "util/CommandLineArguments.h"
#include "util/PrintableName.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Not only for reading: RunCommandLine gives the finished text to ParseUsageTable, so an edit to
// the usage lines can change which command lines are accepted. Each %s is a place that HelpText
// fills by position, so the places must keep their order and number.
constexpr const char* kUsage =
    "Usage:\n"
    "  glyphora-cli convert INPUT.bmp [-o OUTPUT] [--format bin|c|bmp] [output options]\n"
    "  glyphora-cli import INPUT... [-o OUTPUT] [--format bin|c|bmp] [output options]\n"
    "               [--fit contain|cover|stretch|none] [--offset X,Y] [--filter\n"
    "               smooth|nearest] [--background white|black] [--brightness N]\n"
    "               [--contrast N] [--threshold N] [--dither NAME] [--serpentine]\n"
    "               [--invert] [--rotate 0|90|180|270] [--flip h|v|hv] [--frame N|all]\n"
    "  glyphora-cli probe [--port DEVICE] [--trace FILE]\n"
    "  glyphora-cli burn PAGE INPUT... [import options] [--skip-unchanged] [--port DEVICE]\n"
    "                    [--module NAME] [--trace FILE]\n"
    "  glyphora-cli display PAGE [--port DEVICE] [--trace FILE]\n"
    "  glyphora-cli clear [--port DEVICE] [--trace FILE]\n"
    "  glyphora-cli erase FROM TO [--port DEVICE] [--module NAME] [--trace FILE]\n"
    "  glyphora-cli play FROM TO [--fps N] [--loop COUNT|forever] [--port DEVICE]\n"
    "                    [--module NAME] [--trace FILE]\n"
    "  glyphora-cli pages [--module NAME]\n"
    "  glyphora-cli pages export FROM TO -o OUTPUT [--format bin|c|bmp] [output options]\n"
    "                    [--module NAME]\n"
    "  glyphora-cli plan SET [--erase-unlisted]\n"
    "  glyphora-cli sync SET [--erase-unlisted] [--port DEVICE] [--trace FILE]\n"
    "  glyphora-cli header SET [-o OUTPUT] [--format c|json] [--c-attributes TEXT]\n"
    "  glyphora-cli --help | --version\n"
    "\n"
    "convert  turns a 128 x 64 24-bit BMP picture into the module's 1024-byte page\n"
    "         image (bin), a C array (c) or the black-and-white picture (bmp); the\n"
    "         format follows OUTPUT's extension (.bin, .c, .h, .bmp), else bin.\n"
    "         Without -o, or with -o -, it writes to standard output.\n"
    "import   turns pictures of any size into pages, written as convert writes them;\n"
    "%s"
    "         several inputs, or --frame all, give several pages in order: bin\n"
    "         writes them one after the other, c as NAME[N][1024], bmp takes one.\n"
    "         A 128 x 64 24-bit BMP with no options gives the page convert gives.\n"
    "         The steps: composite over the background, rotate and flip, place,\n"
    "         brightness and contrast, threshold or dithering, invert.\n"
    "probe    looks for the module on the serial port.\n"
    "burn     erases page PAGE (0-511) and writes the picture into it; several\n"
    "         pictures go into PAGE, PAGE + 1, ... in order. Every input goes\n"
    "         through the import with the import options; --frame all burns every\n"
    "         frame of an animation. Nothing is sent when the last page would be\n"
    "         above 511 or a picture is refused.\n"
    "         --skip-unchanged leaves out pages that the module map records with\n"
    "         the same bytes. Ctrl+C stops once the page in progress is complete.\n"
    "display  shows page PAGE on the module's screen.\n"
    "clear    clears the module's screen.\n"
    "erase    erases pages FROM to TO (0-511), about a second a page.\n"
    "play     shows pages FROM to TO in order with display, each frame on a fixed\n"
    "         schedule: N frames a second (at most 7), or the frame delays that the\n"
    "         module map records (5 a second for a page without one); COUNT times\n"
    "         over (1 unless given), or until Ctrl+C with forever.\n"
    "pages    lists the pages that the module map records: page, state (erased,\n"
    "         written), source, time. pages export writes the recorded pictures of\n"
    "         pages FROM to TO, which must all be written: bin (1024 bytes a page),\n"
    "         c (NAME[N][1024]) or bmp (one page), chosen as convert chooses.\n"
    "plan     tells what sync would do with the page set SET (a TOML file that\n"
    "         names the pictures of the module's pages; see docs/page-sets.md): a\n"
    "         line a page with its entry, its source and whether it is unchanged\n"
    "         (the module map records the same bytes) or to burn, then the time.\n"
    "sync     burns the pages of SET that the module map does not record with the\n"
    "         same bytes, in page order, and records each page's entry; an\n"
    "         unchanged set sends nothing. --erase-unlisted also erases the pages\n"
    "         that the map records as written and no entry claims.\n"
    "header   writes the pages of SET for a firmware: for each entry PAGE_NAME\n"
    "         (its first page) and PAGE_NAME_COUNT, and for an animation\n"
    "         PAGE_NAME_DELAYS_MS (its frames' delays), NAME in capitals; the\n"
    "         arrays are static const unless --c-attributes says otherwise. json\n"
    "         (or OUTPUT ending in .json) gives the same for other build systems.\n"
    "\n"
    "DEVICE is the module's serial device; the default is %s.\n"
    "probe, burn, display, clear, erase, play and sync also take --trace FILE: every\n"
    "byte sent and received, with its time, into FILE (for a bug report).\n"
    "NAME names the module whose map burn and erase keep and play and pages read:\n"
    "%s; letters, digits, '.', '-' and '_'; the default is \"default\".\n"
    "Exit status: 0 when the module answered every command (convert, import: the\n"
    "pictures were written), 1 otherwise, 2 for wrong usage.\n"
    "\n"
    "Output options (convert, import, pages export):\n";

// The whole help: the usage table and the commands, then the output and the
// import options.
const std::string& HelpText()
{
    // Built on the first call and kept for the rest of the run. If an allocation throws while it
    // is built, the static stays uninitialised and the next call would build it again.
    static const std::string s_text = []
    {
        // kUsage's places, in order: the formats, the default port, the maps.
        std::string text = kUsage;
        // Carried from one part to the next, so each search starts where the last insertion ended.
        std::size_t at = 0;
        for (const std::string& part :
             {std::string(kImportFormatsHelp), CComPort::DefaultPortName(),
              std::string(kModuleMapPlaceHelp)})
        {
            // There must be a %s for each part. With too few, find gives npos and replace throws
            // std::out_of_range, which main does not catch, as it handles std::bad_alloc alone.
            at = text.find("%s", at);
            text.replace(at, 2, part);
            // Steps over the inserted words, so a %s inside them is not taken for the next place.
            // With a part of 5 characters put in at 40, the next search starts at 45.
            at += part.size();
        }
        // The option texts are joined on after the replacement, so a percent sign in them stays as
        // it is.
        return text + kOutputOptionsHelp + "\nImport options:\n" + kImportOptionsHelp;
    }();
    return s_text;
}

// Writes with fputs, not fprintf, because the text is data: a percent sign in it must not be read
// as a conversion. The exit code is handed through so that a caller can print and return in one
// statement.
int Usage(std::FILE* stream, int exitCode)
{
    std::fputs(HelpText().c_str(), stream);
    return exitCode;
}

// Wrong usage: the problem (when the command has not told its own) on the
// first line, and where to read more. The problem quotes the words given,
// whose control bytes are shown escaped, never sent to the terminal.
int UsageError(const std::string& problem)
{
    // An empty problem means that the message is already on stderr, so only the pointer to the
    // help follows.
    if (!problem.empty())
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", PrintableName(problem).c_str());
    }
    std::fputs("glyphora-cli: see glyphora-cli --help\n", stderr);
    return kExitUsage;
}

// Runs the command that args name and gives the exit code.
int RunCommandLine(const std::vector<std::string_view>& args)
{
    // Must come before args.front(), which is undefined on an empty vector.
    if (args.empty())
    {
        return UsageError("no command given");
    }
    const std::string_view command = args.front();
    // The bare word help counts only in first place. After a command it is an ordinary word, such
    // as a file name, so the loop below looks for the dashed forms alone.
    if (command == "--help" || command == "-h" || command == "help")
    {
        return Usage(stdout, kExitOk);
    }
    if (command == "--version")
    {
        std::printf("glyphora-cli %s\n", GLYPHORA_VERSION);
        return kExitOk;
    }
    // A view without the command itself, empty when nothing follows it. It points into args, whose
    // own views point into the strings that main holds, so it is good only while those live.
    const std::span<const std::string_view> rest(args.begin() + 1, args.end());
    // Runs before the table check, so a request for help wins over other mistakes: burn 9999
    // --help prints the help and gives kExitOk. The same holds after an unknown command, or where
    // --help stands as the value of an option.
    for (std::string_view arg : rest)
    {
        if (arg == "--help" || arg == "-h")
        {
            return Usage(stdout, kExitOk);
        }
    }
    const std::vector<CUsageForm> table = ParseUsageTable(HelpText());
    // Checked before the dispatch, so no command starts on words that the table refuses.
    // UsageProblem gets args with the command in front, while the commands get rest.
    if (const std::string problem = UsageProblem(table, args); !problem.empty())
    {
        return UsageError(problem);
    }
    // Stays like this when no branch below matches, so a command that the table accepts but
    // nothing here runs ends as wrong usage.
    int exitCode = kExitUsage;
    if (command == "convert")
    {
        exitCode = RunConvert(rest);
    }
    else if (command == "pages")
    {
        exitCode = RunPages(rest);
    }
    else if (command == "burn")
    {
        exitCode = RunBurn(rest);
    }
    else if (command == "play")
    {
        exitCode = RunPlay(rest);
    }
    else if (command == "import")
    {
        exitCode = RunImport(rest);
    }
    else if (command == "plan")
    {
        exitCode = RunPlan(rest);
    }
    else if (command == "header")
    {
        exitCode = RunHeader(rest);
    }
    else if (command == "sync")
    {
        exitCode = RunSync(rest);
    }
    else if (IsDeviceCommand(command))
    {
        // One function serves several commands, so it needs the name as well as the words after
        // it.
        exitCode = RunDeviceCommand(command, rest);
    }
    // A command that returns kExitUsage has told its own problem, so the empty text adds only the
    // line that points to the help. Other codes pass unchanged.
    return exitCode == kExitUsage ? UsageError({}) : exitCode;
}
// The C++ library sets memory aside at start to throw std::bad_alloc when
// the heap runs out; a start that could not have it (nor the little the
// command line needs) would end in std::terminate at the first failed
// allocation, so it is refused as out of memory instead.
bool HasRoomToStart()
{
    constexpr std::size_t kStartRoom = 128 * 1024;
    // malloc reports failure with a null pointer, where new would throw the very exception that
    // may have no room yet. The block is given back at once, so the start itself can use it.
    void* pRoom = std::malloc(kStartRoom);
    std::free(pRoom);
    return pRoom != nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    // Stands first, ahead of the first message and of anything a command may open.
    ReserveStandardDescriptors();
    // The code for both out-of-memory ways out: it is replaced only when RunCommandLine returns.
    int exitCode = kExitFailed;
    if (!HasRoomToStart())
    {
        std::fputs("glyphora-cli: out of memory\n", stderr);
        return CloseStandardStreams(exitCode);
    }
    try
    {
        // Owns the characters that the string_views below point to, so it must stay a named object
        // until RunCommandLine has returned. It is built inside the try because copying the
        // arguments can itself run out of memory.
        const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
        exitCode =
            RunCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
    }
    catch (const std::bad_alloc&)
    {
        // Unwound to here, the port (when one was open) has been closed.
        std::fputs("glyphora-cli: out of memory\n", stderr);
    }
    // The process ends with the code that CloseStandardStreams gives back, which is handed
    // exitCode to start from.
    return CloseStandardStreams(exitCode);
}

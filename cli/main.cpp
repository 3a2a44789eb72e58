#include "cli/CliCommands.h"
#include "cli/CommandLineArguments.h"
#include "cli/ImportOptions.h"
#include "cli/StandardStreams.h"
#include "link/CComPort.h"

#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

namespace
{
constexpr const char* kUsage =
    "Usage:\n"
    "  glyphora-cli convert INPUT.bmp [-o OUTPUT] [--format bin|c|bmp]\n"
    "  glyphora-cli import INPUT... [-o OUTPUT] [--format bin|c|bmp] [--fit contain|cover|\n"
    "               stretch|none] [--offset X,Y] [--filter smooth|nearest] [--background\n"
    "               white|black] [--brightness N] [--contrast N] [--threshold N]\n"
    "               [--dither NAME] [--serpentine] [--invert] [--rotate 0|90|180|270]\n"
    "               [--flip h|v|hv] [--frame N|all]\n"
    "  glyphora-cli probe [--port DEVICE]\n"
    "  glyphora-cli burn PAGE INPUT.bmp [--port DEVICE]\n"
    "  glyphora-cli display PAGE [--port DEVICE]\n"
    "  glyphora-cli clear [--port DEVICE]\n"
    "  glyphora-cli erase FROM TO [--port DEVICE]\n"
    "  glyphora-cli --help | --version\n"
    "\n"
    "convert  turns a 128 x 64 24-bit BMP picture into the module's 1024-byte page\n"
    "         image (bin), a C array (c) or the black-and-white picture (bmp); the\n"
    "         format follows OUTPUT's extension (.bin, .c, .h, .bmp), else bin.\n"
    "         Without -o, or with -o -, it writes to standard output.\n"
    "import   turns pictures of any size (PNG, JPEG, GIF, BMP, ICO, PBM/PGM/PPM,\n"
    "         XBM/XPM, WebP, TIFF, SVG) into pages, written as convert writes them;\n"
    "         several inputs, or --frame all, give several pages in order: bin\n"
    "         writes them one after the other, c as NAME[N][1024], bmp takes one.\n"
    "         A 128 x 64 24-bit BMP with no options gives the page convert gives.\n"
    "         The steps: composite over the background, rotate and flip, place,\n"
    "         brightness and contrast, threshold or dithering, invert.\n"
    "probe    looks for the module on the serial port.\n"
    "burn     erases page PAGE (0-511) and writes the picture into it.\n"
    "display  shows page PAGE on the module's screen.\n"
    "clear    clears the module's screen.\n"
    "erase    erases pages FROM to TO (0-511), about a second a page.\n"
    "\n"
    "DEVICE is the module's serial device; the default is %s.\n"
    "Exit status: 0 when the module answered every command (convert, import: the\n"
    "pictures were written), 1 otherwise, 2 for wrong usage.\n"
    "\n"
    "Import options:\n";

int Usage(std::FILE* stream, int exitCode)
{
    std::fprintf(stream, kUsage, CComPort::DefaultPortName().c_str());
    std::fputs(kImportOptionsHelp, stream);
    return exitCode;
}

// Runs the command that args name and gives the exit code.
int RunCommandLine(const std::vector<std::string_view>& args)
{
    if (args.empty())
    {
        return Usage(stderr, kExitUsage);
    }
    const std::string_view command = args.front();
    if (command == "--help" || command == "-h" || command == "help")
    {
        return Usage(stdout, kExitOk);
    }
    if (command == "--version")
    {
        std::printf("glyphora-cli %s\n", GLYPHORA_VERSION);
        return kExitOk;
    }
    const std::span<const std::string_view> rest(args.begin() + 1, args.end());
    for (std::string_view arg : rest)
    {
        if (arg == "--help" || arg == "-h")
        {
            return Usage(stdout, kExitOk);
        }
    }
    int exitCode = kExitUsage;
    if (command == "convert")
    {
        exitCode = RunConvert(rest);
    }
    else if (command == "import")
    {
        exitCode = RunImport(rest);
    }
    else if (IsDeviceCommand(command))
    {
        exitCode = RunDeviceCommand(command, rest);
    }
    return exitCode == kExitUsage ? Usage(stderr, kExitUsage) : exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    ReserveStandardDescriptors();
    int exitCode = kExitFailed;
    try
    {
        const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
        exitCode =
            RunCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
    }
    catch (const std::bad_alloc&)
    {
        // Unwound to here, the port (when one was open) has been closed.
        std::fputs("glyphora-cli: out of memory\n", stderr);
    }
    return CloseStandardStreams(exitCode);
}

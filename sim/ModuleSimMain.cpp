// glyphora-module-sim: the virtual display module as a program of its own, so
// that the window and the command-line tool can be tried without hardware.

#include "sim/CVirtualModule.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: glyphora-module-sim [--screen FILE] [--store FILE] [misbehaviour...]\n"
    "\n"
    "Opens a pseudo-terminal and answers on it as the 128 x 64 OLED display module\n"
    "does. The first line of output is the device to use, e.g.\n"
    "  glyphora-cli probe --port /dev/pts/7\n"
    "It serves until interrupted (Ctrl+C, SIGTERM), or until it hangs up.\n"
    "\n"
    "  --screen FILE       write the module's screen as a 128 x 64 BMP file after\n"
    "                      every change\n"
    "  --store FILE        keep the 512 pages in FILE between runs\n"
    "\n"
    "Misbehaviours, for trying out failures:\n"
    "  --silent            answer nothing\n"
    "  --wrong-reply HEX   answer with the byte HEX (e.g. 5F) instead\n"
    "  --stray N           send N stray bytes (A5) before every answer\n"
    "  --delay MS          answer MS milliseconds late\n"
    "  --silent-after K    answer the first K commands only (the probe counts)\n"
    "  --silent-for HEX    never answer commands with the command byte HEX\n"
    "                      (08 erase, 05 write, 06 display, FC clear, EE probe);\n"
    "                      may be given more than once\n"
    "  --hang-up-after N   close the line after N received bytes\n"
    "  --help              show this text\n"
    "\n"
    "Exit status: 0 when stopped, 1 when the module could not start, 2 for wrong\n"
    "usage.\n";

std::optional<std::uint32_t> ParseCount(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint8_t> ParseHexByte(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
    {
        text.remove_prefix(2);
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFF)
    {
        return std::nullopt;
    }
    return std::uint8_t(value);
}

struct COptions
{
    CModuleFaults faults;
    std::optional<std::string_view> screenFile;
    std::optional<std::string_view> storeFile;
    bool bHelp = false;
};

// No result for wrong usage.
std::optional<COptions> ParseOptions(const std::vector<std::string_view>& args)
{
    COptions options;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h")
        {
            options.bHelp = true;
            continue;
        }
        if (arg == "--silent")
        {
            options.faults.bSilent = true;
            continue;
        }
        if (i + 1 >= args.size())
        {
            return std::nullopt; // an unknown option, or one whose value is missing
        }
        const std::string_view value = args[++i];
        const std::optional<std::uint32_t> count = ParseCount(value);
        const std::optional<std::uint8_t> byte = ParseHexByte(value);
        if (arg == "--screen")
        {
            options.screenFile = value;
        }
        else if (arg == "--store")
        {
            options.storeFile = value;
        }
        else if (arg == "--wrong-reply" && byte)
        {
            options.faults.wrongReply = *byte;
        }
        else if (arg == "--silent-for" && byte)
        {
            options.faults.silentForCommands.push_back(*byte);
        }
        else if (arg == "--stray" && count)
        {
            options.faults.strayBytesBefore = *count;
        }
        else if (arg == "--delay" && count)
        {
            options.faults.replyDelayMs = *count;
        }
        else if (arg == "--silent-after" && count)
        {
            options.faults.silentAfterCommands = *count;
        }
        else if (arg == "--hang-up-after" && count)
        {
            options.faults.hangUpAfterBytes = *count;
        }
        else
        {
            return std::nullopt;
        }
    }
    return options;
}

// Waits for SIGINT or SIGTERM, or for the module to hang up.
void ServeUntilStopped(const CVirtualModule& module, const sigset_t& stopSignals)
{
    const timespec slice{0, 100'000'000};
    while (!module.HasHungUp())
    {
        if (::sigtimedwait(&stopSignals, nullptr, &slice) >= 0)
        {
            return;
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    const std::optional<COptions> options =
        ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!options)
    {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (options->bHelp)
    {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }

    // Blocked before the module's thread starts, so that the signals stay
    // with the waiting main thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    CVirtualModule module;
    module.SetFaults(options->faults);
    if (options->storeFile)
    {
        module.SetStoreFile(*options->storeFile);
    }
    if (options->screenFile)
    {
        module.SetScreenFile(*options->screenFile);
    }
    if (!module.Start())
    {
        if (options->storeFile)
        {
            std::fprintf(stderr,
                         "glyphora-module-sim: could not start (is %.*s a store of 512 pages?)\n",
                         int(options->storeFile->size()), options->storeFile->data());
        }
        else
        {
            std::fputs("glyphora-module-sim: could not open a pseudo-terminal\n", stderr);
        }
        return kExitFailed;
    }
    // Without its device printed the module cannot be used.
    std::printf("%s\n", module.DevicePath().c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
    {
        std::fprintf(stderr, "glyphora-module-sim: cannot write standard output: %s\n",
                     std::strerror(errno));
        module.Stop();
        return kExitFailed;
    }
    ServeUntilStopped(module, stopSignals);
    module.Stop();
    return kExitOk;
}

// glyphora-module-sim: the virtual display module as a program of its own, so
// that the window and the command-line tool can be tried without hardware.

#include "sim/CVirtualModule.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace
{
// Scripts can tell a mistyped command line (2) from a run that went wrong (1), be it a log that
// cannot be written, a failed start or a line that failed while serving.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Goes to standard output for --help and to standard error after a usage error. The limits 1024
// and 1000 are written out here, apart from the constants that ParseOptions checks, so a changed
// limit has to be changed in both places.
constexpr const char* kUsage =
    "Usage: glyphora-module-sim [--screen FILE] [--store FILE] [--received FILE]\n"
    "                           [misbehaviour...]\n"
    "\n"
    "Opens a pseudo-terminal and answers on it as the 128 x 64 OLED display module\n"
    "does. The first line of output is the device to use, e.g.\n"
    "  glyphora-cli probe --port /dev/pts/7\n"
    "It serves until interrupted (Ctrl+C, SIGTERM, SIGHUP), or until it hangs up.\n"
    "\n"
    "  --screen FILE       write the module's screen as a 128 x 64 BMP file after\n"
    "                      every change\n"
    "  --store FILE        keep the 512 pages in FILE between runs\n"
    "  --received FILE     append every byte received to FILE, within 0.1 s of\n"
    "                      its arrival (FILE is emptied at start)\n"
    "  --frame-log FILE    write a line for every frame received: the time its\n"
    "                      first byte was read (seconds of the system's monotonic\n"
    "                      clock), the command byte in hex and the page (-1 for\n"
    "                      none), e.g. \"1234.567890 06 100\"\n"
    "  --speed-up N        run the line N times faster than the module (1 to 1000;\n"
    "                      default: the environment's GLYPHORA_LINE_SPEED_UP, else\n"
    "                      1): for tests, with the same GLYPHORA_LINE_SPEED_UP\n"
    "                      given to glyphora-cli or glyphora\n"
    "\n"
    "Misbehaviours, for trying out failures:\n"
    "  --silent            answer nothing\n"
    "  --wrong-reply HEX   answer with the byte HEX (e.g. 5F) instead\n"
    "  --stray N           send N stray bytes (A5, N at most 1024) before every\n"
    "                      answer\n"
    "  --delay MS          answer MS milliseconds late\n"
    "  --silent-after K    answer the first K commands only (the probe counts)\n"
    "  --silent-for HEX    never answer commands with the command byte HEX\n"
    "                      (08 erase, 05 write, 06 display, FC clear, EE probe);\n"
    "                      may be given more than once\n"
    "  --hang-up-after N   close the line after N received bytes\n"
    "  --help              show this text\n"
    "  --version           show the program's version\n"
    "\n"
    "Exit status: 0 when stopped or hung up as asked, 1 when the module could not\n"
    "start or its line failed, 2 for wrong usage.\n";

// The whole text must be decimal digits that fit 32 bits: "12x" leaves the end pointer short of
// the text's end, "-1" and " 7" do not start with a digit, and 4294967296 is out of range. All of
// these give nullopt rather than a partial value.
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

// from_chars takes no "0x" in base 16, so the prefix is cut off first; "0x" alone is then empty
// and refused. Parsing into an unsigned leaves room to notice too large a value: "5F" gives 95,
// while "100" gives 256 and is refused.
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

// The file names are views of the argv strings, not copies, so they hold for as long as main runs.
// The timing starts from the environment and --speed-up replaces it, which gives the option
// precedence over the variable.
struct COptions
{
    CModuleFaults faults;
    CLineTiming timing = CLineTiming::FromEnvironment();
    std::optional<std::string_view> screenFile;
    std::optional<std::string_view> storeFile;
    std::optional<std::string_view> receivedFile;
    std::optional<std::string_view> frameLogFile;
    bool bHelp = false;
    bool bVersion = false;
};

// The options, or what is wrong with them.
struct CParsedOptions
{
    COptions options;
    std::string error; // empty when the options are fine
};

// Reads the arguments from left to right and stops at the first mistake. A repeated option
// overrides its earlier value, except --silent-for, which collects its bytes. --help does not end
// the loop, so a wrong option after it is still reported as wrong usage.
CParsedOptions ParseOptions(const std::vector<std::string_view>& args)
{
    CParsedOptions parsed;
    COptions& options = parsed.options;
    const auto wrong = [&](std::string error)
    {
        parsed.error = std::move(error);
        return parsed;
    };
    // Every option that takes a value has to be listed here and to have a branch in the chain
    // below. One listed without a branch would fall into the last else and set the hang-up count.
    constexpr std::string_view kValued[] = {
        "--screen", "--store", "--received",     "--frame-log",     "--wrong-reply", "--silent-for",
        "--stray",  "--delay", "--silent-after", "--hang-up-after", "--speed-up"};
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h")
        {
            options.bHelp = true;
            continue;
        }
        if (arg == "--version")
        {
            options.bVersion = true;
            continue;
        }
        if (arg == "--silent")
        {
            options.faults.bSilent = true;
            continue;
        }
        // The options without a value have been dealt with above, and a value is skipped together
        // with its option, so whatever is not in the list is a mistake.
        if (std::find(std::begin(kValued), std::end(kValued), arg) == std::end(kValued))
        {
            return wrong(arg.starts_with("-") ? "unknown option " + std::string(arg)
                                              : "unexpected argument " + std::string(arg));
        }
        // Only a missing argument is noticed here. In "--screen --silent" the second word is taken
        // as the file name.
        if (i + 1 >= args.size())
        {
            return wrong(std::string(arg) + " needs a value");
        }
        // Both readings are tried whatever the option is, and a failed one matters only to an
        // option that needs it. "10" reads as the count 10 and as the byte 16.
        const std::string_view value = args[++i];
        const std::optional<std::uint32_t> count = ParseCount(value);
        const std::optional<std::uint8_t> byte = ParseHexByte(value);
        const bool bTakesByte = arg == "--wrong-reply" || arg == "--silent-for";
        // What remains after the byte, file and speed options takes a count. A new option with
        // another kind of value must be excluded here, or its value is refused as not a whole
        // number. The branches below dereference byte and count on the strength of the two checks
        // that follow.
        const bool bTakesCount = !bTakesByte && arg != "--screen" && arg != "--store" &&
                                 arg != "--speed-up" && arg != "--received" && arg != "--frame-log";
        if (bTakesByte && !byte)
        {
            return wrong(std::string(arg) + " takes a byte in hexadecimal (00 to FF), not " +
                         std::string(value));
        }
        if (bTakesCount && !count)
        {
            return wrong(std::string(arg) + " takes a whole number, not " + std::string(value));
        }
        if (arg == "--speed-up")
        {
            // The timing class parses its own value and range, which is why --speed-up is not
            // among the counts.
            const std::optional<CLineTiming> timing = CLineTiming::Parse(value);
            if (!timing)
            {
                return wrong("--speed-up takes a whole number from 1 to " +
                             std::to_string(CLineTiming::kMaxSpeedUp) + ", not " +
                             std::string(value));
            }
            options.timing = *timing;
        }
        else if (arg == "--screen")
        {
            options.screenFile = value;
        }
        else if (arg == "--store")
        {
            options.storeFile = value;
        }
        else if (arg == "--received")
        {
            options.receivedFile = value;
        }
        else if (arg == "--frame-log")
        {
            options.frameLogFile = value;
        }
        else if (arg == "--wrong-reply")
        {
            options.faults.wrongReply = *byte;
        }
        else if (arg == "--silent-for")
        {
            options.faults.silentForCommands.push_back(*byte);
        }
        else if (arg == "--stray")
        {
            if (*count > CVirtualModule::kMaxStrayBytes)
            {
                return wrong("--stray takes at most " +
                             std::to_string(CVirtualModule::kMaxStrayBytes) + " bytes, not " +
                             std::string(value));
            }
            options.faults.strayBytesBefore = *count;
        }
        else if (arg == "--delay")
        {
            options.faults.replyDelayMs = *count;
        }
        else if (arg == "--silent-after")
        {
            options.faults.silentAfterCommands = *count;
        }
        else
        {
            // Only --hang-up-after is left at this point.
            options.faults.hangUpAfterBytes = *count;
        }
    }
    return parsed;
}

// Moves what the module received since the last call to the end of the log.
void AppendReceived(CVirtualModule& module, std::FILE* pLog)
{
    // Without a log nothing is taken from the module either.
    if (pLog == nullptr)
    {
        return;
    }
    const std::vector<std::uint8_t> received = module.TakeReceived();
    if (!received.empty())
    {
        // Flushed with each batch, since bytes left in the stream's buffer would miss the 0.1 s
        // that the help text promises.
        std::fwrite(received.data(), 1, received.size(), pLog);
        std::fflush(pLog);
    }
}

// One line of the frame log, written at once so that a reader can follow it.
void LogFrame(std::FILE* pLog, const CReceivedFrame& frame)
{
    // Whole microseconds are split by integer division, so no digits are lost to rounding:
    // 1234567890 prints as 1234.567890. The width of six with zeros keeps small fractions right,
    // as 5000042 becomes 5.000042 and not 5.42.
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(frame.time.time_since_epoch())
            .count();
    std::fprintf(pLog, "%lld.%06lld %02X %d\n", static_cast<long long>(micros / 1000000),
                 static_cast<long long>(micros % 1000000), unsigned(frame.command),
                 int(frame.page));
    std::fflush(pLog);
}

// The frame log, opened to append so that a reader that empties it meanwhile
// gets the next lines at its start; nullptr, with errno, when it cannot be.
std::FILE* OpenFrameLog(const std::string& path)
{
    // O_TRUNC drops the lines of an earlier run once, at the start; O_APPEND then moves each write
    // to the file's current end.
    const int hLog =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    std::FILE* pLog = hLog < 0 ? nullptr : ::fdopen(hLog, "a");
    if (pLog == nullptr && hLog >= 0)
    {
        // close may change errno, and OpenLog prints the reason from it after this function
        // returns.
        const int savedErrno = errno;
        ::close(hLog);
        errno = savedErrno;
    }
    return pLog;
}

// Mode "wb" empties the file at the start. Unlike the frame log it is not opened to append, so
// writing goes on at the stream's own position even if someone else shortens the file.
std::FILE* OpenReceivedLog(const std::string& path)
{
    return std::fopen(path.c_str(), "wb");
}

using CLogFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens the log named by file, when there is one, with open; false, and the
// reason told, when it cannot be written.
bool OpenLog(const std::optional<std::string_view>& file, std::FILE* (*open)(const std::string&),
             CLogFile& pLog)
{
    // An option that was not given counts as success and leaves pLog null, which later code reads
    // as no log wanted.
    if (!file)
    {
        return true;
    }
    const std::string path(*file);
    // A null result is fine for the unique_ptr, which does not call fclose on null. pLog is empty
    // before this, so nothing is closed here that could disturb the errno printed below.
    pLog.reset(open(path));
    if (!pLog)
    {
        std::fprintf(stderr, "glyphora-module-sim: could not start: cannot write %s: %s\n",
                     path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Waits for a stop signal, or for the module to hang up, keeping the log of
// received bytes (when there is one) up to date meanwhile.
void ServeUntilStopped(CVirtualModule& module, const sigset_t& stopSignals, std::FILE* pLog)
{
    // 100,000,000 ns is 0.1 s. It bounds both how long received bytes wait for the log and how
    // late a hang-up is noticed.
    const timespec slice{0, 100'000'000};
    while (!module.HasHungUp())
    {
        AppendReceived(module, pLog);
        // Returns the signal's number when one of the set is pending, and -1 when the slice runs
        // out or another signal interrupts it; both of the latter just lead to the next round. The
        // caller must have blocked the set, or a signal would end the program before it could be
        // collected here.
        if (::sigtimedwait(&stopSignals, nullptr, &slice) >= 0)
        {
            break;
        }
    }
    // Picks up what came in during the last slice, after a stop signal as well as after a hang-up.
    AppendReceived(module, pLog);
}
} // namespace

// The order matters throughout: options, then logs, then signal blocking, then the module's
// settings, and only then its start. The device name is printed once the module has started, so a
// program that reads it can open the device at once.
int main(int argc, char** argv)
{
    const CParsedOptions parsed =
        ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
    // Checked before --help and --version, so a faulty command line gives status 2 even when one
    // of them is present.
    if (!parsed.error.empty())
    {
        std::fprintf(stderr, "glyphora-module-sim: %s\n\n%s", parsed.error.c_str(), kUsage);
        return kExitUsage;
    }
    const COptions* options = &parsed.options;
    if (options->bHelp)
    {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (options->bVersion)
    {
        std::printf("glyphora-module-sim %s\n", GLYPHORA_VERSION);
        return kExitOk;
    }

    // Opened before the stop signals are blocked, so that Ctrl+C still ends
    // an open that waits (a FIFO without a reader).
    CLogFile pLog(nullptr, std::fclose);
    // Both logs are declared before the module and are therefore destroyed after it. The frame
    // handler keeps a bare pointer to this stream, which must stay open for as long as the module
    // may call it.
    CLogFile pFrameLog(nullptr, std::fclose);
    if (!OpenLog(options->receivedFile, OpenReceivedLog, pLog) ||
        !OpenLog(options->frameLogFile, OpenFrameLog, pFrameLog))
    {
        return kExitFailed;
    }

    // Blocked before the module's thread starts, so that the signals stay
    // with the waiting main thread: a stop lets the module finish what it is
    // doing (a page being stored) and end in order.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    {
        sigaddset(&stopSignals, signalNumber);
    }
    ::pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A store that grows past the file size limit is refused by its write,
    // which the module reports, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    // Handlers, faults and files are all set before Start, so they are in place for the first
    // frame.
    CVirtualModule module(options->timing);
    // Messages go to standard error, which leaves the device's name as the first line of standard
    // output.
    module.SetMessageHandler(
        [](const std::string& message)
        { std::fprintf(stderr, "glyphora-module-sim: %s\n", message.c_str()); });
    module.SetFaults(options->faults);
    if (options->storeFile)
    {
        module.SetStoreFile(*options->storeFile);
    }
    if (options->screenFile)
    {
        module.SetScreenFile(*options->screenFile);
    }
    // Without --frame-log no handler is set, so LogFrame is not called with a null stream.
    if (pFrameLog)
    {
        module.SetFrameHandler([pLogged = pFrameLog.get()](const CReceivedFrame& frame)
                               { LogFrame(pLogged, frame); });
    }
    std::string failure;
    if (!module.Start(&failure))
    {
        std::fprintf(stderr, "glyphora-module-sim: could not start: %s\n", failure.c_str());
        return kExitFailed;
    }
    // Without its device printed the module cannot be used.
    std::printf("%s\n", module.DevicePath().c_str());
    // Into a pipe or a file the output is buffered, and a program waiting for the device's name
    // would wait on without this flush. A full disk also shows up only here. ferror adds the case
    // where printf itself had already failed and nothing was left to flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
    {
        std::fprintf(stderr, "glyphora-module-sim: cannot write standard output: %s\n",
                     std::strerror(errno));
        module.Stop();
        return kExitFailed;
    }
    ServeUntilStopped(module, stopSignals, pLog.get());
    module.Stop();
    // Bytes may still have arrived between the last look in ServeUntilStopped and the stop, so the
    // log is brought up to date once more after it.
    AppendReceived(module, pLog.get());
    // A line that failed has been reported by the message handler.
    return module.HangUpReason().empty() ? kExitOk : kExitFailed;
}

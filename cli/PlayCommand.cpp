// glyphora-cli play: shows pages one after the other with Display, on a
// fixed schedule, at the recorded frame delays or a given rate.

#include "cli/CliCommands.h"
#include "cli/ModuleMapAccess.h"
#include "cli/ModuleRun.h"
#include "cli/PageArgs.h"
#include "modulemap/ModuleMapLocation.h"
#include "playback/CPagePlayer.h"
#include "session/CModuleSession.h"
#include "session/SessionTexts.h"
#include "util/PrintableName.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The operands stay as text here; RunPlay turns them into page numbers. The views point into the
// command line's arguments, which must outlive this struct.
struct CPlayArgs
{
    std::optional<std::string_view> trace; // --trace FILE
    std::vector<std::string_view> operands;
    std::optional<double> fps;
    // Since an empty value already means forever, it cannot also mean "not given"; ParsePlayArgs
    // keeps bLoopGiven for that.
    std::optional<std::uint32_t> loops = 1; // none: forever
    std::string port = CComPort::DefaultDevice();
    std::string_view module = kDefaultModuleName;
};

// A number of frames a second: decimal digits with an optional fraction.
std::optional<double> ParseFramesPerSecond(std::string_view text)
{
    double value = 0;
    // The fixed format takes no exponent, and from_chars skips no leading spaces and takes no plus
    // sign. It stops at the first character it cannot use, so "5x" gives 5 with end before the x,
    // and comparing end with the text's end refuses it. It does accept words such as "inf" and
    // "nan", which is what isfinite is for.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || text.front() == '-' || error != std::errc() ||
        end != text.data() + text.size() || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

// FROM TO [--fps N] [--loop COUNT|forever] [--port DEVICE] [--module NAME],
// options in any order, each once.
std::optional<CPlayArgs> ParsePlayArgs(std::span<const std::string_view> allArgs)
{
    // Only the arguments before the end-of-options mark are looked at as options; those after it
    // are appended below just as they are.
    const CArgsSplit split = SplitAtEndOfOptions(allArgs);
    const std::span<const std::string_view> args = split.options;
    CPlayArgs parsed;
    bool bLoopGiven = false;
    bool bPortGiven = false;
    bool bModuleGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        const bool bHasValue = i + 1 < args.size();
        if (arg == "--fps" && bHasValue && !parsed.fps)
        {
            // A value that cannot be parsed returns at once, so past this block an empty fps can
            // only mean that --fps was not given, which is what the test for a second one relies
            // on.
            parsed.fps = ParseFramesPerSecond(args[++i]);
            if (!parsed.fps)
            {
                std::fprintf(stderr,
                             "glyphora-cli: --fps takes a number of frames a second, such as 5 or "
                             "2.5, not %s\n",
                             PrintableName(args[i]).c_str());
                return std::nullopt;
            }
        }
        else if (arg == "--loop" && bHasValue && !bLoopGiven)
        {
            const std::string_view value = args[++i];
            // Both forever and a bad count leave loops empty, so the check below looks at the word
            // again to tell them apart. A count of 0 is refused as well.
            parsed.loops = value == "forever" ? std::nullopt : ParseCount(value);
            if (value != "forever" && (!parsed.loops || *parsed.loops == 0))
            {
                std::fprintf(stderr,
                             "glyphora-cli: --loop takes a count from 1, or forever, not %s\n",
                             PrintableName(value).c_str());
                return std::nullopt;
            }
            bLoopGiven = true;
        }
        else if (arg == "--port" && bHasValue && !bPortGiven)
        {
            parsed.port = CComPort::DeviceForPortName(args[++i]);
            bPortGiven = true;
        }
        else if (arg == "--module" && bHasValue && !bModuleGiven)
        {
            parsed.module = args[++i];
            bModuleGiven = true;
        }
        else if (arg == "--trace" && bHasValue && !parsed.trace)
        {
            parsed.trace = args[++i];
        }
        else if (arg.starts_with("--"))
        {
            // Known options also end up here when they are repeated or have no value after them.
            // An argument with a single dash does not; it goes on as an operand.
            return std::nullopt;
        }
        else
        {
            parsed.operands.push_back(arg);
        }
    }
    // Operands before the mark keep their place ahead of those after it, so FROM may stand before
    // the mark and TO behind it.
    parsed.operands.insert(parsed.operands.end(), split.operands.begin(), split.operands.end());
    if (parsed.operands.size() != 2)
    {
        return std::nullopt;
    }
    return parsed;
}
} // namespace

// The arguments, the map and the frame list are all settled before the session is made, so a wrong
// range or missing delays are reported before any page is shown.
int RunPlay(std::span<const std::string_view> args)
{
    const std::optional<CPlayArgs> parsed = ParsePlayArgs(args);
    if (!parsed)
    {
        return kExitUsage;
    }
    const std::optional<std::int32_t> first = ParsePage(parsed->operands[0]);
    const std::optional<std::int32_t> last = ParsePage(parsed->operands[1]);
    if (!first || !last || *last < *first)
    {
        std::fprintf(stderr, "%s\n", SessionTexts::kPageNumberInvalid);
        return kExitUsage;
    }
    // The map gives the frame delays; with --fps it is not needed at all.
    CPageMap map;
    // Without --fps the map must load, as the frame delays come from it. With --fps the map stays
    // as constructed, but the module's name is still checked, so a bad one is a usage error either
    // way.
    if (!parsed->fps)
    {
        const std::optional<CPageMapStore> store = ModuleMapStoreFor(parsed->module);
        if (!store)
        {
            return kExitUsage;
        }
        std::optional<CPageMap> loaded = LoadModuleMap(*store);
        if (!loaded)
        {
            return kExitFailed;
        }
        map = std::move(*loaded);
    }
    else if (const std::string problem = CheckModuleName(parsed->module); !problem.empty())
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", problem.c_str());
        return kExitUsage;
    }
    std::string problem;
    const std::optional<std::vector<CPlayFrame>> frames =
        PlayFrames(map, *first, *last, parsed->fps, &problem);
    if (!frames)
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", problem.c_str());
        return kExitUsage;
    }

    CModuleSession session(parsed->port);
    // Only a Display that failed is worth a line; at several frames a second
    // the rest would flood the terminal.
    std::int32_t shownPage = *first;
    CSessionObserver observer;
    // Holds shownPage by reference, so the message names the page set by the latest show callback,
    // not the first page of the range.
    observer.status = [&](const std::string& text)
    {
        if (text == SessionTexts::kDisplayFailed)
        {
            std::printf("page %d: %s\n", int(shownPage), text.c_str());
            std::fflush(stdout);
        }
    };
    session.SetObserver(observer);
    return RunWithStopSignals(
        session,
        [&]
        {
            const CPagePlayer player;
            const CPlayResult result = player.Play(
                *frames, parsed->loops,
                [&](std::int32_t page)
                {
                    // Set before DisplayPage is called, so that a status sent during the call is
                    // printed with this page's number and not the one before it.
                    shownPage = page;
                    return session.DisplayPage(page);
                },
                [&] { return session.IsCancelRequested(); });
            // Polling IsCancelRequested is what lets the player end early, also when it loops
            // forever; the line then tells how far it came.
            if (result.bStopped)
            {
                std::printf("Stopped after page %d, %llu frames shown.\n", int(shownPage),
                            static_cast<unsigned long long>(result.framesShown));
            }
            std::fflush(stdout);
            // Being stopped is no failure in itself: the exit code depends only on whether the
            // player reported failed frames.
            return result.failed ? kExitFailed : kExitOk;
        },
        parsed->trace);
}

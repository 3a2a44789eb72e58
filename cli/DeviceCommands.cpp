// The module commands of glyphora-cli: each connects as the window does at
// start-up, then runs the window's button's command on the module session and
// prints its status texts as they come.

#include "canvas/CCanvas.h"
#include "canvas/PackPageImage.h"
#include "cli/CStatusPrinter.h"
#include "cli/CStopSignalGuard.h"
#include "cli/CliCommands.h"
#include "cli/PictureInput.h"
#include "protocol/ModuleProtocol.h"
#include "session/CModuleSession.h"
#include "session/SessionTexts.h"

#include <array>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
struct CDeviceCommand
{
    std::string_view name;
    std::size_t operandCount;
};

constexpr std::array<CDeviceCommand, 5> kDeviceCommands{{
    {.name = "probe", .operandCount = 0},
    {.name = "burn", .operandCount = 2},
    {.name = "display", .operandCount = 1},
    {.name = "clear", .operandCount = 0},
    {.name = "erase", .operandCount = 2},
}};

struct CDeviceArgs
{
    std::vector<std::string_view> operands;
    std::string port = CComPort::DefaultDevice();
};

// No result for an unknown option or a --port without its device.
std::optional<CDeviceArgs> ParseDeviceArgs(std::span<const std::string_view> args)
{
    CDeviceArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--port" && i + 1 < args.size())
        {
            parsed.port = CComPort::DeviceForPortName(args[++i]);
        }
        else if (args[i].starts_with("--"))
        {
            return std::nullopt;
        }
        else
        {
            parsed.operands.push_back(args[i]);
        }
    }
    return parsed;
}

// A page number in decimal, 0 to 511; no result otherwise.
std::optional<std::int32_t> ParsePage(std::string_view text)
{
    std::int32_t page = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), page);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !ModuleProtocol::IsValidPage(page))
    {
        return std::nullopt;
    }
    return page;
}

// The picture as convert reads it, packed as the module stores it. No result
// (and the refusal printed) when the file is not a 128 x 64 24-bit BMP.
std::optional<OledPageImage> ReadPackedPicture(std::string_view path)
{
    CCanvas canvas;
    if (!FillCanvasFromPictureFile(path, canvas))
    {
        return std::nullopt;
    }
    OledPageImage image{};
    PackPageImage(canvas, image);
    return image;
}

// What a command was asked to do, checked before anything is sent.
struct CCommandInput
{
    std::int32_t firstPage = 0;
    std::int32_t lastPage = 0;
    OledPageImage image{};
};

// Connects, then runs the command unless a stop signal came meanwhile.
int RunOnModule(CModuleSession& session, CStatusPrinter& printer, std::string_view command,
                const CCommandInput& input)
{
    std::string reason;
    switch (session.Connect(&reason))
    {
    case ConnectOutcome::PortOpenFailed:
        std::fprintf(stderr, "%s\n%s\n", SessionTexts::kPortOpenFailed,
                     session.DescribeOpenFailure(reason).c_str());
        return kExitFailed;
    case ConnectOutcome::ModuleNotFound:
        std::fprintf(stderr, "%s\n", SessionTexts::kModuleNotFound);
        return kExitFailed;
    case ConnectOutcome::ModuleConnected:
        break;
    }
    if (session.IsCancelRequested())
    {
        return kExitFailed;
    }

    bool bAnswered = true;
    if (command == "probe")
    {
        printer.Print("OLED Module found.");
    }
    else if (command == "burn")
    {
        const CPageResult result = session.BurnImage(input.firstPage, input.image);
        bAnswered = result.bErased && result.bWritten;
    }
    else if (command == "display")
    {
        bAnswered = session.DisplayPage(input.firstPage);
    }
    else if (command == "clear")
    {
        bAnswered = session.ClearScreen();
    }
    else
    {
        bAnswered = session.EraseRange(input.firstPage, input.lastPage).bAllAnswered;
    }
    return bAnswered ? kExitOk : kExitFailed;
}
} // namespace

bool IsDeviceCommand(std::string_view command)
{
    for (const CDeviceCommand& known : kDeviceCommands)
    {
        if (known.name == command)
        {
            return true;
        }
    }
    return false;
}

int RunDeviceCommand(std::string_view command, std::span<const std::string_view> args)
{
    const std::optional<CDeviceArgs> parsed = ParseDeviceArgs(args);
    bool bKnownShape = false;
    for (const CDeviceCommand& known : kDeviceCommands)
    {
        bKnownShape = bKnownShape || (known.name == command && parsed &&
                                      parsed->operands.size() == known.operandCount);
    }
    if (!bKnownShape)
    {
        return kExitUsage;
    }

    CCommandInput input;
    if (command == "burn" || command == "display" || command == "erase")
    {
        const std::optional<std::int32_t> first = ParsePage(parsed->operands[0]);
        const std::optional<std::int32_t> last =
            command == "erase" ? ParsePage(parsed->operands[1]) : first;
        if (!first || !last || *last < *first)
        {
            std::fprintf(stderr, "%s\n", SessionTexts::kPageNumberInvalid);
            return kExitUsage;
        }
        input.firstPage = *first;
        input.lastPage = *last;
    }
    if (command == "burn")
    {
        const std::optional<OledPageImage> image = ReadPackedPicture(parsed->operands[1]);
        if (!image)
        {
            return kExitFailed;
        }
        input.image = *image;
    }

    CModuleSession session(parsed->port);
    if (!session.CloseEventProblem().empty())
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", session.CloseEventProblem().c_str());
    }
    CStatusPrinter printer(command == "burn" ? "bytes" : "pages");
    session.SetObserver(printer.Observer());
    int exitCode = kExitFailed;
    int stopSignal = 0;
    {
        const CStopSignalGuard stopSignalGuard(session);
        exitCode = RunOnModule(session, printer, command, input);
        session.Close();
        stopSignal = stopSignalGuard.StopSignal();
    }
    if (stopSignal != 0)
    {
        // Stopped by a signal after the page in progress: end by it, as a
        // signal that had ended the program at once would have.
        std::fflush(nullptr);
        ::raise(stopSignal);
    }
    return exitCode;
}

// The module commands of glyphora-cli: each connects as the window does at
// start-up, then runs as the window's button does and prints the window's
// status texts as they come.

#include "canvas/CCanvas.h"
#include "canvas/PackPageImage.h"
#include "cli/CProgressBar.h"
#include "cli/CStopSignalGuard.h"
#include "cli/CliCommands.h"
#include "cli/PictureInput.h"
#include "link/CCloseEvent.h"
#include "link/CComPort.h"
#include "link/CModuleLink.h"
#include "protocol/ModuleProtocol.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr const char* kPageInvalidText = "Please make sure the page number is valid.";

struct CDeviceCommand
{
    std::string_view name;
    std::size_t operandCount;
};

constexpr std::array<CDeviceCommand, 5> kDeviceCommands{{
    {"probe", 0},
    {"burn", 2},
    {"display", 1},
    {"clear", 0},
    {"erase", 2},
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

void PrintStatus(const std::string& text, CProgressBar* pBar = nullptr)
{
    if (pBar != nullptr)
    {
        pBar->Clear();
    }
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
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

bool RunBurn(CModuleLink& link, std::int32_t page, const OledPageImage& image)
{
    const bool bErased = link.ErasePage(page);
    PrintStatus(bErased ? "Erase page Done." : "Erase page Failed.");
    PrintStatus("The page is under writing. Please wait...");
    CProgressBar bar(CModuleLink::kWritePageBytes, "bytes");
    bar.Update(0);
    const bool bWritten =
        link.WritePage(page, image, [&bar](std::uint32_t bytesSent) { bar.Update(bytesSent); });
    PrintStatus(bWritten ? "Write page Done." : "Write page Failed.", &bar);
    return bErased && bWritten;
}

bool RunErase(CModuleLink& link, std::int32_t first, std::int32_t last)
{
    CProgressBar bar(std::uint32_t(last - first + 1), "pages");
    bar.Update(0);
    bool bAllErased = true;
    for (std::int32_t page = first; page <= last; ++page)
    {
        const bool bErased = link.ErasePage(page);
        bAllErased = bAllErased && bErased;
        PrintStatus("Erase page " + std::to_string(page) + (bErased ? " Done." : " failed."), &bar);
        bar.Update(std::uint32_t(page - first + 1));
    }
    return bAllErased;
}

// What a command was asked to do, checked before anything is sent.
struct CCommandInput
{
    std::int32_t firstPage = 0;
    std::int32_t lastPage = 0;
    OledPageImage image{};
};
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
            std::fprintf(stderr, "%s\n", kPageInvalidText);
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

    CCloseEvent closeEvent;
    if (!closeEvent.Problem().empty())
    {
        std::fprintf(stderr, "glyphora-cli: %s\n", closeEvent.Problem().c_str());
    }
    CComPort port(parsed->port, &closeEvent);
    CStopSignalGuard stopSignalGuard(port);
    CModuleLink link(port);
    std::string openFailure;
    switch (link.ConnectModule(&openFailure))
    {
    case ConnectOutcome::PortOpenFailed:
        std::fputs("Open Com port failed.\n", stderr);
        std::fprintf(stderr, "%s: %s\n", port.Device().c_str(), openFailure.c_str());
        return kExitFailed;
    case ConnectOutcome::ModuleNotFound:
        std::fputs("Open Com port success. But can not find OLED Module.\n", stderr);
        return kExitFailed;
    case ConnectOutcome::ModuleConnected:
        break;
    }

    bool bAnswered = true;
    if (command == "probe")
    {
        PrintStatus("OLED Module found.");
    }
    else if (command == "burn")
    {
        bAnswered = RunBurn(link, input.firstPage, input.image);
    }
    else if (command == "display")
    {
        bAnswered = link.DisplayPage(input.firstPage);
        PrintStatus(bAnswered ? "Display page Done." : "Display page Failed.");
    }
    else if (command == "clear")
    {
        bAnswered = link.ClearScreen();
        PrintStatus(bAnswered ? "Clear Screen Done." : "Clear Screen Failed.");
    }
    else
    {
        bAnswered = RunErase(link, input.firstPage, input.lastPage);
    }
    return bAnswered ? kExitOk : kExitFailed;
}

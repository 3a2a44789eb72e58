// glyphora-cli burn: pictures into consecutive pages of the module, each
// erased and written as the window's Burn image does, recorded in the module
// map as the module acknowledges them.

#include "cli/BurnPictures.h"
#include "cli/CBurnReporter.h"
#include "cli/CliCommands.h"
#include "cli/ModuleMapAccess.h"
#include "cli/ModuleRun.h"
#include "cli/PageArgs.h"
#include "pagemap/CMapRecorder.h"
#include "pagemap/ModuleMapLocation.h"
#include "protocol/ModuleProtocol.h"
#include "session/CModuleSession.h"
#include "session/SessionTexts.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
struct CBurnArgs
{
    std::string_view page;
    std::vector<std::string_view> inputs;
    std::string port = CComPort::DefaultDevice();
    std::string_view module = kDefaultModuleName;
    bool bSkipUnchanged = false;
    CImportOptions import;
};

// PAGE INPUT... [import options] [--skip-unchanged] [--port DEVICE]
// [--module NAME], options in any order, each once.
std::optional<CBurnArgs> ParseBurnArgs(std::span<const std::string_view> args)
{
    CBurnArgs parsed;
    CImportOptionParser import;
    bool bPortGiven = false;
    bool bModuleGiven = false;
    std::vector<std::string_view> operands;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        std::string error;
        const CImportOptionParser::ETake taken = import.Take(args, i, &error);
        if (taken == CImportOptionParser::ETake::Wrong)
        {
            std::fprintf(stderr, "glyphora-cli: %s\n", error.c_str());
            return std::nullopt;
        }
        if (taken == CImportOptionParser::ETake::Taken)
        {
            continue;
        }
        const std::string_view arg = args[i];
        const bool bHasValue = i + 1 < args.size();
        if (arg == "--port" && bHasValue && !bPortGiven)
        {
            parsed.port = CComPort::DeviceForPortName(args[++i]);
            bPortGiven = true;
        }
        else if (arg == "--module" && bHasValue && !bModuleGiven)
        {
            parsed.module = args[++i];
            bModuleGiven = true;
        }
        else if (arg == "--skip-unchanged" && !parsed.bSkipUnchanged)
        {
            parsed.bSkipUnchanged = true;
        }
        else if (arg.starts_with("--"))
        {
            return std::nullopt;
        }
        else
        {
            operands.push_back(arg);
        }
    }
    if (operands.size() < 2)
    {
        return std::nullopt;
    }
    parsed.page = operands.front();
    parsed.inputs.assign(operands.begin() + 1, operands.end());
    parsed.import = import.Options();
    return parsed;
}

// False, with the reason printed, when count pages from first would go past
// the module's last page.
bool FitsInTheModule(std::int32_t first, std::size_t count)
{
    const std::int64_t last = std::int64_t(first) + std::int64_t(count) - 1;
    if (last <= ModuleProtocol::kLastPage)
    {
        return true;
    }
    std::fprintf(stderr,
                 "glyphora-cli: %zu pages from page %d would end at page %lld; the module's last "
                 "page is %d.\n",
                 count, int(first), static_cast<long long>(last), int(ModuleProtocol::kLastPage));
    return false;
}
} // namespace

int RunBurn(std::span<const std::string_view> args)
{
    const std::optional<CBurnArgs> parsed = ParseBurnArgs(args);
    if (!parsed)
    {
        return kExitUsage;
    }
    const std::optional<std::int32_t> first = ParsePage(parsed->page);
    if (!first)
    {
        std::fprintf(stderr, "%s\n", SessionTexts::kPageNumberInvalid);
        return kExitUsage;
    }
    const std::optional<CPageMapStore> store = ModuleMapStoreFor(parsed->module);
    if (!store)
    {
        return kExitUsage;
    }
    if (!FitsInTheModule(*first, parsed->inputs.size()))
    {
        return kExitUsage;
    }
    const std::optional<std::vector<CSourcedPicture>> pictures =
        ReadBurnPictures(parsed->inputs, parsed->import);
    if (!pictures)
    {
        return kExitFailed;
    }
    if (!FitsInTheModule(*first, pictures->size()))
    {
        return kExitUsage;
    }
    const std::optional<CPageMap> map = LoadModuleMapForRun(*store);
    if (!map)
    {
        return kExitFailed;
    }

    CBurnReporter reporter(pictures->size());
    CMapRecorder recorder(*store);
    std::vector<std::int32_t> planned;
    std::vector<CPageBurn> burns;
    for (std::size_t i = 0; i < pictures->size(); ++i)
    {
        const std::int32_t page = *first + std::int32_t(i);
        const CSourcedPicture& picture = (*pictures)[i];
        const CPageRecord& record = map->Page(page);
        if (parsed->bSkipUnchanged && record.state == PageState::Written &&
            record.image == picture.image)
        {
            reporter.PrintSkipped(page);
            continue;
        }
        planned.push_back(page);
        burns.push_back({page, picture.image});
        recorder.ExpectBurn(page, picture);
    }
    if (burns.empty())
    {
        return kExitOk;
    }
    reporter.SetBurnCount(burns.size());

    CModuleSession session(parsed->port);
    CSessionObserver observer;
    AddMapRecording(observer, recorder, session);
    observer.status = [&](const std::string& text) { reporter.Status(text); };
    observer.progress = [&](std::uint32_t done, std::uint32_t total)
    { reporter.Progress(done, total); };
    observer.pageBegun = [&, record = observer.pageBegun](std::int32_t page)
    {
        reporter.PageBegun(page);
        record(page);
    };
    observer.pageDone = [&, record = observer.pageDone](const CPageResult& result)
    {
        record(result);
        reporter.PageDone(result);
    };
    session.SetObserver(observer);
    return RunWithStopSignals(session,
                              [&]
                              {
                                  if (!ConnectToModule(session) || session.IsCancelRequested())
                                  {
                                      return kExitFailed;
                                  }
                                  const CRunResult run = session.BurnPages(burns);
                                  reporter.PrintOutcome(planned, run);
                                  return run.bAllAnswered && !recorder.HasFailed() ? kExitOk
                                                                                   : kExitFailed;
                              });
}

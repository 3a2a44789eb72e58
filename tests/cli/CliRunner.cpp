#include "tests/cli/CliRunner.h"

#include "tests/support/CChildProcess.h"
#include "tests/support/Sanitizers.h"

namespace
{
CCliResult ResultOf(const CProgramRun& run)
{
    return CCliResult{run.exitCode, std::vector<std::uint8_t>(run.out.begin(), run.out.end()),
                      run.err, run.peakMemoryKiB};
}
} // namespace

CCliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& workFolder)
{
    return ResultOf(
        RunProgram(GLYPHORA_CLI_PATH, args, false, std::chrono::seconds(120), workFolder));
}

CCliResult RunCliWithLimitedMemory(const std::vector<std::string>& args, long limitKiB,
                                   const std::filesystem::path& workFolder)
{
    if (kUnderAddressSanitizer)
    {
        return RunCli(args, workFolder);
    }
    std::vector<std::string> shellArgs = {
        "-c", "ulimit -v " + std::to_string(limitKiB) + " && exec \"$0\" \"$@\"",
        GLYPHORA_CLI_PATH};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    return ResultOf(RunProgram("/bin/sh", shellArgs, false, std::chrono::seconds(120), workFolder));
}

long CliStartupAddressSpaceKiB()
{
    static const long startupKiB = []
    {
        // Halves the range between a limit too small to start and one
        // large enough, to within 1 MiB.
        long tooSmall = 0;
        long enough = 1024 * 1024;
        while (enough - tooSmall > 1024)
        {
            const long middle = (tooSmall + enough) / 2;
            const bool bStarts = RunCliWithLimitedMemory({"--version"}, middle).exitCode == 0;
            (bStarts ? enough : tooSmall) = middle;
        }
        return enough;
    }();
    return startupKiB;
}

#include "tests/cli/CliRunner.h"

#include "tests/support/CChildProcess.h"

CCliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& workFolder)
{
    const CProgramRun run =
        RunProgram(GLYPHORA_CLI_PATH, args, false, std::chrono::seconds(120), workFolder);
    return CCliResult{run.exitCode, std::vector<std::uint8_t>(run.out.begin(), run.out.end()),
                      run.err, run.peakMemoryKiB};
}

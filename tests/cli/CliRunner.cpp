/*
 * Starts the command-line program as a child process, directly or through /bin/sh when a limit or
 * a redirection must be set up first, and turns what the run gave into a CCliResult. The address
 * space measurement is built on the limited runs.
 */
#include "tests/cli/CliRunner.h"

#include "tests/support/CChildProcess.h"
#include "tests/support/Sanitizers.h"

namespace
{
CCliResult ResultOf(const CProgramRun& run)
{
    return CCliResult{run.exitCode, std::vector<std::uint8_t>(run.out.begin(), run.out.end()),
                      run.err, run.peakMemoryKiB, run.processorSeconds};
}
} // namespace

CCliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& workFolder)
{
    return ResultOf(
        RunProgram(GLYPHORA_CLI_PATH, args, false, std::chrono::seconds(120), workFolder));
}

namespace
{
// Runs glyphora-cli through the shell: before, then exec with args, then after.
CCliResult RunCliInShell(const std::string& before, const std::vector<std::string>& args,
                         const std::string& after, const std::filesystem::path& workFolder)
{
    // The shell takes the word after the script as $0 and the rest as $@, so args need no quoting,
    // while before and after are read as shell text. With exec the program replaces the shell, so
    // the exit code is its own.
    std::vector<std::string> shellArgs = {"-c", before + "exec \"$0\" \"$@\"" + after,
                                          GLYPHORA_CLI_PATH};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    return ResultOf(RunProgram("/bin/sh", shellArgs, false, std::chrono::seconds(120), workFolder));
}
} // namespace

CCliResult RunCliWithLimitedMemory(const std::vector<std::string>& args, long limitKiB,
                                   const std::filesystem::path& workFolder)
{
    if (kUnderAddressSanitizer)
    {
        return RunCli(args, workFolder);
    }
    return RunCliInShell("ulimit -v " + std::to_string(limitKiB) + " && ", args, "", workFolder);
}

CCliResult RunCliWithOutput(const std::vector<std::string>& args, const std::string& redirection,
                            const std::filesystem::path& workFolder)
{
    return RunCliInShell("", args, " " + redirection, workFolder);
}

long CliStartupAddressSpaceKiB()
{
    // Measured on the first call and kept for the life of the process, since it costs ten runs of
    // the program.
    static const long startupKiB = []
    {
        // Halves the range between a limit too small to start and one
        // large enough, to within 1 MiB.
        long tooSmall = 0;
        long enough = 1024 * 1024;
        // Ten halvings take the range from 1048576 KiB to 1024 KiB, which ends the loop. The upper
        // end is returned, as the lower one is too small to start.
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

#include "tests/cli/CliRunner.h"

#include "tests/support/TestFiles.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
void Redirect(const std::filesystem::path& path, int flags, int targetFd)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0 || dup2(fd, targetFd) < 0)
    {
        _exit(126);
    }
}
} // namespace

CCliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& workFolder)
{
    // Output goes to files rather than pipes, so that neither stream can fill
    // up and stall the tool while the other one is read.
    CTempFolder streams;
    const auto outPath = streams / "stdout";
    const auto errPath = streams / "stderr";

    std::vector<char*> argv;
    std::string program = GLYPHORA_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
    {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    CCliResult result;
    const pid_t child = fork();
    if (child < 0)
    {
        return result;
    }
    if (child == 0)
    {
        Redirect("/dev/null", O_RDONLY, STDIN_FILENO);
        Redirect(outPath, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        Redirect(errPath, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
        if (!workFolder.empty() && chdir(workFolder.c_str()) != 0)
        {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadBytes(outPath);
    const std::vector<std::uint8_t> err = ReadBytes(errPath);
    result.err.assign(err.begin(), err.end());
    return result;
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What one run of glyphora-cli gave.
struct CCliResult
{
    int exitCode = -1; // 128 + the signal when it was killed
    std::vector<std::uint8_t> out;
    std::string err;
    long peakMemoryKiB = 0;
    double processorSeconds = 0; // user and system time: a bound on work that load does not move

    std::string OutText() const { return std::string(out.begin(), out.end()); }
};

// Runs the built glyphora-cli with args, standard input from /dev/null, in
// the folder workFolder (the test's own folder when empty), and waits for it.
CCliResult RunCli(const std::vector<std::string>& args,
                  const std::filesystem::path& workFolder = {});

// As RunCli, with the program's address space limited to limitKiB (through
// the shell's ulimit -v). Under AddressSanitizer, which needs terabytes of
// address space for itself, the program runs without the limit.
CCliResult RunCliWithLimitedMemory(const std::vector<std::string>& args, long limitKiB,
                                   const std::filesystem::path& workFolder = {});

// As RunCli, with standard output sent where the shell's redirection says
// (">> FILE", "> /dev/pts/N"); out is empty then.
CCliResult RunCliWithOutput(const std::vector<std::string>& args, const std::string& redirection,
                            const std::filesystem::path& workFolder = {});

// The address space that glyphora-cli needs to start (its code and the
// libraries it loads), to within 1 MiB: what a limit for the data of one
// command comes on top of.
long CliStartupAddressSpaceKiB();

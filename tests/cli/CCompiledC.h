#pragma once

#include "tests/support/CChildProcess.h"
#include "tests/support/TestFiles.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// A C compiler (GLYPHORA_C_COMPILER, found when the build was configured)
// for the tests of the C that glyphora-cli writes.
const std::string kCCompiler = GLYPHORA_C_COMPILER;

#define SKIP_WITHOUT_C_COMPILER()                                                                  \
    if (kCCompiler.empty())                                                                        \
    GTEST_SKIP() << "no C compiler was found"

// Compiles the program (C11, every warning an error) in the folder, where
// the files it includes are, runs it and gives its standard output; no
// result, after a failure that shows the compiler's messages, when it did
// not compile or run.
inline std::optional<std::string> CompileAndRunC(const std::filesystem::path& folder,
                                                 const std::string& program)
{
    const std::filesystem::path source = folder / "program.c";
    const std::filesystem::path binary = folder / "program";
    WriteBytes(source, std::vector<std::uint8_t>(program.begin(), program.end()));
    const CProgramRun compiled =
        RunProgram(kCCompiler, {"-std=c11", "-Wall", "-Wextra", "-pedantic", "-Werror", "-I",
                                folder.string(), "-o", binary.string(), source.string()});
    if (compiled.exitCode != 0)
    {
        ADD_FAILURE() << "the C compiler refused the program:\n" << compiled.err;
        return std::nullopt;
    }
    const CProgramRun run = RunProgram(binary.string(), {});
    if (run.exitCode != 0)
    {
        ADD_FAILURE() << "the program ended with " << run.exitCode;
        return std::nullopt;
    }
    return run.out;
}

// The bytes as two capital hex digits each.
inline std::string HexText(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes)
    {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += hex;
    }
    return text;
}

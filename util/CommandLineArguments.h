#pragma once

#include <string>
#include <vector>

// The program's arguments after its name, in UTF-8. On Windows they are taken
// from the system's UTF-16 command line, since main's argv holds them in the
// ANSI code page, where a file name in another script becomes question
// marks; elsewhere they are argv as it stands.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

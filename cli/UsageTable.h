#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The table of the command line that --help prints: its "Usage:" lines, one
// form of a command each (continued on lines indented further), and the
// options of its parts that the forms name ("Import options:"). The help text is the one place
// where the commands' words, arguments and options are written down; the
// check of a command line before it runs (UsageProblem) reads them from
// there, as the bash completion does from the printed help.

struct CUsageOption
{
    std::string name;       // "--port", "-o"
    std::string value;      // what it takes ("DEVICE", "bin|c|bmp"), empty for a switch
    bool bRequired = false; // written without brackets
};

struct CUsageForm
{
    std::string command;               // "pages"
    std::vector<std::string> words;    // fixed words after it: "export"
    std::vector<std::string> operands; // "FROM", "TO"; "INPUT..." is one or more
    std::vector<CUsageOption> options;
};

// The forms of the "Usage:" lines of help (up to its first empty line). A
// form that names "[NAME options]" gets the options of the part of help
// headed "Name options" ("Import options:", "Output options (...):"): its
// lines that begin with "  --OPTION", a value after one space.
// "glyphora-cli --help | --version" is no form.
std::vector<CUsageForm> ParseUsageTable(std::string_view help);

// What is wrong with the command line args (the command first) by the
// table, in words, or nothing when it fits a form: no or an unknown command,
// an option the form lacks, an option without its value or given twice, a
// required option missing, or the wrong number of arguments. "--" ends the
// options. The values themselves are the commands' to check.
std::string UsageProblem(std::span<const CUsageForm> table, std::span<const std::string_view> args);

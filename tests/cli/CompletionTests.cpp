#include "cli/UsageTable.h"
#include "tests/cli/CliRunner.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

// The bash completion of glyphora-cli against the table that --help prints:
// for every command, every form's words, options and the values its table
// lists, the completion offers exactly what the table has. The table is read
// from the printed help by the program's own reader of it (cli/UsageTable.h),
// which the completion script does not use: it reads the help on its own.
namespace
{
using Words = std::set<std::string>;

struct CQuery
{
    std::vector<std::string> words; // "glyphora-cli" first, the word being completed last
    Words expected;
};

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
    {
        text += (text.empty() ? "" : " ") + (word.empty() ? "''" : word);
    }
    return text;
}

// The form's words and an operand for each of its places.
std::vector<std::string> Typed(const CUsageForm& form)
{
    std::vector<std::string> typed = {"glyphora-cli", form.command};
    typed.insert(typed.end(), form.words.begin(), form.words.end());
    for (const std::string& operand : form.operands)
    {
        typed.push_back(operand.starts_with("INPUT") ? "in.png" : "1");
    }
    return typed;
}

Words OptionsOf(const CUsageForm& form)
{
    Words options = {"--help"};
    for (const CUsageOption& option : form.options)
    {
        options.insert(option.name);
    }
    return options;
}

// The literal choices of a value such as "bin|c|bmp" or "COUNT|forever".
Words ChoicesOf(const std::string& value)
{
    Words choices;
    std::stringstream stream(value);
    for (std::string choice; std::getline(stream, choice, '|');)
    {
        if (!choice.empty() &&
            std::all_of(choice.begin(), choice.end(),
                        [](char c) { return std::islower(c) || std::isdigit(c); }))
        {
            choices.insert(choice);
        }
    }
    return choices;
}

std::vector<CQuery> QueriesOf(const std::vector<CUsageForm>& table)
{
    Words commands = {"--help", "--version"};
    for (const CUsageForm& form : table)
    {
        commands.insert(form.command);
    }
    std::vector<CQuery> queries = {{{"glyphora-cli", ""}, commands}};
    for (const CUsageForm& form : table)
    {
        // Each fixed word after what comes before it.
        for (std::size_t k = 0; k < form.words.size(); ++k)
        {
            std::vector<std::string> typed = {"glyphora-cli", form.command};
            typed.insert(typed.end(), form.words.begin(), form.words.begin() + k);
            Words next;
            for (const CUsageForm& other : table)
            {
                if (other.command == form.command && other.words.size() > k &&
                    std::equal(form.words.begin(), form.words.begin() + k, other.words.begin()))
                {
                    next.insert(other.words[k]);
                }
            }
            typed.push_back("");
            queries.push_back({typed, next});
        }
        // The options, right after the words and after every argument.
        if (form.words.empty())
        {
            queries.push_back({{"glyphora-cli", form.command, "-"}, OptionsOf(form)});
        }
        std::vector<std::string> typed = Typed(form);
        typed.push_back("-");
        queries.push_back({typed, OptionsOf(form)});
        // The values that the table lists.
        for (const CUsageOption& option : form.options)
        {
            const Words choices = ChoicesOf(option.value);
            if (!choices.empty())
            {
                std::vector<std::string> before = Typed(form);
                before.insert(before.end(), {option.name, ""});
                queries.push_back({before, choices});
            }
        }
    }
    return queries;
}

// What the completion offers for each query, one line each, in order.
std::vector<Words> Complete(const std::vector<CQuery>& queries)
{
    CTempFolder folder;
    std::string lines;
    for (const CQuery& query : queries)
    {
        for (std::size_t i = 0; i < query.words.size(); ++i)
        {
            lines += (i == 0 ? "" : "\x1f") + query.words[i];
        }
        lines += "\n";
    }
    WriteBytes(folder / "queries",
               std::span(reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size()));
    std::filesystem::create_directory(folder / "empty");
    const std::string script = "source /usr/share/bash-completion/bash_completion\n"
                               "source \"$1\"\n"
                               "PATH=\"$2:$PATH\"\n"
                               "while IFS= read -r line; do\n"
                               "  IFS=$'\\x1f' read -r -a COMP_WORDS <<<\"$line\"\n"
                               "  [[ $line == *$'\\x1f' ]] && COMP_WORDS+=('')\n"
                               "  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                               "  COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
                               "  COMPREPLY=()\n"
                               "  _glyphora_cli\n"
                               "  echo \"${COMPREPLY[*]}\"\n"
                               "done <\"$3\"\n";
    const CProgramRun run =
        RunProgram("/bin/bash",
                   {"-c", script, "bash", GLYPHORA_COMPLETION_PATH,
                    std::filesystem::path(GLYPHORA_CLI_PATH).parent_path().string(),
                    (folder / "queries").string()},
                   false, std::chrono::seconds(120), folder / "empty");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<Words> offered;
    std::stringstream stream(run.out);
    for (std::string line; std::getline(stream, line);)
    {
        std::stringstream words(line);
        Words set;
        for (std::string word; words >> word;)
        {
            set.insert(word);
        }
        offered.push_back(set);
    }
    return offered;
}

std::string Listed(const Words& words)
{
    return Joined(std::vector<std::string>(words.begin(), words.end()));
}
} // namespace

TEST(Completion, OffersWhatTheHelpsTableHasForEveryCommand)
{
    if (!std::filesystem::exists("/usr/share/bash-completion/bash_completion"))
    {
        GTEST_SKIP() << "bash-completion is not installed";
    }
    const CCliResult help = RunCli({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::vector<CUsageForm> table = ParseUsageTable(help.OutText());
    ASSERT_GE(table.size(), 10u); // every command of the help, pages twice
    const std::vector<CQuery> queries = QueriesOf(table);
    const std::vector<Words> offered = Complete(queries);
    ASSERT_EQ(offered.size(), queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i)
    {
        EXPECT_EQ(Listed(offered[i]), Listed(queries[i].expected)) << Joined(queries[i].words);
    }
}

/*
 * Turns the help text into a table of command forms and checks a command line against it.
 * ParseUsageTable first collects the options listed under headings, then joins each usage line and
 * splits it into words, operands and options, filling in the collected ones where a form names
 * them. UsageProblem takes the forms of the given command, separates options from arguments, picks
 * the form whose words fit and reports the first mismatch. The table owns its strings, so the help
 * text need not outlive it.
 */
#include "cli/UsageTable.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace
{
constexpr std::string_view kProgram = "glyphora-cli ";
// The leading space makes the text before it the bare part name: "import options" gives "import",
// the key that OptionParts uses.
constexpr std::string_view kOptionsPart = " options";

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty())
    {
        // The last line may lack a line end; both min calls keep the cut inside the text then.
        // "a\n\nb" gives "a", "" and "b", while a final line end adds no empty line. The results
        // are views into text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    return text;
}

// The usage lines of help, each form joined into one line without the
// program's name; a line broken after "|" goes on without a space.
std::vector<std::string> FormLines(std::string_view help)
{
    std::vector<std::string> forms;
    bool bInside = false;
    for (const std::string_view line : Lines(help))
    {
        if (!bInside)
        {
            bInside = line == "Usage:";
            continue;
        }
        if (line.empty())
        {
            break;
        }
        const std::string_view text = Trimmed(line);
        // Only an indented line with the program's name starts a form; other lines continue the
        // last one. "  glyphora-cli erase FROM" followed by "      TO" becomes "erase FROM TO".
        if (line.starts_with("  ") && text.starts_with(kProgram))
        {
            forms.emplace_back(text.substr(kProgram.size()));
        }
        else if (!forms.empty())
        {
            forms.back() += forms.back().ends_with('|') ? "" : " ";
            forms.back() += text;
        }
    }
    return forms;
}

// The options of the parts of help headed "Name options...:", by the name in
// lower case ("import"), each from its lines that begin with "  --OPTION".
std::map<std::string, std::vector<CUsageOption>> OptionParts(std::string_view help)
{
    std::map<std::string, std::vector<CUsageOption>> parts;
    std::vector<CUsageOption>* pPart = nullptr;
    for (const std::string_view line : Lines(help))
    {
        const std::size_t words = line.find(" options");
        // The first space must be the one before "options", so just one word may precede it:
        // "Import options:" is a heading, "Import and export options:" is not.
        if (!line.empty() && std::isupper(static_cast<unsigned char>(line.front())) &&
            line.ends_with(':') && words != std::string_view::npos && words == line.find(' '))
        {
            std::string name(line.substr(0, words));
            name.front() = char(std::tolower(static_cast<unsigned char>(name.front())));
            // The part stays open until the next such heading; empty lines and other text in
            // between do not close it.
            pPart = &parts[name];
            continue;
        }
        if (pPart == nullptr || !line.starts_with("  --"))
        {
            continue;
        }
        const std::string_view text = line.substr(2);
        const std::size_t nameEnd = std::min(text.find(' '), text.size());
        CUsageOption option{std::string(text.substr(0, nameEnd)), {}};
        // One space after the name introduces a value, two introduce the description: "--port
        // DEVICE  text" takes DEVICE, "--erase-unlisted  text" is a switch. The value runs to the
        // next double space, so it may contain single ones.
        if (nameEnd + 1 < text.size() && text[nameEnd + 1] != ' ')
        {
            const std::string_view rest = text.substr(nameEnd + 1);
            option.value = std::string(rest.substr(0, std::min(rest.find("  "), rest.size())));
        }
        pPart->push_back(std::move(option));
    }
    return parts;
}

// A lone "-" and negative numbers such as "-5" are arguments, not options. "--" does pass, so
// UsageProblem has to test for it separately.
bool IsOptionName(std::string_view word)
{
    return word.size() > 1 && word.front() == '-' &&
           !std::isdigit(static_cast<unsigned char>(word[1]));
}

// Sorts tokens by their first character. "pages export FROM TO [--port DEVICE] -o FILE" gives the
// command pages, the word export, the operands FROM and TO, an optional --port and a required -o.
CUsageForm ParseForm(const std::string& line,
                     const std::map<std::string, std::vector<CUsageOption>>& parts)
{
    std::istringstream stream(line);
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;)
    {
        tokens.push_back(token);
    }
    CUsageForm form;
    form.command = tokens.front();
    for (std::size_t i = 1; i < tokens.size(); ++i)
    {
        std::string token = tokens[i];
        if (token.starts_with('['))
        {
            // A bracketed group: an option with its value, or the import options.
            std::string group = token.substr(1);
            // Splitting at spaces cut the group apart, so tokens are joined again up to the
            // closing bracket, which is then dropped.
            while (!group.ends_with(']') && i + 1 < tokens.size())
            {
                group += " " + tokens[++i];
            }
            group.pop_back();
            // "[import options]": the options of that part of the help.
            if (group.ends_with(kOptionsPart) &&
                parts.contains(group.substr(0, group.size() - kOptionsPart.size())))
            {
                const auto& part = parts.at(group.substr(0, group.size() - kOptionsPart.size()));
                form.options.insert(form.options.end(), part.begin(), part.end());
                continue;
            }
            const std::size_t space = group.find(' ');
            form.options.push_back({group.substr(0, space),
                                    space == std::string::npos ? "" : group.substr(space + 1)});
        }
        else if (IsOptionName(token))
        {
            // Without brackets, the next token is taken as the value unless it opens a group. A
            // required switch must therefore stand last or before a bracket in the help.
            const bool bValue = i + 1 < tokens.size() && !tokens[i + 1].starts_with('[');
            form.options.push_back({token, bValue ? tokens[++i] : "", true});
        }
        else if (std::islower(static_cast<unsigned char>(token.front())))
        {
            form.words.push_back(token);
        }
        else
        {
            form.operands.push_back(token);
        }
    }
    return form;
}

// The result points into options and is valid only as long as they are; the first of several equal
// names wins.
const CUsageOption* FindOption(std::span<const CUsageOption> options, std::string_view name)
{
    const auto found =
        std::find_if(options.begin(), options.end(),
                     [&](const CUsageOption& option) { return option.name == name; });
    return found == options.end() ? nullptr : &*found;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
    {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// "pages export"
std::string FormName(const CUsageForm& form)
{
    return form.words.empty() ? form.command : form.command + " " + Joined(form.words);
}

// "erase takes 2 arguments (FROM TO), not 1"
std::string CountProblem(const CUsageForm& form, std::size_t given)
{
    const std::string name = FormName(form);
    if (form.operands.empty())
    {
        return name + " takes no arguments";
    }
    // A last operand such as "INPUT..." has no upper limit, and the text is plural even for one:
    // "takes 1 or more arguments (INPUT...), not 0".
    const bool bMore = form.operands.back().ends_with("...");
    return name + " takes " + std::to_string(form.operands.size()) + (bMore ? " or more" : "") +
           (form.operands.size() == 1 && !bMore ? " argument (" : " arguments (") +
           Joined(form.operands) + "), not " + std::to_string(given);
}
} // namespace

std::vector<CUsageForm> ParseUsageTable(std::string_view help)
{
    const std::map<std::string, std::vector<CUsageOption>> parts = OptionParts(help);
    std::vector<CUsageForm> table;
    for (const std::string& line : FormLines(help))
    {
        if (!line.starts_with('-'))
        {
            table.push_back(ParseForm(line, parts));
        }
    }
    return table;
}

std::string UsageProblem(std::span<const CUsageForm> table, std::span<const std::string_view> args)
{
    if (args.empty())
    {
        return "no command given";
    }
    const std::string_view command = args.front();
    std::vector<const CUsageForm*> forms;
    // The options of all the command's forms together: the form is not known until the options are
    // set apart, yet setting them apart needs to know which ones take a value.
    std::vector<CUsageOption> anyOptions;
    for (const CUsageForm& form : table)
    {
        if (form.command == command)
        {
            forms.push_back(&form);
            anyOptions.insert(anyOptions.end(), form.options.begin(), form.options.end());
        }
    }
    if (forms.empty())
    {
        return "unknown command \"" + std::string(command) + "\"";
    }
    // The arguments apart from the options and their values.
    std::vector<std::string_view> operands;
    std::vector<std::string_view> given;
    bool bOptionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        if (bOptionsEnded || !IsOptionName(args[i]))
        {
            operands.push_back(args[i]);
            continue;
        }
        if (args[i] == "--")
        {
            bOptionsEnded = true; // what follows is arguments, "-x.bmp" too
            continue;
        }
        const CUsageOption* pOption = FindOption(anyOptions, args[i]);
        if (pOption == nullptr)
        {
            return "unknown option " + std::string(args[i]) + " for " + std::string(command);
        }
        // The step past the value happens only for options that take one, so the value is never
        // read as an argument or option, even when it begins with a dash.
        if (!pOption->value.empty() && ++i == args.size())
        {
            return pOption->name + " needs a value (" + pOption->value + ")";
        }
        if (std::find(given.begin(), given.end(), pOption->name) != given.end())
        {
            return pOption->name + " is given twice";
        }
        // A view of a name in anyOptions, which must not change from here on.
        given.push_back(pOption->name);
    }
    // The form whose words the arguments begin with; the longest such.
    const CUsageForm* pForm = nullptr;
    for (const CUsageForm* pCandidate : forms)
    {
        const bool bWords =
            pCandidate->words.size() <= operands.size() &&
            std::equal(pCandidate->words.begin(), pCandidate->words.end(), operands.begin());
        // With forms "pages" and "pages export", the arguments "export 3" fit the words of both,
        // and the longer one is taken. Among equals the first in the help stays.
        if (bWords && (pForm == nullptr || pCandidate->words.size() > pForm->words.size()))
        {
            pForm = pCandidate;
        }
    }
    if (pForm == nullptr)
    {
        return CountProblem(*forms.front(), operands.size());
    }
    // The options were accepted from any form of the command; now each must belong to the chosen
    // one.
    for (const std::string_view name : given)
    {
        if (FindOption(pForm->options, name) == nullptr)
        {
            return "unknown option " + std::string(name) + " for " + FormName(*pForm);
        }
    }
    // The form's fixed words are among the operands, so they are subtracted: "export 3" under
    // "pages export" counts as 1.
    const std::size_t count = operands.size() - pForm->words.size();
    const std::size_t needed = pForm->operands.size();
    const bool bMore = needed > 0 && pForm->operands.back().ends_with("...");
    if (count < needed || (count > needed && !bMore))
    {
        if (needed == 0)
        {
            // With nothing needed, a mismatch means at least one argument too many, so the first
            // surplus one exists and can be quoted.
            return CountProblem(*pForm, count) + ", not \"" +
                   std::string(operands[pForm->words.size()]) + "\"";
        }
        return CountProblem(*pForm, count);
    }
    // Checked last, so a wrong number of arguments is reported before a missing required option.
    for (const CUsageOption& option : pForm->options)
    {
        if (option.bRequired && std::find(given.begin(), given.end(), option.name) == given.end())
        {
            return FormName(*pForm) + " needs " + option.name + " " + option.value;
        }
    }
    return {};
}

// glyphora-cli header: the page numbers of a page set's entries for the
// firmware, as a C header or JSON. Nothing in it depends on when or where it
// is made (no dates, no paths), so it can be committed and compared.

#include "cli/CliCommands.h"
#include "cli/PageOutput.h"
#include "cli/SetPages.h"
#include "pagefile/PageImageSource.h"
#include "pageset/EntryNames.h"
#include "util/PrintableName.h"
#include "util/Utf8Path.h"

#include <cctype>
#include <cstdio>

namespace
{
// Turns a page set into text that tells firmware where each entry's pages lie, and writes it as a
// C header or as JSON. RunHeader drives it: ParseHeaderArgs settles the arguments, ReadSetPages
// gives the set with its placed pages, the output is checked against the inputs, and CHeader or
// JsonHeader builds the whole text in memory before WriteOutput gets it. Both builders draw on
// EntryNumbers, so the two formats tell the same numbers in the same order of entries.
enum class EHeaderFormat
{
    C,
    Json,
};

struct CHeaderArgs
{
    std::string_view file;
    COutputArgs output;
    // Empty until --format is taken, which is how a second --format is noticed. ParseHeaderArgs
    // fills it before it returns a result, so RunHeader can compare it directly.
    std::optional<EHeaderFormat> format;
};

// One entry as the header tells it.
struct CEntryNumbers
{
    std::string name;
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::vector<std::uint32_t> delaysMs; // a delay a page, for an animation; else empty
};

std::vector<CEntryNumbers> EntryNumbers(const CSetPages& pages)
{
    std::vector<CEntryNumbers> numbers;
    for (std::size_t i = 0; i < pages.set.entries.size(); ++i)
    {
        numbers.push_back(
            {pages.set.entries[i].name, pages.placed[i].first, pages.placed[i].count, {}});
    }
    // The pages are in page order; an entry's pages are consecutive, in its order.
    std::vector<std::vector<std::uint32_t>> delays(numbers.size());
    std::vector<bool> animated(numbers.size(), false);
    for (const CSetPage& page : pages.pages)
    {
        // A page without a delay still adds a 0, which keeps one value per page: delays of 100,
        // none and 50 give {100, 0, 50}. An entry with no delay on any page would be all zeros; it
        // is not marked as animated, and its list stays empty.
        delays[page.entry].push_back(page.picture.source.delayMs.value_or(0));
        animated[page.entry] = animated[page.entry] || page.picture.source.delayMs.has_value();
    }
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        if (animated[i])
        {
            numbers[i].delaysMs = std::move(delays[i]);
        }
    }
    return numbers;
}

// GLYPHORA_PAGES_MODULE_H, the module's name in capitals, '.' and '-' as '_'.
std::string GuardName(std::string_view module)
{
    std::string name = "GLYPHORA_PAGES_" + CapitalName(module) + "_H";
    for (char& c : name)
    {
        // The cast is needed because isalnum is undefined for a negative char. A leading digit in
        // the module's name does no harm, as the fixed prefix comes before it.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// {40, 40, 80} gives "40, 40, 80", which fits between C braces and JSON brackets alike.
std::string DelaysText(const std::vector<std::uint32_t>& delays)
{
    std::string text;
    for (std::size_t i = 0; i < delays.size(); ++i)
    {
        text += (i == 0 ? "" : ", ") + std::to_string(delays[i]);
    }
    return text;
}

// The qualifiers go before each array's type as they stand. An entry without delays gets its two
// defines and no array.
std::string CHeader(const CSetPages& pages, std::string_view qualifiers)
{
    const std::string guard = GuardName(pages.set.module);
    std::string text = "/* The pages of the module \"" + pages.set.module +
                       "\" as its page set places them: for each\n"
                       "   entry its first page, its number of pages and, for an animation,\n"
                       "   the delays of its frames in ms. Written by glyphora-cli header. */\n";
    text += "#ifndef " + guard + "\n#define " + guard + "\n";
    for (const CEntryNumbers& entry : EntryNumbers(pages))
    {
        text += "\n#define " + FirstPageName(entry.name) + " " + std::to_string(entry.first) + "\n";
        text += "#define " + PageCountName(entry.name) + " " + std::to_string(entry.count) + "\n";
        if (!entry.delaysMs.empty())
        {
            text += CDeclaration(qualifiers, "unsigned long", DelaysName(entry.name)) + "[" +
                    std::to_string(entry.delaysMs.size()) + "] = {" + DelaysText(entry.delaysMs) +
                    "};\n";
        }
    }
    text += "\n#endif\n";
    return text;
}

std::string JsonHeader(const CSetPages& pages)
{
    // Module and entry names are letters, digits, '.', '-' and '_': nothing to escape.
    std::string text = "{\n  \"module\": \"" + pages.set.module + "\",\n  \"entries\": [";
    const std::vector<CEntryNumbers> numbers = EntryNumbers(pages);
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        const CEntryNumbers& entry = numbers[i];
        // The comma goes before each object but the first, so none trails the last one, which JSON
        // would not allow. The std::string is needed because two plain C strings cannot be joined
        // with +.
        text += std::string(i == 0 ? "" : ",") + "\n    {\"name\": \"" + entry.name +
                "\", \"page\": " + std::to_string(entry.first) +
                ", \"count\": " + std::to_string(entry.count);
        if (!entry.delaysMs.empty())
        {
            text += ", \"delays_ms\": [" + DelaysText(entry.delaysMs) + "]";
        }
        text += "}";
    }
    // Without entries the list closes on its own line as "entries": []; otherwise the bracket goes
    // on a new line under the objects.
    text += numbers.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

// SET [-o FILE] [--format c|json] [--c-attributes TEXT], each once.
std::optional<CHeaderArgs> ParseHeaderArgs(std::span<const std::string_view> args)
{
    CHeaderArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        // A --format that comes last or a second time fails the test below, is no file name
        // because of its '-', and so ends in the last branch as a usage error.
        const bool bHasValue = i + 1 < args.size();
        if (arg == "--format" && bHasValue && !parsed.format)
        {
            const std::string_view value = args[++i];
            if (value != "c" && value != "json")
            {
                std::fprintf(stderr, "glyphora-cli: --format takes c or json, not %s\n",
                             PrintableName(value).c_str());
                return std::nullopt;
            }
            parsed.format = value == "c" ? EHeaderFormat::C : EHeaderFormat::Json;
        }
        else if (arg == "-o" || arg == "--c-attributes")
        {
            // The output's rules, those of convert and import.
            if (parsed.output.Take(args, i) != COutputArgs::ETake::Taken)
            {
                return std::nullopt;
            }
        }
        else if (!arg.starts_with('-') && parsed.file.empty())
        {
            parsed.file = arg;
        }
        else
        {
            return std::nullopt;
        }
    }
    if (parsed.file.empty())
    {
        return std::nullopt;
    }
    if (!parsed.format)
    {
        // Without --format the output's name decides: "pages.json" gives json, while "pages.h" and
        // a bare ".json", which is just 5 characters long, give c. Case counts, so "pages.JSON"
        // gives c as well.
        const std::string_view output = parsed.output.output;
        parsed.format =
            output.size() > 5 && output.ends_with(".json") ? EHeaderFormat::Json : EHeaderFormat::C;
    }
    // Asked after the format is settled, so that --c-attributes is also refused when json came
    // from the file's name alone.
    if (parsed.format == EHeaderFormat::Json && parsed.output.cAttributes)
    {
        std::fputs("glyphora-cli: --c-attributes goes with the c format\n", stderr);
        return std::nullopt;
    }
    return parsed;
}
} // namespace

int RunHeader(std::span<const std::string_view> args)
{
    const std::optional<CHeaderArgs> parsed = ParseHeaderArgs(args);
    if (!parsed)
    {
        return kExitUsage;
    }
    const std::optional<CSetPages> pages = ReadSetPages(parsed->file);
    if (!pages)
    {
        return kExitFailed;
    }
    // The header replaces neither the set nor one of its pictures.
    std::vector<std::string> inputPaths{std::string(parsed->file)};
    for (const CPageSetEntry& entry : pages->set.entries)
    {
        for (const CEntrySource& source : entry.sources)
        {
            // Back to UTF-8 text, because IsOutputNoneOfTheInputs takes its inputs as text and
            // makes paths of them itself.
            inputPaths.push_back(Utf8FromPath(source.path));
        }
    }
    // These views point into the strings of inputPaths, so they are made only once it is full: a
    // later push_back could move the strings.
    const std::vector<std::string_view> inputs(inputPaths.begin(), inputPaths.end());
    if (!IsOutputNoneOfTheInputs(parsed->output, inputs))
    {
        return kExitFailed;
    }
    // Without --c-attributes the arrays are "static const", so several C sources can include the
    // header without clashing at link time. A given text replaces both words, static too.
    const std::string text =
        parsed->format == EHeaderFormat::Json
            ? JsonHeader(*pages)
            : CHeader(*pages, parsed->output.cAttributes.value_or("static const"));
    return WriteOutput(parsed->output, std::vector<std::uint8_t>(text.begin(), text.end()))
               ? kExitOk
               : kExitFailed;
}

#include "pageset/PageSetFile.h"

#include "pagemap/ModuleMapLocation.h"
#include "pageset/EntryNames.h"
#include "protocol/ModuleProtocol.h"
#include "util/Utf8Path.h"
#include "util/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

// Errors are return values here: the parser gives a result that holds the
// error instead of throwing it.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace
{
constexpr std::size_t kLargestSet = 1u << 20;

std::int32_t LineOf(const toml::source_region& region)
{
    return std::int32_t(region.begin.line);
}

// A problem with the set, thrown nowhere: the first one found ends the read.
class CProblemSink
{
public:
    CProblemSink(const std::filesystem::path& file, CPageSetProblem* pProblem)
        : m_file(file), m_pProblem(pProblem)
    {
    }

    // Tells the problem; always false, for "return Fail(...)".
    bool Fail(std::int32_t line, std::string_view entry, std::string reason) const
    {
        if (m_pProblem != nullptr)
        {
            *m_pProblem = {m_file, line, std::string(entry), std::move(reason)};
        }
        return false;
    }

    const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;
    CPageSetProblem* m_pProblem;
};

// An import option as the set gives it: the value as the command line would
// give it (empty for a switch that is on), its key and its line.
struct CGivenOption
{
    std::string value;
    std::string key;
    std::int32_t line = 0;
    bool bDefault = false; // from the defaults, which an entry's key overrides
};
// By the command line's name without "--"; a switch that is off is absent.
using COptionKeys = std::map<std::string, CGivenOption>;

// frames stands for the command line's --frame.
std::string OptionNameOfKey(std::string_view key)
{
    return key == "frames" ? std::string("frame") : std::string(key);
}

std::string NumberText(const toml::node& node)
{
    std::ostringstream text;
    if (const auto* pFloat = node.as_floating_point())
    {
        text << pFloat->get();
    }
    else if (const auto* pInteger = node.as_integer())
    {
        text << pInteger->get();
    }
    return text.str();
}

// The option's value as the command line would give it, or false after
// telling what is wrong with its type.
bool OptionValueText(const toml::node& node, std::string_view key, std::string_view entry,
                     const CProblemSink& sink, std::string& value)
{
    const std::int32_t line = LineOf(node.source());
    if (const auto* pText = node.as_string())
    {
        value = pText->get();
        return true;
    }
    if (node.is_number())
    {
        value = NumberText(node);
        return true;
    }
    if (const auto* pBool = node.as_boolean())
    {
        value = pBool->get() ? "true" : "false";
        return true;
    }
    const auto* pArray = node.as_array();
    if (key == "offset" && pArray != nullptr && pArray->size() == 2 &&
        pArray->is_homogeneous(toml::node_type::integer))
    {
        value = NumberText(*pArray->get(0)) + "," + NumberText(*pArray->get(1));
        return true;
    }
    return sink.Fail(line, entry,
                     std::string(key) + " takes a string, a number or true or false" +
                         (key == "offset" ? " (or [X, Y])" : ""));
}

// Takes the table's key as an import option into options, or false after
// telling what is wrong. bKnown is false for a key that is no import option.
bool TakeOptionKey(const toml::key& key, const toml::node& node, std::string_view entry,
                   const CProblemSink& sink, COptionKeys& options, bool& bKnown)
{
    const std::string name = OptionNameOfKey(key.str());
    const std::optional<bool> bSwitch = IsImportSwitch(name);
    bKnown = bSwitch.has_value();
    if (!bKnown)
    {
        return true;
    }
    const std::int32_t line = LineOf(key.source());
    if (const auto it = options.find(name);
        it != options.end() && !it->second.bDefault && it->second.key != key.str())
    {
        return sink.Fail(line, entry,
                         std::string(key.str()) + " is given twice (as " + it->second.key +
                             " on line " + std::to_string(it->second.line) + ")");
    }
    if (*bSwitch)
    {
        const auto* pBool = node.as_boolean();
        if (pBool == nullptr)
        {
            return sink.Fail(line, entry, std::string(key.str()) + " takes true or false");
        }
        if (pBool->get())
        {
            options[name] = {"", std::string(key.str()), line};
        }
        else
        {
            options.erase(name);
        }
        return true;
    }
    std::string value;
    if (!OptionValueText(node, key.str(), entry, sink, value))
    {
        return false;
    }
    options[name] = {value, std::string(key.str()), line};
    return true;
}

// The options through the command line's parser, or false after telling the
// first that is wrong, at its line, named by its key.
bool ParseOptions(const COptionKeys& given, std::string_view entry, const CProblemSink& sink,
                  CImportOptions& options)
{
    CImportOptionParser parser("");
    for (const auto& [name, option] : given)
    {
        std::vector<std::string_view> args = {name};
        if (option.value.size() > 0 || !*IsImportSwitch(name))
        {
            args.push_back(option.value);
        }
        std::size_t i = 0;
        std::string error;
        if (parser.Take(args, i, &error) != CImportOptionParser::ETake::Taken)
        {
            // The parser names the option as the command line does; the set's key may differ.
            return sink.Fail(option.line, entry, option.key + error.substr(name.size()));
        }
    }
    options = parser.Options();
    return true;
}

bool ReadSource(const toml::node& node, const CProblemSink& sink, std::string_view entry,
                std::vector<CEntrySource>& sources)
{
    const std::int32_t line = LineOf(node.source());
    const auto* pText = node.as_string();
    if (pText == nullptr || pText->get().empty())
    {
        return sink.Fail(line, entry, "a source is the name of a picture file, a string");
    }
    const std::string& text = pText->get();
    const std::filesystem::path path =
        (sink.File().parent_path() / PathFromUtf8(text)).make_preferred();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
    {
        return sink.Fail(line, entry, text + ": no such picture (" + Utf8FromPath(path) + ")");
    }
    if (std::filesystem::is_directory(status))
    {
        return sink.Fail(line, entry, text + " is a folder, not a picture");
    }
    sources.push_back({text, path, line});
    return true;
}

bool ReadSources(const toml::key& key, const toml::node& node, const CProblemSink& sink,
                 CPageSetEntry& entry)
{
    if (!entry.sources.empty())
    {
        return sink.Fail(LineOf(key.source()), entry.name,
                         "an entry takes source or sources, not both");
    }
    if (key.str() == "source")
    {
        return ReadSource(node, sink, entry.name, entry.sources);
    }
    const auto* pArray = node.as_array();
    if (pArray == nullptr || pArray->empty())
    {
        return sink.Fail(LineOf(key.source()), entry.name,
                         "sources takes an array of picture files' names, at least one");
    }
    for (const toml::node& source : *pArray)
    {
        if (!ReadSource(source, sink, entry.name, entry.sources))
        {
            return false;
        }
    }
    return true;
}

bool ReadFirstPage(const toml::key& key, const toml::node& node, const CProblemSink& sink,
                   CPageSetEntry& entry)
{
    const auto* pPage = node.as_integer();
    if (pPage == nullptr || pPage->get() < 0 || pPage->get() > ModuleProtocol::kLastPage)
    {
        return sink.Fail(LineOf(key.source()), entry.name,
                         "page takes a whole number from 0 to " +
                             std::to_string(ModuleProtocol::kLastPage) +
                             (pPage != nullptr ? ", not " + std::to_string(pPage->get()) : ""));
    }
    entry.page = std::int32_t(pPage->get());
    return true;
}

// The entry's name first, so that every later problem can name the entry.
bool ReadEntryName(const toml::table& table, const CProblemSink& sink, CPageSetEntry& entry)
{
    const toml::node* pName = table.get("name");
    if (pName == nullptr)
    {
        return sink.Fail(entry.line, "", "an entry needs a name");
    }
    const auto* pText = pName->as_string();
    const std::string problem =
        pText == nullptr ? std::string("name takes a string") : CheckEntryName(pText->get());
    if (!problem.empty())
    {
        return sink.Fail(LineOf(pName->source()), "", problem);
    }
    entry.name = pText->get();
    return true;
}

bool ReadEntry(const toml::table& table, const COptionKeys& defaults, const CProblemSink& sink,
               CPageSetEntry& entry)
{
    entry.line = LineOf(table.source());
    if (!ReadEntryName(table, sink, entry))
    {
        return false;
    }
    COptionKeys options = defaults;
    for (auto& [name, option] : options)
    {
        option.bDefault = true;
    }
    for (const auto& [key, node] : table)
    {
        bool bOption = false;
        if (key.str() == "name")
        {
            continue;
        }
        if (key.str() == "page")
        {
            if (!ReadFirstPage(key, node, sink, entry))
            {
                return false;
            }
        }
        else if (key.str() == "source" || key.str() == "sources")
        {
            if (!ReadSources(key, node, sink, entry))
            {
                return false;
            }
        }
        else if (!TakeOptionKey(key, node, entry.name, sink, options, bOption))
        {
            return false;
        }
        else if (!bOption)
        {
            return sink.Fail(LineOf(key.source()), entry.name,
                             "unknown key " + std::string(key.str()));
        }
    }
    if (entry.sources.empty())
    {
        return sink.Fail(entry.line, entry.name, "an entry needs a source or sources");
    }
    return ParseOptions(options, entry.name, sink, entry.options);
}

bool ReadDefaults(const toml::key& key, const toml::node& node, const CProblemSink& sink,
                  COptionKeys& defaults)
{
    const auto* pTable = node.as_table();
    if (pTable == nullptr)
    {
        return sink.Fail(LineOf(key.source()), "", "defaults takes a table of import options");
    }
    for (const auto& [option, value] : *pTable)
    {
        bool bOption = false;
        if (!TakeOptionKey(option, value, "", sink, defaults, bOption))
        {
            return false;
        }
        if (!bOption)
        {
            return sink.Fail(LineOf(option.source()), "",
                             "unknown key " + std::string(option.str()) + " in defaults");
        }
    }
    CImportOptions checked;
    return ParseOptions(defaults, "", sink, checked);
}

bool ReadModule(const toml::key& key, const toml::node& node, const CProblemSink& sink,
                CPageSet& set)
{
    set.moduleLine = LineOf(key.source());
    const auto* pText = node.as_string();
    const std::string problem =
        pText == nullptr ? std::string("module takes a string") : CheckModuleName(pText->get());
    if (!problem.empty())
    {
        return sink.Fail(set.moduleLine, "", "module: " + problem);
    }
    set.module = pText->get();
    return true;
}

// Every entry's header names differ from every other's.
bool CheckHeaderNames(const CPageSet& set, const CProblemSink& sink)
{
    std::map<std::string, const CPageSetEntry*> owners;
    for (const CPageSetEntry& entry : set.entries)
    {
        for (const std::string& name : HeaderNamesOf(entry.name))
        {
            const auto [it, bNew] = owners.emplace(name, &entry);
            if (bNew)
            {
                continue;
            }
            const CPageSetEntry& other = *it->second;
            const std::string where =
                "entry \"" + other.name + "\" (line " + std::to_string(other.line) + ")";
            return sink.Fail(entry.line, entry.name,
                             CapitalName(entry.name) == CapitalName(other.name)
                                 ? "the name is used twice: " + where +
                                       " has it (names are compared in capitals)"
                                 : "the name gives " + name + ", which " + where + " gives too");
        }
    }
    return true;
}
} // namespace

std::string CPageSetProblem::Text() const
{
    std::string text = Utf8FromPath(file);
    if (line > 0)
    {
        text += ":" + std::to_string(line);
    }
    text += ": ";
    if (!entry.empty())
    {
        text += "entry \"" + entry + "\": ";
    }
    return text + reason;
}

std::optional<CPageSet> ParsePageSet(std::string_view text, const std::filesystem::path& file,
                                     CPageSetProblem* pProblem)
{
    const CProblemSink sink(file, pProblem);
    toml::parse_result parsed = toml::parse(text);
    if (!parsed)
    {
        const toml::parse_error& error = parsed.error();
        sink.Fail(LineOf(error.source()), "", std::string(error.description()));
        return std::nullopt;
    }
    CPageSet set;
    set.file = file;
    COptionKeys defaults;
    const toml::table& top = parsed.table();
    // The defaults come before the entries that take them, wherever they stand.
    if (const toml::node* pDefaults = top.get("defaults"))
    {
        if (!ReadDefaults(top.find("defaults")->first, *pDefaults, sink, defaults))
        {
            return std::nullopt;
        }
    }
    for (const auto& [key, node] : top)
    {
        if (key.str() == "module")
        {
            if (!ReadModule(key, node, sink, set))
            {
                return std::nullopt;
            }
        }
        else if (key.str() == "page")
        {
            const auto* pEntries = node.as_array();
            if (pEntries == nullptr || !pEntries->is_homogeneous(toml::node_type::table))
            {
                sink.Fail(LineOf(key.source()), "", "page takes tables: [[page]]");
                return std::nullopt;
            }
            for (const toml::node& entryNode : *pEntries)
            {
                CPageSetEntry& entry = set.entries.emplace_back();
                if (!ReadEntry(*entryNode.as_table(), defaults, sink, entry))
                {
                    return std::nullopt;
                }
            }
        }
        else if (key.str() != "defaults")
        {
            sink.Fail(LineOf(key.source()), "", "unknown key " + std::string(key.str()));
            return std::nullopt;
        }
    }
    if (!CheckHeaderNames(set, sink))
    {
        return std::nullopt;
    }
    return set;
}

std::optional<CPageSet> ReadPageSet(const std::filesystem::path& file, CPageSetProblem* pProblem)
{
    const CProblemSink sink(file, pProblem);
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(file, kLargestSet, bytes))
    {
    case ReadOutcome::Missing:
        sink.Fail(0, "", "no such file");
        return std::nullopt;
    case ReadOutcome::NotAFile:
        sink.Fail(0, "", "not a file (a folder, a pipe or a device)");
        return std::nullopt;
    case ReadOutcome::Failed:
        sink.Fail(0, "", std::strerror(errno));
        return std::nullopt;
    case ReadOutcome::Read:
        break;
    }
    if (bytes.size() > kLargestSet)
    {
        sink.Fail(0, "", "a page set is at most 1 MiB");
        return std::nullopt;
    }
    return ParsePageSet(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        file, pProblem);
}

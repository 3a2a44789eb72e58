/*
 * Reads a page set from TOML into a CPageSet. ReadPageSet loads the file up to a size limit and
 * passes its text to ParsePageSet, which runs it through AsciiToml and the parser, takes the
 * defaults, then the other top-level keys, and last compares the entries' header names. The first
 * problem ends the reading: it goes to the CProblemSink with its line and the result is none, so
 * no partly read set reaches the caller.
 */
#include "pageset/PageSetFile.h"

#include "modulemap/ModuleMapLocation.h"
#include "pageset/EntryNames.h"
#include "pageset/SetEntries.h"
#include "pageset/SetText.h"
#include "util/Utf8Path.h"
#include "util/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <map>

namespace
{
// 1,048,576 bytes, the 1 MiB that ReadPageSet's message names; the two change together.
constexpr std::size_t kLargestSet = 1u << 20;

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
        // A false return ends the reading without a further message. A true one with bOption still
        // false means that the key is no import option, which is reported below.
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
    // The parsed options are dropped; only the check counts. Without it a wrong default would go
    // unnoticed here, and in a set without entries altogether.
    CImportOptions checked;
    return ParseOptions(defaults, "", sink, checked);
}

bool ReadModule(const toml::key& key, const toml::node& node, const CProblemSink& sink,
                CPageSet& set)
{
    set.moduleLine = LineOf(key.source());
    const auto* pText = node.as_string();
    // CheckModuleName runs only when there is a string. A null pText always makes a problem, so it
    // is not null once the test below has passed.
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
    // The pointers lead into set.entries, which must not grow while they are in use.
    std::map<std::string, const CPageSetEntry*> owners;
    for (const CPageSetEntry& entry : set.entries)
    {
        for (const std::string& name : HeaderNamesOf(entry.name))
        {
            // emplace keeps an owner that is already there, so the error stands at the later entry
            // and names the earlier one.
            const auto [it, bNew] = owners.emplace(name, &entry);
            if (bNew)
            {
                continue;
            }
            const CPageSetEntry& other = *it->second;
            const std::string where =
                "entry \"" + other.name + "\" (line " + std::to_string(other.line) + ")";
            // "walk" and "Walk" are the same in capitals and count as one name used twice. "walk"
            // and "walk_count" differ, but both give PAGE_WALK_COUNT, so that name is shown
            // instead.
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
    const CAsciiToml ascii = AsciiToml(text);
    if (ascii.problemLine > 0)
    {
        sink.Fail(ascii.problemLine, "", ascii.problem);
        return std::nullopt;
    }
    toml::parse_result parsed = toml::parse(ascii.text);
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
        // get() gives the value only; find() also gives the key, whose line ReadDefaults needs for
        // its message.
        if (!ReadDefaults(top.find("defaults")->first, *pDefaults, sink, defaults))
        {
            return std::nullopt;
        }
    }
    // A toml::table runs through its keys in sorted order, not in the file's, so with several
    // problems the one reported need not be the first in the file.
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
            // With every element known to be a table, as_table() below cannot give null.
            if (pEntries == nullptr || !pEntries->is_homogeneous(toml::node_type::table))
            {
                sink.Fail(LineOf(key.source()), "", "page takes tables: [[page]]");
                return std::nullopt;
            }
            for (const toml::node& entryNode : *pEntries)
            {
                // The entry is filled in place. The reference holds for this round only, since the
                // next emplace_back may move the entries.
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
    // This waits until all entries are in, because a clash can lie between any two of them and the
    // vector no longer grows.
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
        // errno is read at once, before another call can change it.
        sink.Fail(0, "", std::strerror(errno));
        return std::nullopt;
    case ReadOutcome::Read:
        break;
    }
    // The outcome Read alone is not taken to mean that the size fits.
    if (bytes.size() > kLargestSet)
    {
        sink.Fail(0, "", "a page set is at most 1 MiB");
        return std::nullopt;
    }
    // The view borrows bytes, which lives until the call returns, and carries the length, so no
    // terminator is needed.
    return ParsePageSet(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        file, pProblem);
}

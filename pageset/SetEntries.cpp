/*
 * Turns one entry's table into a CPageSetEntry, stopping at the first problem, which goes to the
 * sink. The name is read before the other keys, then a single walk over the table hands each key
 * to the reader for the page, for the sources or for import options. Options gather in a copy of
 * the defaults and are parsed once the walk is over, when the entry's own values have replaced the
 * defaults'. An entry that failed may be partly filled.
 */
#include "pageset/SetEntries.h"

#include "pageset/EntryNames.h"
#include "protocol/ModuleProtocol.h"
#include "util/Utf8Path.h"

namespace
{
// Adds one picture to sources after looking it up on disk; the name as written is kept beside the
// path for messages.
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
    // A relative name starts at the set file's folder; with an absolute one, operator/ drops the
    // folder and keeps the name.
    const std::filesystem::path path =
        (sink.File().parent_path() / PathFromUtf8(text)).make_preferred();
    std::error_code error;
    // The overload with an error code does not throw. A status that cannot be found out counts as
    // not existing, so it too ends in the message below.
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
    // Each call that succeeds leaves at least one source, and TOML refuses a key given twice, so
    // sources already there came from the other of the two keys.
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
    // Keeps the order of the array. Names before a bad one have already been added when this
    // returns false.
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
    // Null for a float, so 3.0 is refused like a string. The range is checked on the 64-bit value,
    // before it is narrowed to 32 bits below.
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
    // An empty problem means a good name. A value that is no string gets a problem too, which is
    // why pText can be used after the check.
    const std::string problem =
        pText == nullptr ? std::string("name takes a string") : CheckEntryName(pText->get());
    if (!problem.empty())
    {
        // The entry is left unnamed in the problem, as its name is what is wrong.
        return sink.Fail(LineOf(pName->source()), "", problem);
    }
    entry.name = pText->get();
    return true;
}
} // namespace

bool ReadEntry(const toml::table& table, const COptionKeys& defaults, const CProblemSink& sink,
               CPageSetEntry& entry)
{
    // Set before anything can fail, since a missing name or a missing source is told at this line.
    entry.line = LineOf(table.source());
    if (!ReadEntryName(table, sink, entry))
    {
        return false;
    }
    // A copy, so one entry's options do not leak into the next. The mark lets TakeOptionKey
    // replace a default without calling it given twice.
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
            // TakeOptionKey returns true for a key it does not know and reports that through
            // bOption alone; without this branch a misspelt key would be passed over in silence.
            return sink.Fail(LineOf(key.source()), entry.name,
                             "unknown key " + std::string(key.str()));
        }
    }
    // Can be told only after the walk, as the keys may come in any order.
    if (entry.sources.empty())
    {
        return sink.Fail(entry.line, entry.name, "an entry needs a source or sources");
    }
    return ParseOptions(options, entry.name, sink, entry.options);
}

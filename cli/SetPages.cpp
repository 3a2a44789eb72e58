#include "cli/SetPages.h"

#include "cli/BurnPictures.h"
#include "pageset/PageSetFile.h"
#include "util/Utf8Path.h"

#include <algorithm>
#include <cstdio>

namespace
{
void Report(const CPageSetProblem& problem)
{
    std::fprintf(stderr, "glyphora-cli: %s\n", problem.Text().c_str());
}

// The pictures of the entry, each with the source it came from; false when
// one cannot be imported, after the reason.
bool ImportEntry(const CPageSet& set, std::size_t entryIndex, std::vector<CSetPage>& pages)
{
    const CPageSetEntry& entry = set.entries[entryIndex];
    for (std::size_t i = 0; i < entry.sources.size(); ++i)
    {
        const std::string input = Utf8FromPath(entry.sources[i].path);
        const std::string_view inputs[] = {input};
        std::optional<std::vector<CSourcedPicture>> pictures =
            ReadBurnPictures(inputs, entry.options);
        if (!pictures)
        {
            Report({set.file, entry.sources[i].line, entry.name,
                    entry.sources[i].text + " cannot be imported"});
            return false;
        }
        for (CSourcedPicture& picture : *pictures)
        {
            picture.source.entry = entry.name;
            pages.push_back({0, entryIndex, i, std::move(picture)});
        }
    }
    return true;
}
} // namespace

std::string CSetPages::SourceText(const CSetPage& page) const
{
    std::string text = set.entries[page.entry].sources[page.source].text;
    if (page.picture.source.frame)
    {
        text += ", frame " + std::to_string(*page.picture.source.frame);
    }
    return text;
}

std::optional<CSetPages> ReadSetPages(std::string_view file)
{
    CSetPages read;
    CPageSetProblem problem;
    std::optional<CPageSet> set = ReadPageSet(PathFromUtf8(file), &problem);
    if (!set)
    {
        Report(problem);
        return std::nullopt;
    }
    read.set = std::move(*set);
    std::vector<std::int32_t> counts;
    for (std::size_t i = 0; i < read.set.entries.size(); ++i)
    {
        const std::size_t before = read.pages.size();
        if (!ImportEntry(read.set, i, read.pages))
        {
            return std::nullopt;
        }
        counts.push_back(std::int32_t(read.pages.size() - before));
    }
    std::optional<std::vector<CEntryPages>> placed =
        PlacePageSetEntries(read.set, counts, &problem);
    if (!placed)
    {
        Report(problem);
        return std::nullopt;
    }
    read.placed = std::move(*placed);
    std::size_t at = 0;
    for (std::size_t i = 0; i < read.placed.size(); ++i)
    {
        for (std::int32_t k = 0; k < read.placed[i].count; ++k)
        {
            read.pages[at++].page = read.placed[i].first + k;
        }
    }
    std::ranges::sort(read.pages, {}, &CSetPage::page);
    return read;
}

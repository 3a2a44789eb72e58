#include "cli/SetPages.h"

#include "cli/BurnPictures.h"
#include "pageset/PageSetFile.h"
#include "util/PrintableName.h"
#include "util/Utf8Path.h"

#include <algorithm>
#include <cstdio>

namespace
{
void Report(const CPageSetProblem& problem)
{
    // The set's words (a source's path, an option's value) shown escaped.
    std::fprintf(stderr, "glyphora-cli: %s\n", PrintableName(problem.Text()).c_str());
}

// One import of pictures: consecutive sources with the same options, each
// giving one page (no entry among them takes every frame), or one source
// whose every frame is a page. One import of many sources decodes them on
// every processor.
struct CImportBatch
{
    const CImportOptions* pOptions = nullptr;
    std::vector<std::pair<std::size_t, std::size_t>> sources; // entry, source
};

std::vector<CImportBatch> ImportBatches(const CPageSet& set)
{
    std::vector<CImportBatch> batches;
    for (std::size_t entry = 0; entry < set.entries.size(); ++entry)
    {
        const CImportOptions& options = set.entries[entry].options;
        for (std::size_t source = 0; source < set.entries[entry].sources.size(); ++source)
        {
            const bool bJoins = !batches.empty() && !options.bAllFrames &&
                                !batches.back().pOptions->bAllFrames &&
                                *batches.back().pOptions == options;
            if (!bJoins)
            {
                batches.push_back({&options, {}});
            }
            batches.back().sources.emplace_back(entry, source);
        }
    }
    return batches;
}

// The pictures of the batch, each with the source it came from; false when
// one cannot be imported, after the reason.
bool ImportBatch(const CPageSet& set, const CImportBatch& batch, std::vector<CSetPage>& pages)
{
    std::vector<std::string> paths;
    for (const auto& [entry, source] : batch.sources)
    {
        paths.push_back(Utf8FromPath(set.entries[entry].sources[source].path));
    }
    const std::vector<std::string_view> inputs(paths.begin(), paths.end());
    std::size_t readCount = 0;
    std::optional<std::vector<CSourcedPicture>> pictures =
        ReadBurnPictures(inputs, *batch.pOptions, &readCount);
    if (!pictures)
    {
        // Without every frame, a picture a source: the one after those read.
        const auto [entry, source] =
            batch.sources[batch.pOptions->bAllFrames
                              ? 0
                              : std::min(readCount, batch.sources.size() - 1)];
        const CPageSetEntry& refused = set.entries[entry];
        Report({set.file, refused.sources[source].line, refused.name,
                refused.sources[source].text + " cannot be imported"});
        return false;
    }
    for (std::size_t i = 0; i < pictures->size(); ++i)
    {
        const auto [entry, source] = batch.sources[std::min(i, batch.sources.size() - 1)];
        CSourcedPicture& picture = (*pictures)[i];
        picture.source.entry = set.entries[entry].name;
        pages.push_back({0, entry, source, std::move(picture)});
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
    for (const CImportBatch& batch : ImportBatches(read.set))
    {
        if (!ImportBatch(read.set, batch, read.pages))
        {
            return std::nullopt;
        }
    }
    std::vector<std::int32_t> counts(read.set.entries.size(), 0);
    for (const CSetPage& page : read.pages)
    {
        ++counts[page.entry];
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

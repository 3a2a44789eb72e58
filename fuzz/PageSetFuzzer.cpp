#include "pageset/PageSetFile.h"

#include <cstdlib>
#include <string_view>

// Any bytes as a page set's file: the reader must give a set or a problem
// with a reason, never both and never neither, and a set's entries must have
// names and sources.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CPageSetProblem problem;
    const std::optional<CPageSet> set = ParsePageSet(text, "/nonexistent/set.toml", &problem);
    if (!set && problem.reason.empty())
    {
        std::abort();
    }
    for (const CPageSetEntry& entry : set ? set->entries : std::vector<CPageSetEntry>())
    {
        if (entry.name.empty() || entry.sources.empty())
        {
            std::abort();
        }
    }
    return 0;
}

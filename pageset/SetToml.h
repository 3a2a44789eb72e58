#pragma once

#include "pageset/PageSet.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What the reading of a page set's file shares (private to the library):
// toml++ with its errors as return values (the parser gives a result that
// holds the error instead of throwing it), the line of a node, and where the
// first problem found goes.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

inline std::int32_t LineOf(const toml::source_region& region)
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

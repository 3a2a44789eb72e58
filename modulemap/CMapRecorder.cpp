/*
 * Turns the progress of a burn or erase run into changes of the stored map. ExpectBurn comes
 * before a page's PageDone, which picks the new state by it; both steps go through Change, which
 * saves and collects problems.
 */
#include "modulemap/CMapRecorder.h"

#include <utility>

void CMapRecorder::ExpectBurn(std::int32_t page, const CSourcedPicture& picture)
{
    m_burns[page] = picture;
}

bool CMapRecorder::PageBegun(std::int32_t page)
{
    return Change([page](CPageMap& map) { map.MarkUnknown(page); });
}

bool CMapRecorder::PageDone(std::int32_t page, bool bErased, bool bWritten)
{
    const auto burn = m_burns.find(page);
    const std::int64_t now = PageMapTimeNow();
    const bool bChanged = Change(
        [&](CPageMap& map)
        {
            if (burn == m_burns.end() && bErased)
            {
                map.MarkErased(page, now);
            }
            else if (burn != m_burns.end() && bErased && bWritten)
            {
                map.MarkWritten(page, burn->second.image, burn->second.source, now);
            }
            else
            {
                map.MarkUnknown(page);
            }
        });
    // Dropped even when the map could not be saved; a later PageDone for this page counts as an
    // erase.
    if (burn != m_burns.end())
    {
        m_burns.erase(burn);
    }
    return bChanged;
}

bool CMapRecorder::Change(const std::function<void(CPageMap&)>& change)
{
    std::string warning;
    std::string reason;
    std::optional<CPageMap> map = m_store.Update(change, &warning, &reason);
    // A warning can come with a successful update, so both texts are kept before the result is
    // looked at.
    for (const std::string* pText : {&warning, &reason})
    {
        if (!pText->empty())
        {
            m_problems += *pText + "\n";
        }
    }
    if (!map)
    {
        // m_map keeps the last saved state.
        m_bFailed = true;
        return false;
    }
    m_map = std::move(*map);
    return true;
}

std::string CMapRecorder::TakeProblems()
{
    return std::exchange(m_problems, {});
}

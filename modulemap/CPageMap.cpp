/*
 * Holds the page records in memory and replaces a whole record at each change, so that no picture,
 * source or time of an earlier state is left behind. Page numbers are checked on every access by
 * number.
 */
#include "modulemap/CPageMap.h"

#include <algorithm>
#include <chrono>

namespace
{
// Page returns a reference, so an invalid number needs a record that outlives the call.
const CPageRecord kUnknownPage{};
}

const CPageRecord& CPageMap::Page(std::int32_t page) const
{
    return ModuleProtocol::IsValidPage(page) ? m_pages[std::size_t(page)] : kUnknownPage;
}

void CPageMap::MarkWritten(std::int32_t page, const OledPageImage& image, CPageSource source,
                           std::int64_t timeMs)
{
    if (ModuleProtocol::IsValidPage(page))
    {
        // source is this call's own copy; cutting it leaves the caller's names whole.
        if (source.fileName.size() > kMaxSourceNameBytes)
        {
            source.fileName.resize(kMaxSourceNameBytes);
        }
        if (source.entry.size() > kMaxEntryNameBytes)
        {
            source.entry.resize(kMaxEntryNameBytes);
        }
        m_pages[std::size_t(page)] = {PageState::Written, image, std::move(source), timeMs};
    }
}

void CPageMap::MarkErased(std::int32_t page, std::int64_t timeMs)
{
    if (ModuleProtocol::IsValidPage(page))
    {
        m_pages[std::size_t(page)] = {PageState::Erased, {}, {}, timeMs};
    }
}

void CPageMap::MarkUnknown(std::int32_t page)
{
    if (ModuleProtocol::IsValidPage(page))
    {
        m_pages[std::size_t(page)] = {};
    }
}

std::int32_t CPageMap::KnownCount() const
{
    return std::int32_t(std::count_if(m_pages.begin(), m_pages.end(),
                                      [](const CPageRecord& record)
                                      { return record.state != PageState::Unknown; }));
}

std::int64_t PageMapTimeNow()
{
    // The system clock, since these times must keep their meaning after a restart.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

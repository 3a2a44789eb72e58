#pragma once

#include "protocol/ModuleProtocol.h"
#include "protocol/OledPageImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the program knows of one of the module's pages. The module cannot be
// asked what a page holds, so this record is the only account of it.
enum class PageState : std::uint8_t
{
    Unknown = 0, // never recorded, or a write or erase that failed or was stopped
    Erased = 1,  // the module acknowledged an erase
    Written = 2, // the module acknowledged the erase and the write of the picture
};

// Where a written page's picture came from.
struct CPageSource
{
    // Every part may be left out, the later ones first: {"logo.bmp"},
    // {"walk.gif", 3, 120}.
    CPageSource(std::string fileNameIn = {}, std::optional<std::uint32_t> frameIn = {},
                std::optional<std::uint32_t> delayMsIn = {}, std::string entryIn = {})
        : fileName(std::move(fileNameIn)), frame(frameIn), delayMs(delayMsIn),
          entry(std::move(entryIn))
    {
    }

    std::string fileName;                 // the picture file's name; empty: the editor's canvas
    std::optional<std::uint32_t> frame;   // the frame, from 0, of a picture with several
    std::optional<std::uint32_t> delayMs; // the frame's delay, when it came from an animation
    std::string entry; // the page set's entry that placed it (letters, digits, _); empty: none

    bool operator==(const CPageSource&) const = default;
};

// A picture for a page and where it came from: what a burn writes, and what
// the map records once the module acknowledged it.
struct CSourcedPicture
{
    OledPageImage image{};
    CPageSource source;
};

struct CPageRecord
{
    PageState state = PageState::Unknown;
    OledPageImage image{};   // the bytes the module acknowledged; all 0 unless written
    CPageSource source;      // empty unless written
    std::int64_t timeMs = 0; // when the module acknowledged, ms since 1970-01-01 UTC; 0 if unknown

    bool operator==(const CPageRecord&) const = default;
};

// The record of all 512 pages of one module; every page starts unknown.
class CPageMap
{
public:
    static constexpr std::int32_t kPageCount = ModuleProtocol::kPageCount;
    // A longer source file name is cut to this many bytes when it is recorded.
    static constexpr std::size_t kMaxSourceNameBytes = 1024;
    // The longest name of a page set's entry.
    static constexpr std::size_t kMaxEntryNameBytes = 64;

    // page 0-511; another number gives an unknown page.
    const CPageRecord& Page(std::int32_t page) const;

    // Record what the module acknowledged at timeMs. Pages outside 0-511 are
    // ignored.
    void MarkWritten(std::int32_t page, const OledPageImage& image, CPageSource source,
                     std::int64_t timeMs);
    void MarkErased(std::int32_t page, std::int64_t timeMs);
    void MarkUnknown(std::int32_t page);

    // The number of pages that are not unknown.
    std::int32_t KnownCount() const;

    bool operator==(const CPageMap&) const = default;

private:
    // On the heap: 512 records are over half a MiB, too much for a stack
    // (Windows gives a thread 1 MiB).
    std::vector<CPageRecord> m_pages = std::vector<CPageRecord>(kPageCount);
};

// Now, in ms since 1970-01-01 UTC, for the records' times.
std::int64_t PageMapTimeNow();

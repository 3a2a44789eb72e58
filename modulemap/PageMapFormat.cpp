/*
 * Converts a page map to the bytes of its file and back. EncodePageMap appends header, records and
 * checksum through CWriter; DecodePageMap reads them in the same order through CReader, so a
 * change to one side needs the matching change to the other. Decoding checks the start, the
 * length, the version and the checksum before it looks at the records, and hands out a map only
 * when each record has passed. Refusals go through Refuse, which fills in the caller's problem.
 */
#include "modulemap/PageMapFormat.h"

#include "modulemap/Crc32.h"

#include <algorithm>
#include <string_view>

namespace
{
constexpr std::string_view kMagic = "GLYPHMAP";
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kChecksumBytes = 4;
// Page, state, flags, time, frame, delay, name length.
constexpr std::size_t kRecordFixedBytes = 2 + 1 + 1 + 8 + 4 + 4 + 2;
constexpr std::uint8_t kHasFrame = 0x01;
constexpr std::uint8_t kHasDelay = 0x02;

// Appends fields to a vector it does not own, which must outlive it.
class CWriter
{
public:
    explicit CWriter(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    void Unsigned(std::uint64_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
        {
            // The lowest byte goes first: 0x0102 in 2 bytes becomes 02 01. Bits above size bytes
            // are dropped.
            m_bytes.push_back(std::uint8_t(value >> (8 * i)));
        }
    }
    void Bytes(std::span<const std::uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }

private:
    std::vector<std::uint8_t>& m_bytes;
};

// Reads little-endian fields; once a read runs past the end, every later
// read gives 0 and Failed() is true.
class CReader
{
public:
    explicit CReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::uint64_t Unsigned(std::size_t size)
    {
        // m_at never passes the end, so the subtraction cannot wrap, whereas m_at + size could
        // overflow for a huge size. A failed read leaves m_at where it was.
        if (m_bFailed || m_bytes.size() - m_at < size)
        {
            m_bFailed = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            value |= std::uint64_t(m_bytes[m_at + i]) << (8 * i);
        }
        m_at += size;
        return value;
    }
    std::span<const std::uint8_t> Bytes(std::size_t size)
    {
        if (m_bFailed || m_bytes.size() - m_at < size)
        {
            m_bFailed = true;
            return {};
        }
        m_at += size;
        // The span points into the caller's bytes and is valid only as long as they are.
        return m_bytes.subspan(m_at - size, size);
    }
    bool Failed() const { return m_bFailed; }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_bFailed = false;
};

// Returns the empty result itself, so that a check can report and leave in one statement; version
// matters only for OtherVersion.
std::optional<CPageMap> Refuse(CPageMapProblem* pProblem, PageMapFault fault, std::string reason,
                               std::uint16_t version = 0)
{
    if (pProblem != nullptr)
    {
        *pProblem = {fault, version, std::move(reason)};
    }
    return std::nullopt;
}

// Whether a page records the name of a page set's entry, which version 1
// cannot hold.
bool HasEntryNames(const CPageMap& map)
{
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        if (map.Page(page).state == PageState::Written && !map.Page(page).source.entry.empty())
        {
            return true;
        }
    }
    return false;
}
} // namespace

std::vector<std::uint8_t> EncodePageMap(const CPageMap& map)
{
    // The version is settled for the whole file before the first record, because it decides
    // whether every record carries an entry field, even an empty one.
    const std::uint16_t version = HasEntryNames(map) ? kPageMapVersion : 1;
    std::vector<std::uint8_t> bytes;
    // This is only a capacity to save reallocations; the vector still grows if the records need
    // more.
    bytes.reserve(kHeaderBytes + std::size_t(map.KnownCount()) * (kRecordFixedBytes + 1100));
    CWriter out(bytes);
    out.Bytes({reinterpret_cast<const std::uint8_t*>(kMagic.data()), kMagic.size()});
    out.Unsigned(version, 2);
    out.Unsigned(CPageMap::kPageCount, 2);
    out.Unsigned(std::uint32_t(map.KnownCount()), 4);
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        const CPageRecord& record = map.Page(page);
        // Skipped pages are not in KnownCount either, and the count in the header must equal the
        // number of records that follow.
        if (record.state == PageState::Unknown)
        {
            continue;
        }
        // A record that is not written gets zeros for flags, frame, delay and name lengths,
        // because the decoder refuses an erased record with anything else in them.
        const bool bWritten = record.state == PageState::Written;
        const CPageSource& source = record.source;
        const std::string_view name = bWritten ? std::string_view(source.fileName) : "";
        out.Unsigned(std::uint16_t(page), 2);
        out.Unsigned(std::uint8_t(record.state), 1);
        // The flags tell a value of 0 from no value: frame 0 and no frame both store 0 in the
        // frame field, but only the first sets kHasFrame.
        out.Unsigned(
            bWritten ? (source.frame ? kHasFrame : 0) | (source.delayMs ? kHasDelay : 0) : 0, 1);
        out.Unsigned(std::uint64_t(record.timeMs), 8);
        out.Unsigned(bWritten ? source.frame.value_or(0) : 0, 4);
        out.Unsigned(bWritten ? source.delayMs.value_or(0) : 0, 4);
        out.Unsigned(name.size(), 2);
        out.Bytes({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
        if (version >= 2)
        {
            const std::string_view entry = bWritten ? std::string_view(source.entry) : "";
            out.Unsigned(entry.size(), 1);
            out.Bytes({reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size()});
        }
        if (bWritten)
        {
            out.Bytes(record.image);
        }
    }
    // The checksum is computed before its own 4 bytes are appended, so it covers the header and
    // the records alone.
    out.Unsigned(Crc32(bytes), 4);
    return bytes;
}

std::optional<CPageMap> DecodePageMap(std::span<const std::uint8_t> bytes,
                                      CPageMapProblem* pProblem)
{
    if (bytes.empty())
    {
        return Refuse(pProblem, PageMapFault::Empty, "it is empty");
    }
    // Compares only as many bytes as there are, so a file holding just "GLYP" counts as a map cut
    // short, and not as a foreign file.
    const std::size_t magicPresent = std::min(bytes.size(), kMagic.size());
    const bool bMagicMatches =
        std::equal(bytes.begin(), bytes.begin() + std::ptrdiff_t(magicPresent), kMagic.begin());
    if (!bMagicMatches)
    {
        return Refuse(pProblem, PageMapFault::Foreign, "it is not a module map");
    }
    // From here on there are at least 20 bytes, so the header reads below cannot run past the end.
    if (bytes.size() < kHeaderBytes + kChecksumBytes)
    {
        return Refuse(pProblem, PageMapFault::Damaged, "it is cut short");
    }
    // The reader ends before the checksum, so that no record can take those 4 bytes as its own and
    // AtEnd means that the records fill the rest exactly.
    CReader in(bytes.first(bytes.size() - kChecksumBytes));
    in.Bytes(kMagic.size());
    const auto version = std::uint16_t(in.Unsigned(2));
    // Tested before the checksum, so that a file of another version is reported as such even if
    // its layout or checksum differs.
    if (version < 1 || version > kPageMapVersion)
    {
        return Refuse(pProblem, PageMapFault::OtherVersion,
                      "it is a module map of version " + std::to_string(version) +
                          ", and this program reads versions 1 to " +
                          std::to_string(kPageMapVersion),
                      version);
    }
    CReader checksum(bytes.last(kChecksumBytes));
    if (Crc32(bytes.first(bytes.size() - kChecksumBytes)) != checksum.Unsigned(4))
    {
        return Refuse(pProblem, PageMapFault::Damaged, "its checksum does not match");
    }
    if (in.Unsigned(2) != std::uint64_t(CPageMap::kPageCount))
    {
        return Refuse(pProblem, PageMapFault::Damaged, "it is not for a module of 512 pages");
    }
    const std::uint64_t recordCount = in.Unsigned(4);
    if (recordCount > std::uint64_t(CPageMap::kPageCount))
    {
        return Refuse(pProblem, PageMapFault::Damaged, "it has more records than pages");
    }
    CPageMap map;
    // Starting at -1 lets page 0 come first. Each page must be greater than the one before, which
    // refuses duplicates as well as wrong order.
    std::int64_t previousPage = -1;
    for (std::uint64_t i = 0; i < recordCount; ++i)
    {
        const auto page = std::int32_t(in.Unsigned(2));
        const auto state = std::uint8_t(in.Unsigned(1));
        const auto flags = std::uint8_t(in.Unsigned(1));
        const auto timeMs = std::int64_t(in.Unsigned(8));
        const auto frame = std::uint32_t(in.Unsigned(4));
        const auto delayMs = std::uint32_t(in.Unsigned(4));
        const std::size_t nameBytes = std::size_t(in.Unsigned(2));
        const std::span<const std::uint8_t> name = in.Bytes(nameBytes);
        // Version 1 has no entry field; a length of 0 then makes Bytes give an empty span without
        // moving on.
        const std::size_t entryBytes = version >= 2 ? std::size_t(in.Unsigned(1)) : 0;
        const std::span<const std::uint8_t> entry = in.Bytes(entryBytes);
        const bool bWritten = state == std::uint8_t(PageState::Written);
        // An erased record carries only its page and time.
        const bool bPlainErased = state == std::uint8_t(PageState::Erased) && flags == 0 &&
                                  frame == 0 && delayMs == 0 && nameBytes == 0 && entryBytes == 0;
        // Fields read past the end are 0 and could look plausible, so Failed is asked first. A
        // frame or delay without its flag must be 0, since the value would otherwise be lost
        // unnoticed.
        const bool bConsistent =
            !in.Failed() && page > previousPage && page < CPageMap::kPageCount &&
            (bPlainErased || (bWritten && (flags & ~(kHasFrame | kHasDelay)) == 0 &&
                              nameBytes <= CPageMap::kMaxSourceNameBytes &&
                              entryBytes <= CPageMap::kMaxEntryNameBytes &&
                              ((flags & kHasFrame) != 0 || frame == 0) &&
                              ((flags & kHasDelay) != 0 || delayMs == 0)));
        if (!bConsistent)
        {
            return Refuse(pProblem, PageMapFault::Damaged,
                          "its record " + std::to_string(i) + " is not valid");
        }
        // Set only after the record has passed, as the next record is measured against it.
        previousPage = page;
        if (!bWritten)
        {
            map.MarkErased(page, timeMs);
            continue;
        }
        // Only a written record is followed by an image, so it is read after the state is known to
        // be valid, and needs a Failed check of its own.
        const std::span<const std::uint8_t> image = in.Bytes(kPageImageSize);
        if (in.Failed())
        {
            return Refuse(pProblem, PageMapFault::Damaged,
                          "its record " + std::to_string(i) + " is cut short");
        }
        OledPageImage pageImage{};
        std::copy(image.begin(), image.end(), pageImage.begin());
        CPageSource source{std::string(name.begin(), name.end()),
                           (flags & kHasFrame) != 0 ? std::optional(frame) : std::nullopt,
                           (flags & kHasDelay) != 0 ? std::optional(delayMs) : std::nullopt,
                           std::string(entry.begin(), entry.end())};
        map.MarkWritten(page, pageImage, std::move(source), timeMs);
    }
    // With a record count of 2 and bytes for 3 records, the loop stops after the second and the
    // rest is caught here.
    if (!in.AtEnd())
    {
        return Refuse(pProblem, PageMapFault::Damaged, "it has bytes after its last record");
    }
    return map;
}

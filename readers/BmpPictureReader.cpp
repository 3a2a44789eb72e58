// The picture reader of a build without Qt's readers: uncompressed 24-bit BMP
// files through the program's own codec, one frame each.

#include "bmp/BmpCodec.h"
#include "bmp/ByteSource.h"
#include "readers/PictureRefusal.h"
#include "util/ReadOnlyFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace
{
constexpr const char* kOnlyBmpText =
    "This build reads uncompressed 24-bit BMP files only (it was built without the picture "
    "readers).";
constexpr const char* kFileChangedText = "The file changed while it was read.";

// Stored rows read at a time: the picture's grey levels are all the memory
// a frame needs, beside this band.
constexpr std::uint64_t kBandBytes = std::uint64_t(1) << 20;
} // namespace

// The file (or the bytes) stays open from its headers to its frame, whose
// rows are read then, a band at a time, into grey levels. The file's stamp
// from before its first byte was read tells a rewrite in place, even to the
// same size; rows missing at the frame tell a cut.
struct CPictureReader::CImpl
{
    std::vector<std::uint8_t> bytes; // OpenBytes's, which source reads
    std::optional<CByteSource> source;
    CBmpLayout layout;
    CFileStamp stamp;
    bool bStamped = false;

    bool Take(CPictureProblem* pProblem)
    {
        const std::optional<CBmpLayout> parsed = ReadBmpHeaders(*source);
        if (!parsed)
        {
            return Refuse(pProblem, EPictureRefusal::NotInThisBuild, kOnlyBmpText);
        }
        if (parsed->width <= 0 || parsed->width > kMaxPictureSide ||
            parsed->height > kMaxPictureSide ||
            4 * std::int64_t(parsed->width) * parsed->height > kMaxDecodeBytes)
        {
            return Refuse(pProblem, parsed->width <= 0 ? EPictureRefusal::NotAPicture
                                                       : EPictureRefusal::TooLarge);
        }
        layout = *parsed;
        return true;
    }

    bool IsUnchanged() const
    {
        CFileStamp now;
        return !bStamped || (source->Stamp(&now) && now == stamp);
    }

    // The stored rows into the picture's grey levels, the bottom row first
    // unless stored from the top. False, with the reason, when a read fails
    // or rows are missing.
    bool ReadGrey(CGreyPicture* pPicture, CPictureProblem* pProblem) const
    {
        const auto width = std::size_t(layout.width);
        const auto height = std::size_t(layout.height);
        const auto stride = std::size_t(BmpStride(layout.width));
        const std::size_t bandRows = std::max<std::size_t>(1, kBandBytes / stride);
        std::vector<std::uint8_t> band(bandRows * stride);
        std::vector<std::uint8_t> rgb(3 * width);
        for (std::size_t first = 0; first < height; first += bandRows)
        {
            const std::size_t rows = std::min(bandRows, height - first);
            // The last row of the file may lack its padding.
            const std::size_t need = (rows - 1) * stride + 3 * width;
            std::string reason;
            const std::optional<std::size_t> got = source->ReadAt(
                layout.pixelOffset + first * stride, std::span(band).first(rows * stride), &reason);
            if (!got)
            {
                return Refuse(pProblem, EPictureRefusal::Unreadable, reason);
            }
            if (*got < need)
            {
                return Refuse(pProblem, EPictureRefusal::Unreadable, kFileChangedText);
            }
            for (std::size_t row = 0; row < rows; ++row)
            {
                const std::uint8_t* pFrom = band.data() + row * stride;
                for (std::size_t x = 0; x < width; ++x)
                {
                    rgb[3 * x] = pFrom[3 * x + 2];
                    rgb[3 * x + 1] = pFrom[3 * x + 1];
                    rgb[3 * x + 2] = pFrom[3 * x];
                }
                const std::size_t stored = first + row;
                const std::size_t y = layout.bTopDown ? stored : height - 1 - stored;
                GreyFromRgb(rgb.data(), width, pPicture->grey.data() + y * width);
            }
        }
        return true;
    }
};

// Nothing to keep: no Qt.
struct CPictureReaderEnvironment::CImpl
{
};

CPictureReaderEnvironment::CPictureReaderEnvironment() = default;
CPictureReaderEnvironment::~CPictureReaderEnvironment() = default;

CPictureReader::CPictureReader() : m_pImpl(std::make_unique<CImpl>()) {}
CPictureReader::~CPictureReader() = default;

bool CPictureReader::Open(const std::filesystem::path& path, CPictureProblem* pProblem)
{
    m_pImpl = std::make_unique<CImpl>();
    // Only to tell a file that cannot be read from one that is refused.
    if (!std::ifstream(path, std::ios::binary))
    {
        return Refuse(pProblem, EPictureRefusal::Unreadable, std::strerror(errno));
    }
    std::optional<CByteSource> source = CByteSource::OpenFile(path);
    if (!source)
    {
        return Refuse(pProblem, EPictureRefusal::NotInThisBuild, kOnlyBmpText);
    }
    m_pImpl->source.emplace(std::move(*source));
    // Before a byte of it is read.
    m_pImpl->bStamped = m_pImpl->source->Stamp(&m_pImpl->stamp);
    return m_pImpl->Take(pProblem);
}

bool CPictureReader::OpenBytes(std::vector<std::uint8_t> bytes, CPictureProblem* pProblem)
{
    m_pImpl = std::make_unique<CImpl>();
    m_pImpl->bytes = std::move(bytes);
    m_pImpl->source.emplace(m_pImpl->bytes);
    return m_pImpl->Take(pProblem);
}

std::int32_t CPictureReader::FrameCount() const
{
    return m_pImpl->layout.height > 0 ? 1 : 0;
}
std::int32_t CPictureReader::Width() const
{
    return m_pImpl->layout.width;
}
std::int32_t CPictureReader::Height() const
{
    return m_pImpl->layout.height;
}
std::string CPictureReader::FormatName() const
{
    return "bmp";
}

void CPictureReader::SetThumbnailSide(std::int32_t) {}
void CPictureReader::SetPlacementHint(const CPictureSettings&) {}

bool CPictureReader::ReadFrame(std::int32_t index, CPictureFrame* pFrame, CPictureProblem* pProblem)
{
    if (index != 0 || FrameCount() == 0)
    {
        return Refuse(pProblem, EPictureRefusal::NoSuchFrame, NoSuchFrameDetail(index, 1));
    }
    CPictureFrame frame;
    frame.picture = MakeGreyPicture(m_pImpl->layout.width, m_pImpl->layout.height, false);
    if (!m_pImpl->ReadGrey(&frame.picture, pProblem))
    {
        return false;
    }
    if (!m_pImpl->IsUnchanged())
    {
        return Refuse(pProblem, EPictureRefusal::Unreadable, kFileChangedText);
    }
    *pFrame = std::move(frame);
    return true;
}

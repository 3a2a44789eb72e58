// The picture reader of a build without Qt's readers: uncompressed 24-bit BMP
// files through the program's own codec, one frame each.

#include "bmp/BmpCodec.h"
#include "readers/PictureRefusal.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace
{
constexpr const char* kOnlyBmpText =
    "This build reads uncompressed 24-bit BMP files only (it was built without the picture "
    "readers).";
} // namespace

struct CPictureReader::CImpl
{
    CBmpPixels pixels;

    bool Take(const std::optional<CBmpPixels>& parsed, CPictureProblem* pProblem)
    {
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
        pixels = *parsed;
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
    return m_pImpl->Take(ReadBmpFile(path), pProblem);
}

bool CPictureReader::OpenBytes(std::vector<std::uint8_t> bytes, CPictureProblem* pProblem)
{
    m_pImpl = std::make_unique<CImpl>();
    return m_pImpl->Take(ParseBmpFile(bytes), pProblem);
}

std::int32_t CPictureReader::FrameCount() const
{
    return m_pImpl->pixels.height > 0 ? 1 : 0;
}
std::int32_t CPictureReader::Width() const
{
    return m_pImpl->pixels.width;
}
std::int32_t CPictureReader::Height() const
{
    return m_pImpl->pixels.height;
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
    const CBmpPixels& pixels = m_pImpl->pixels;
    const auto rgb = BmpRowsToRgb(pixels.width, pixels.data, pixels.height, pixels.bTopDown);
    if (!rgb)
    {
        return Refuse(pProblem, EPictureRefusal::NotAPicture);
    }
    pFrame->picture = MakeGreyPicture(pixels.width, pixels.height, false);
    GreyFromRgb(rgb->data(), pFrame->picture.PixelCount(), pFrame->picture.grey.data());
    pFrame->delayMs = 0;
    return true;
}

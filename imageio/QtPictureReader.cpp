// The picture readers on Qt's QImageReader (QtGui, no widgets).

#include "imageio/CQuietStandardError.h"
#include "imageio/PictureCompleteness.h"
#include "imageio/PictureDeclaredSize.h"
#include "imageio/PictureRefusal.h"
#include "imageio/PngColourKey.h"
#include "imageio/PngGreyDecode.h"
#include "imageio/QtGreyPicture.h"
#include "imageio/SvgText.h"
#include "picture/Placement.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace
{
// The formats the import takes, by the names Qt's readers give them.
constexpr std::string_view kImportFormats[] = {
    "png", "jpeg", "gif", "bmp",  "ico",  "cur", "pbm",  "pgm",
    "ppm", "xbm",  "xpm", "webp", "tiff", "svg", "svgz",
};

// Bytes read from a file that cannot be mapped (a pipe), at most.
constexpr qint64 kMaxUnmappedBytes = kMaxDecodeBytes;

bool IsVectorFormat(const QByteArray& format)
{
    return format == "svg" || format == "svgz";
}

// Qt's BMP reader shifts a bit field of fewer than 8 bits up without filling
// its low bits (white in 5 bits becomes 248, opaque in 4 bits 240) and gives
// a field of more than 8 bits as 0. Spreads each short field over the whole
// scale, as other readers do: value * 255 / (2^bits - 1), rounded.
bool HasWideField(const CBmpChannelBits& channels)
{
    return channels.red > 8 || channels.green > 8 || channels.blue > 8 || channels.alpha > 8;
}

QImage WithFullScaleFields(QImage image, const CBmpChannelBits& channels)
{
    const std::int32_t bits[4] = {channels.alpha, channels.red, channels.green, channels.blue};
    if (std::ranges::none_of(bits, [](std::int32_t n) { return n > 0 && n < 8; }))
    {
        return image;
    }
    std::uint8_t scale[4][256];
    for (std::size_t channel = 0; channel < 4; ++channel)
    {
        const std::int32_t n = bits[channel];
        for (std::int32_t value = 0; value < 256; ++value)
        {
            const std::int32_t top = (1 << n) - 1;
            scale[channel][value] = n > 0 && n < 8
                                        ? std::uint8_t(((value >> (8 - n)) * 255 + top / 2) / top)
                                        : std::uint8_t(value);
        }
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
    {
        auto* pRow = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb pixel = pRow[x];
            pRow[x] = qRgba(scale[1][qRed(pixel)], scale[2][qGreen(pixel)], scale[3][qBlue(pixel)],
                            image.hasAlphaChannel() ? scale[0][qAlpha(pixel)] : 255);
        }
    }
    return image;
}

// A JPEG picture decoded at a reduced scale: the size to ask Qt's reader for,
// and the size of the full decode (turned as the reader turns it).
struct CReducedJpeg
{
    QSize size;
    QSize full;
};

// When the placement shrinks the picture at least twofold: the size at which
// libjpeg decodes it at M/8 of its size and Qt scales it no further, M the
// smallest that keeps it as large as its placement, and the one Qt's reader
// takes for that size (the largest M/8 not below the smaller of the two
// ratios asked for).
std::optional<CReducedJpeg> ReducedJpeg(QImageReader& reader, const CPictureSettings& settings,
                                        std::int32_t width, std::int32_t height)
{
    if (settings.fit == EFit::None || settings.filter != EFilter::Smooth || width <= 0 ||
        height <= 0)
    {
        return std::nullopt;
    }
    const bool bTurned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    const QSize full = bTurned ? QSize(height, width) : QSize(width, height);
    const bool bTurnedByUser =
        settings.rotation == ERotation::Clockwise90 || settings.rotation == ERotation::Clockwise270;
    const QSize placed = bTurnedByUser ? full.transposed() : full;
    const CPlacement placement = PlacementOf(placed.width(), placed.height(), settings.fit, 0, 0);
    const double shrink = std::min(double(placed.width()) / placement.width,
                                   double(placed.height()) / placement.height);
    if (shrink < 2.0)
    {
        return std::nullopt;
    }
    for (auto m = std::int32_t(std::ceil(8.0 / shrink)); m < 8; ++m)
    {
        const QSize size((width * m + 7) / 8, (height * m + 7) / 8);
        const double ratio = std::min(double(width) / size.width(), double(height) / size.height());
        if (std::clamp(std::int32_t(std::ceil(8.0 / ratio)), 1, 8) == m)
        {
            return CReducedJpeg{size, full};
        }
    }
    return std::nullopt;
}

CPictureReaderEnvironment::CImpl* g_pEnvironment = nullptr;
} // namespace

struct CPictureReaderEnvironment::CImpl
{
    QtMessageHandler previousHandler = nullptr;
    int argc = 3;
    char name[9] = "glyphora";
    char platformOption[10] = "-platform";
    char platform[10] = "offscreen";
    char* argv[4] = {name, platformOption, platform, nullptr};
    std::unique_ptr<QGuiApplication> pApplication;
    std::thread::id thread = std::this_thread::get_id(); // the one that may start it

    // Qt's warnings about damaged files and missing desktop settings; what
    // is fatal still ends the program as Qt says.
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if ((type == QtCriticalMsg || type == QtFatalMsg) && g_pEnvironment != nullptr &&
            g_pEnvironment->previousHandler != nullptr)
        {
            g_pEnvironment->previousHandler(type, context, text);
        }
    }
};

CPictureReaderEnvironment::CPictureReaderEnvironment() : m_pImpl(std::make_unique<CImpl>())
{
    g_pEnvironment = m_pImpl.get();
    m_pImpl->previousHandler = qInstallMessageHandler(&CImpl::Handler);
}

CPictureReaderEnvironment::~CPictureReaderEnvironment()
{
    m_pImpl->pApplication.reset();
    qInstallMessageHandler(m_pImpl->previousHandler);
    g_pEnvironment = nullptr;
}

namespace
{
// SVG text needs the fonts of a GUI application: the window's, or one on the
// offscreen platform started by the environment, on its own thread only
// (readers on other threads refuse the picture until it runs).
bool HasGuiApplication()
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        return true;
    }
    if (QCoreApplication::instance() != nullptr || g_pEnvironment == nullptr ||
        g_pEnvironment->thread != std::this_thread::get_id())
    {
        return false;
    }
    g_pEnvironment->pApplication =
        std::make_unique<QGuiApplication>(g_pEnvironment->argc, g_pEnvironment->argv);
    return true;
}
} // namespace

struct CPictureReader::CImpl
{
    QFile file;
    QByteArray bytes;   // the file's bytes: over its mapping, or a copy
    QByteArray svgText; // an SVG picture's text, checked, which the reader gets instead
    std::vector<std::uint8_t> given;
    QBuffer buffer;
    QIODevice* pDevice = &buffer; // where the decoders read: the bytes, or the file
    uchar* pMapped = nullptr;
    std::unique_ptr<QImageReader> pReader;
    QByteArray format;
    std::int32_t frameCount = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool bAnimation = false;
    std::int32_t nextFrame = 0; // the frame the reader gives next
    std::int32_t thumbnailSide = 0;
    std::optional<CPictureSettings> placementHint;
    std::optional<CBmpChannelBits> bmpChannels; // a BMP file of bit fields
    std::optional<CPngColourKey> pngColourKey; // a 16-bit PNG's key, for Qt's reader
    QByteArray keylessPng; // that PNG without its key's chunk: what Qt's reader reads

    void Restart()
    {
        pReader.reset();
        pDevice->seek(0);
        pReader = std::make_unique<QImageReader>(pDevice, format);
        pReader->setAutoTransform(true);
        nextFrame = 0;
    }

    bool ReadBytes(const std::filesystem::path& path, CPictureProblem* pProblem)
    {
        file.setFileName(QFile::decodeName(path.string().c_str()));
        if (!file.open(QIODevice::ReadOnly))
        {
            return Refuse(pProblem, EPictureRefusal::Unreadable, file.errorString().toStdString());
        }
        const qint64 size = file.size();
        pMapped = size > 0 ? file.map(0, size) : nullptr;
        if (pMapped != nullptr)
        {
            bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(pMapped), size);
            return true;
        }
        bytes = file.read(kMaxUnmappedBytes + 1);
        if (file.error() != QFileDevice::NoError)
        {
            return Refuse(pProblem, EPictureRefusal::Unreadable, file.errorString().toStdString());
        }
        if (bytes.size() > kMaxUnmappedBytes)
        {
            return Refuse(pProblem, EPictureRefusal::TooLarge);
        }
        return true;
    }

    // An SVG picture goes to the reader as its plain text (Qt's own
    // inflating of SVGZ has no bound), and only when it refers to nothing
    // outside itself.
    bool TakeSvgText(CPictureProblem* pProblem)
    {
        if (!SvgPlainText(bytes, &svgText, pProblem))
        {
            return false;
        }
        if (const std::optional<QString> reference = SvgOutsideReference(svgText))
        {
            return Refuse(pProblem, EPictureRefusal::NotInThisBuild,
                          "It refers to " + reference->toStdString() +
                              " outside itself, which the import does not read.");
        }
        buffer.close();
        buffer.setBuffer(&svgText);
        format = "svg";
        return buffer.open(QIODevice::ReadOnly) ||
               Refuse(pProblem, EPictureRefusal::Unreadable, "cannot read the bytes");
    }

    bool TakePngColourKey(CPictureProblem* pProblem)
    {
        QByteArray withoutKey;
        pngColourKey = SixteenBitPngColourKey(bytes, &withoutKey);
        if (!pngColourKey)
        {
            return true;
        }
        buffer.close();
        keylessPng = std::move(withoutKey);
        buffer.setBuffer(&keylessPng);
        return buffer.open(QIODevice::ReadOnly) ||
               Refuse(pProblem, EPictureRefusal::Unreadable, "cannot read the bytes");
    }

    bool Start(CPictureProblem* pProblem)
    {
        static std::once_flag limitSet;
        std::call_once(limitSet,
                       [] { QImageReader::setAllocationLimit(int(kMaxDecodeBytes >> 20)); });
        buffer.setBuffer(&bytes);
        if (!buffer.open(QIODevice::ReadOnly))
        {
            return Refuse(pProblem, EPictureRefusal::Unreadable, "cannot read the bytes");
        }
        // constData: the non-const data() would copy a mapped file's bytes.
        const std::span<const std::uint8_t> all(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        // Several of Qt's readers take no header beyond their own limits, or
        // fail to allocate it, instead of telling its size.
        const std::optional<CDeclaredSize> declared = DeclaredPictureSize(all);
        if (declared && declared->width > 0 && declared->height > 0 &&
            !IsWithinPictureLimits(declared->width, declared->height))
        {
            return Refuse(pProblem, EPictureRefusal::TooLarge);
        }
        {
            QImageReader probe(&buffer);
            format = probe.canRead() ? probe.format() : QByteArray();
        }
        if (std::ranges::find(kImportFormats, std::string_view(format.constData())) ==
            std::end(kImportFormats))
        {
            return Refuse(pProblem, EPictureRefusal::NotAPicture);
        }
        if ((format == "gif" && !IsWholeGif(all)) || (format == "jpeg" && !IsWholeJpeg(all)) ||
            (format == "png" && !IsWholePng(all)) || (format == "bmp" && !IsWholeBmp(all)))
        {
            return Refuse(pProblem, EPictureRefusal::NotAPicture);
        }
        if (format == "png" && !TakePngColourKey(pProblem))
        {
            return false;
        }
        if (format == "bmp")
        {
            bmpChannels = BmpChannelBits(all);
            if (bmpChannels && HasWideField(*bmpChannels))
            {
                return Refuse(pProblem, EPictureRefusal::NotInThisBuild,
                              "Its colour fields have more than 8 bits.");
            }
        }
        if (IsVectorFormat(format) && !HasGuiApplication())
        {
            return Refuse(pProblem, EPictureRefusal::NotInThisBuild,
                          "SVG pictures need the program's picture environment.");
        }
        if (IsVectorFormat(format) && !TakeSvgText(pProblem))
        {
            return false;
        }
        // Each question on a fresh reader: some handlers (TIFF) answer the
        // next one from wherever the last left the buffer.
        Restart();
        const QSize size = pReader->size();
        if (size.isValid() && !IsWithinPictureLimits(size.width(), size.height()))
        {
            return Refuse(pProblem, EPictureRefusal::TooLarge);
        }
        width = size.isValid() ? size.width() : 0;
        height = size.isValid() ? size.height() : 0;
        Restart();
        bAnimation = pReader->supportsAnimation();
        frameCount = std::max(1, pReader->imageCount());
        ReadFromTheFile();
        Restart();
        return true;
    }

    // A mapped file's pages count in the program's memory while they are
    // mapped: once the checks are done, Qt's decoders read the file itself
    // (PNG rows are taken from the bytes by libpng, in one pass).
    void ReadFromTheFile()
    {
        if (pMapped == nullptr || format == "png" || IsVectorFormat(format))
        {
            return;
        }
        buffer.close();
        bytes.clear();
        file.unmap(pMapped);
        pMapped = nullptr;
        pDevice = &file;
    }

    // The next image from the reader: the next frame of an animation, or
    // image index of a file of several (ICO, TIFF). A JPEG picture at a
    // reduced scale when the placement hint allows it (*pReduced then).
    QImage ReadImage(std::int32_t index, std::int32_t& delayMs,
                     std::optional<CReducedJpeg>* pReduced)
    {
        pReduced->reset();
        if (!bAnimation)
        {
            Restart();
            if (format == "jpeg" && placementHint)
            {
                *pReduced = ReducedJpeg(*pReader, *placementHint, width, height);
                Restart();
                if (*pReduced)
                {
                    pReader->setScaledSize((*pReduced)->size);
                }
            }
            if (index > 0 && !pReader->jumpToImage(index))
            {
                return {};
            }
            QImage image = pReader->read();
            delayMs = 0;
            return image;
        }
        if (index < nextFrame)
        {
            Restart();
        }
        QImage image;
        while (nextFrame <= index)
        {
            image = pReader->read();
            if (image.isNull())
            {
                Restart();
                return {};
            }
            ++nextFrame;
        }
        delayMs = std::max(0, pReader->nextImageDelay());
        return image;
    }
};

CPictureReader::CPictureReader() : m_pImpl(std::make_unique<CImpl>()) {}

namespace
{
// A reader's state for the next file: nothing but the choices made.
std::unique_ptr<CPictureReader::CImpl> FreshImpl(const CPictureReader::CImpl& old)
{
    auto pImpl = std::make_unique<CPictureReader::CImpl>();
    pImpl->thumbnailSide = old.thumbnailSide;
    pImpl->placementHint = old.placementHint;
    return pImpl;
}
} // namespace
CPictureReader::~CPictureReader() = default;

bool CPictureReader::Open(const std::filesystem::path& path, CPictureProblem* pProblem)
{
    const CQuietStandardError quiet(g_pEnvironment != nullptr);
    m_pImpl = FreshImpl(*m_pImpl);
    return m_pImpl->ReadBytes(path, pProblem) && m_pImpl->Start(pProblem);
}

bool CPictureReader::OpenBytes(std::vector<std::uint8_t> bytes, CPictureProblem* pProblem)
{
    const CQuietStandardError quiet(g_pEnvironment != nullptr);
    m_pImpl = FreshImpl(*m_pImpl);
    m_pImpl->given = std::move(bytes);
    m_pImpl->bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(m_pImpl->given.data()),
                                             qsizetype(m_pImpl->given.size()));
    return m_pImpl->Start(pProblem);
}

std::int32_t CPictureReader::FrameCount() const
{
    return m_pImpl->frameCount;
}
std::int32_t CPictureReader::Width() const
{
    return m_pImpl->width;
}
std::int32_t CPictureReader::Height() const
{
    return m_pImpl->height;
}
std::string CPictureReader::FormatName() const
{
    return m_pImpl->format.toStdString();
}

bool CPictureReader::ReadFrame(std::int32_t index, CPictureFrame* pFrame, CPictureProblem* pProblem)
{
    if (index < 0 || index >= m_pImpl->frameCount)
    {
        return Refuse(pProblem, EPictureRefusal::NoSuchFrame,
                      NoSuchFrameDetail(index, m_pImpl->frameCount));
    }
    if (m_pImpl->format == "png" && m_pImpl->thumbnailSide <= 0)
    {
        // Straight into grey, row by row: no picture of 32 bits a pixel.
        const std::span<const std::uint8_t> file(
            reinterpret_cast<const std::uint8_t*>(m_pImpl->bytes.constData()),
            std::size_t(m_pImpl->bytes.size()));
        const EPngGreyDecode decoded =
            DecodePngGrey(file, m_pImpl->width, m_pImpl->height, &pFrame->picture);
        if (decoded == EPngGreyDecode::Damaged)
        {
            return Refuse(pProblem, EPictureRefusal::NotAPicture);
        }
        if (decoded == EPngGreyDecode::Done)
        {
            pFrame->delayMs = 0;
            pFrame->thumbnail = {};
            return true;
        }
    }
    std::int32_t delayMs = 0;
    std::optional<CReducedJpeg> reduced;
    QImage image;
    {
        const CQuietStandardError quiet(g_pEnvironment != nullptr);
        image = m_pImpl->ReadImage(index, delayMs, &reduced);
    }
    if (image.isNull())
    {
        return Refuse(pProblem, EPictureRefusal::NotAPicture);
    }
    if (m_pImpl->bmpChannels)
    {
        image = WithFullScaleFields(std::move(image), *m_pImpl->bmpChannels);
    }
    if (m_pImpl->pngColourKey)
    {
        image = WithPngColourKey(image, *m_pImpl->pngColourKey);
    }
    if (!GreyPictureFromImage(image, &pFrame->picture, pProblem))
    {
        return false;
    }
    if (reduced)
    {
        pFrame->picture.fullWidth = reduced->full.width();
        pFrame->picture.fullHeight = reduced->full.height();
    }
    pFrame->delayMs = delayMs;
    pFrame->thumbnail = ThumbnailOf(image, m_pImpl->thumbnailSide);
    return true;
}

void CPictureReader::SetThumbnailSide(std::int32_t side)
{
    m_pImpl->thumbnailSide = side;
}

void CPictureReader::SetPlacementHint(const CPictureSettings& settings)
{
    m_pImpl->placementHint = settings;
}

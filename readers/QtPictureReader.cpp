// The picture readers on Qt's QImageReader (QtGui, no widgets).

#include "readers/CCutMappingGuard.h"
#include "readers/CQuietStandardError.h"
#include "readers/CTiffPageDevice.h"
#include "readers/GifFramePictures.h"
#include "readers/PictureCompleteness.h"
#include "readers/PictureDeclaredSize.h"
#include "readers/PictureRefusal.h"
#include "readers/PlacementNeeds.h"
#include "readers/PngColourKey.h"
#include "readers/PngGreyDecode.h"
#include "readers/ProgramFolder.h"
#include "readers/QtGreyPicture.h"
#include "readers/SvgText.h"
#include "readers/TiffPages.h"
#include "readers/XbmText.h"
#include "util/ReadOnlyFile.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace
{
// A file cut or changed between its checks and its decoding.
constexpr const char* kFileChangedText = "The file changed while it was read.";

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

// A picture that Qt's SVG reader would take, in a build without it (Windows,
// when Qt's SVG module could not be built): the XML of an svg element, or
// gzip-compressed bytes.
bool IsSvgWithoutReader(const QByteArray& bytes)
{
    static const bool bHasReader = QImageReader::supportedImageFormats().contains("svg");
    return !bHasReader && (bytes.startsWith("\x1f\x8b") || bytes.left(4096).contains("<svg"));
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
    if (const QString folder = ProgramPluginFolder(); !folder.isEmpty())
    {
        QCoreApplication::addLibraryPath(folder);
    }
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
    CCutMappingGuard mappingGuard; // ends before the file's mapping
    QByteArray bytes;              // the file's bytes: over its mapping, or a copy
    QByteArray svgText;            // an SVG picture's text, checked, which the reader gets instead
    std::vector<std::uint8_t> given;
    QBuffer buffer;
    QIODevice* pDevice = &buffer; // where the decoders read: the bytes, or the file
    uchar* pMapped = nullptr;
    CFileStamp stamp; // a regular file's, before it was read
    bool bStamped = false;
    std::unique_ptr<CTiffPageDevice> pTiffPage; // a TIFF file read from one page's directory
    std::unique_ptr<QImageReader> pReader;      // ends before the device it reads
    QByteArray format;
    std::int32_t frameCount = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool bAnimation = false;
    std::int32_t nextFrame = 0; // the frame the reader gives next
    std::int32_t thumbnailSide = 0;
    std::optional<CPictureSettings> placementHint;
    std::optional<CBmpChannelBits> bmpChannels; // a BMP file of bit fields
    std::vector<CGifImageRect> gifRects;        // a GIF file's images, in order
    CGifFramePictures gifPictures;              // a GIF file's frames, kept from one to the next
    std::int32_t tiffPageCount = 0;             // a TIFF file's pages, counted by the reader when 0
    std::vector<std::uint32_t> tiffOffsets;     // where their directories lie, when walked
    std::int64_t svgImageBytes = 0;             // what an SVG picture's inline images need decoded
    std::optional<CPngColourKey> pngColourKey;  // a 16-bit PNG's key, for Qt's reader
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
        // A device (/dev/zero, a terminal) or a folder is no file to read a
        // picture from; a pipe is.
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (!error && !std::filesystem::is_regular_file(status) &&
            !std::filesystem::is_fifo(status))
        {
            return Refuse(pProblem, EPictureRefusal::Unreadable,
                          std::filesystem::is_directory(status) ? "It is a folder, not a file."
                                                                : "It is a device, not a file.");
        }
        // Opened by its bytes, whatever their encoding: Qt's decoding of
        // names loses those that are no UTF-8. The file owns the descriptor.
        const int fd = OpenReadOnly(path);
        if (fd < 0)
        {
            return Refuse(pProblem, EPictureRefusal::Unreadable, std::strerror(errno));
        }
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        {
            return Refuse(pProblem, EPictureRefusal::Unreadable, file.errorString().toStdString());
        }
        // A file's stamp before a byte of it is read: a rewrite in place,
        // even to the same size, is told afterwards by another.
        bStamped = std::filesystem::is_regular_file(status) && StampFile(fd, &stamp);
        const qint64 size = file.size();
        pMapped = size > 0 ? file.map(0, size) : nullptr;
        if (pMapped != nullptr && !mappingGuard.Watch(pMapped, std::size_t(size)))
        {
            file.unmap(pMapped);
            pMapped = nullptr;
        }
        if (pMapped != nullptr)
        {
            bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(pMapped), size);
            return true;
        }
        // A pipe gives what it holds at a time: read on to its end.
        WaitForPipeReads(fd);
        bytes.clear();
        while (bytes.size() <= kMaxUnmappedBytes)
        {
            const QByteArray piece = file.read(kMaxUnmappedBytes + 1 - bytes.size());
            if (piece.isEmpty())
            {
                break;
            }
            bytes += piece;
        }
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

    // False, with the reason, when the file was cut or written while it was
    // read: the mapping's guard saw it cut, or the file's stamp is another
    // than before its first byte was read (decoders such as libjpeg fill a
    // cut picture's rest and say nothing; a rewrite of the same size they
    // cannot see at all).
    bool IsWhole(CPictureProblem* pProblem) const
    {
        CFileStamp now;
        const bool bChanged = bStamped && (!StampFile(file.handle(), &now) || now != stamp);
        return (!mappingGuard.WasCut() && !bChanged) ||
               Refuse(pProblem, EPictureRefusal::Unreadable, kFileChangedText);
    }

    // An SVG picture goes to the reader as its plain text (Qt's own
    // inflating of SVGZ has no bound), and only when it refers to nothing
    // outside itself.
    bool TakeSvgText(CPictureProblem* pProblem)
    {
        if (!SvgPlainText(bytes, &svgText, pProblem) ||
            !CheckSvgText(svgText, &svgImageBytes, pProblem))
        {
            return false;
        }
        buffer.close();
        buffer.setBuffer(&svgText);
        format = "svg";
        return buffer.open(QIODevice::ReadOnly) ||
               Refuse(pProblem, EPictureRefusal::Unreadable, "cannot read the bytes");
    }

    // A TIFF file's pages, counted from its directories: one that is
    // damaged is refused (the reader would count the pages before it only).
    bool TakeTiffPages(std::span<const std::uint8_t> all, CPictureProblem* pProblem)
    {
        const std::optional<CTiffPages> pages = TiffPages(all);
        if (pages && pages->bDamaged)
        {
            return Refuse(pProblem, EPictureRefusal::NotAPicture,
                          "Its page " + std::to_string(pages->count) + " is damaged.");
        }
        tiffPageCount = pages ? pages->count : 0;
        if (pages)
        {
            tiffOffsets = pages->offsets;
            pTiffPage = std::make_unique<CTiffPageDevice>(all);
        }
        return true;
    }

    // A TIFF file's page from its own directory (readers/CTiffPageDevice.h).
    QImage ReadTiffPage(std::int32_t index)
    {
        pReader.reset();
        if (!pTiffPage->OpenAt(tiffOffsets[std::size_t(index)]))
        {
            return {};
        }
        pReader = std::make_unique<QImageReader>(pTiffPage.get(), format);
        pReader->setAutoTransform(true);
        nextFrame = -1;
        return pReader->read();
    }

    // An XBM picture goes to the reader with its values one to a line, and
    // only when it holds the values its size needs: none missing (cut off),
    // none over (Qt's reader would take the first and say nothing).
    bool TakeXbmText(const std::optional<CDeclaredSize>& declared, CPictureProblem* pProblem)
    {
        QByteArray text;
        const std::optional<CXbmValues> values =
            declared ? XbmTextForReader(bytes, declared->width, declared->height, &text)
                     : std::nullopt;
        if (!values || values->held < values->needed)
        {
            return Refuse(pProblem, EPictureRefusal::NotAPicture);
        }
        if (values->held > values->needed)
        {
            return Refuse(pProblem, EPictureRefusal::NotAPicture,
                          "Its data holds " + std::to_string(values->held) +
                              " values where its size, " + std::to_string(declared->width) + " x " +
                              std::to_string(declared->height) + ", needs " +
                              std::to_string(values->needed) + ".");
        }
        return ReplaceBytes(std::move(text), pProblem);
    }

    // The reader gets these bytes instead of the file's.
    bool ReplaceBytes(QByteArray replacement, CPictureProblem* pProblem)
    {
        buffer.close();
        bytes = std::move(replacement);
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
        if (format.isEmpty() && IsSvgWithoutReader(bytes))
        {
            return Refuse(pProblem, EPictureRefusal::NotInThisBuild,
                          "This build reads no SVG pictures (it lacks Qt's SVG reader).");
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
        if (format == "gif")
        {
            gifRects = GifImageRects(all);
        }
        if (format == "tiff" && !TakeTiffPages(all, pProblem))
        {
            return false;
        }
        if (format == "xbm" && !TakeXbmText(declared, pProblem))
        {
            return false;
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
        if (size.isValid() &&
            (!IsWithinPictureLimits(size.width(), size.height()) ||
             4 * std::int64_t(size.width()) * size.height() + svgImageBytes > kMaxDecodeBytes))
        {
            return Refuse(pProblem, EPictureRefusal::TooLarge);
        }
        width = size.isValid() ? size.width() : 0;
        height = size.isValid() ? size.height() : 0;
        Restart();
        bAnimation = pReader->supportsAnimation();
        frameCount = tiffPageCount > 0 ? tiffPageCount : std::max(1, pReader->imageCount());
        ReadFromTheFile();
        Restart();
        return true;
    }

    // A mapped file's pages count in the program's memory while they are
    // mapped: once the checks are done, the decoders read the file itself
    // (Qt's reader of a PNG whose colour key was taken out reads that copy).
    void ReadFromTheFile()
    {
        // An XBM picture's bytes were rewritten; Qt's TIFF reader seeks to and
        // fro in small reads, which from the file take five times as long.
        if (pMapped == nullptr || mappingGuard.WasCut() || format == "xbm" || format == "tiff" ||
            IsVectorFormat(format))
        {
            return; // read from the bytes
        }
        if (!pngColourKey)
        {
            buffer.close();
            pDevice = &file;
        }
        bytes.clear();
        mappingGuard.Stop();
        file.unmap(pMapped);
        pMapped = nullptr;
    }

    // A PNG file straight into grey, reading the file as it is (its colour
    // key too): the file from its start, or the bytes read. A plain file
    // through the faster decoder, any other through libpng.
    EPngGreyDecode DecodePng(CGreyPicture* pPicture)
    {
        const bool bFromFile = bytes.isEmpty();
        if (bFromFile && !file.isOpen() && !file.open(QIODevice::ReadOnly))
        {
            return EPngGreyDecode::Damaged;
        }
        const auto fromFile = [this](std::uint8_t* pOut, std::size_t count)
        {
            const qint64 got = file.read(reinterpret_cast<char*>(pOut), qint64(count));
            return std::size_t(std::max<qint64>(0, got));
        };
        const std::span<const std::uint8_t> inMemory(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        EPngGreyDecode decoded = EPngGreyDecode::NotHandled;
        for (const auto decode : {&DecodePlainPngGrey, &DecodePngGrey})
        {
            if (bFromFile && !file.seek(0))
            {
                return EPngGreyDecode::Damaged;
            }
            decoded = decode(bFromFile ? PngRead(fromFile) : PngReadOfBytes(inMemory), width,
                             height, pPicture);
            if (decoded != EPngGreyDecode::NotHandled)
            {
                break;
            }
        }
        return decoded;
    }

    // The grey picture of a decoded frame; a GIF animation's frames, read
    // in order, each from the picture of the frame before (readers/
    // GifFramePictures.h), at a reduced size when the placement hint
    // shrinks the screen more than fourfold (*pReduced then).
    bool TakeGreyPicture(std::int32_t index, const QImage& image, CGreyPicture* pPicture,
                         std::optional<CReducedSize>* pReduced, CPictureProblem* pProblem)
    {
        if (format != "gif")
        {
            return GreyPictureFromImage(image, pPicture, pProblem);
        }
        // Placed at its own size, only the window the page shows is kept;
        // placed by the nearest pixel, only the pixels it picks.
        std::optional<QRect> window;
        if (placementHint)
        {
            *pReduced = ReducedDrawing(*placementHint, image.width(), image.height());
            window = ShownWindow(*placementHint, image.width(), image.height());
            if (const std::optional<CPickedPixels> picked =
                    NearestPixels(*placementHint, image.width(), image.height()))
            {
                *pPicture = PickedGreyPicture(image, picked->columns, picked->rows);
                *pReduced = CReducedSize{QSize(pPicture->width, pPicture->height), image.size()};
                return true;
            }
        }
        const QImage shown = window ? image.copy(*window) : image;
        const QPoint origin = window ? window->topLeft() : QPoint();
        // Two rectangles, not the one around them: they may lie far apart.
        std::optional<std::vector<QRect>> changed;
        if (index > 0 && std::size_t(index) < gifRects.size())
        {
            const auto rectOf = [this, origin](std::size_t k)
            {
                const CGifImageRect& r = gifRects[k];
                return QRect(int(r.left), int(r.top), int(r.width), int(r.height))
                    .translated(-origin);
            };
            changed = {rectOf(std::size_t(index)), rectOf(std::size_t(index) - 1)};
        }
        const std::optional<QSize> reduced =
            *pReduced ? std::optional<QSize>((*pReduced)->size) : std::nullopt;
        return gifPictures.Take(index, shown, changed, reduced, frameCount > 1, pPicture, pProblem);
    }

    // The next image from the reader: the next frame of an animation, or
    // image index of a file of several (ICO, TIFF). A JPEG picture at a
    // reduced scale when the placement hint allows it (*pReduced then).
    QImage ReadImage(std::int32_t index, std::int32_t& delayMs,
                     std::optional<CReducedSize>* pReduced)
    {
        pReduced->reset();
        if (!bAnimation && pTiffPage)
        {
            delayMs = 0;
            return ReadTiffPage(index);
        }
        if (!bAnimation)
        {
            // The pages of a TIFF file whose directories were not walked
            // (BigTIFF), read in order, go on from the last one: a jump
            // walks the directories from the first again.
            const bool bSequential = format == "tiff";
            if (!bSequential || index != nextFrame || index == 0)
            {
                Restart();
                if (format == "jpeg" && placementHint)
                {
                    *pReduced = ReducedJpeg(*pReader, *placementHint, width, height);
                    Restart();
                }
                if (IsVectorFormat(format) && placementHint)
                {
                    *pReduced = ReducedDrawing(*placementHint, width, height, true);
                }
                // Placed at its own size, only what the page may show is
                // decoded or drawn (a progressive JPEG picture's
                // coefficients are still held whole by libjpeg, its pixels
                // no more).
                const bool bWindowed = format == "jpeg" || IsVectorFormat(format);
                if (const std::optional<QRect> window =
                        bWindowed && placementHint ? ShownWindow(*placementHint, width, height)
                                                   : std::nullopt)
                {
                    pReader->setClipRect(*window);
                }
                if (*pReduced)
                {
                    pReader->setScaledSize((*pReduced)->size);
                }
                if (index > 0 && !pReader->jumpToImage(index))
                {
                    return {};
                }
            }
            QImage image = pReader->read();
            nextFrame = bSequential && pReader->jumpToNextImage() ? index + 1 : -1;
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
            // Qt's reader composites each frame onto the screen it keeps and
            // copies that whole screen first while a frame read before still
            // shares it: let go of it.
            image = QImage();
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
    return m_pImpl->ReadBytes(path, pProblem) && m_pImpl->Start(pProblem) &&
           m_pImpl->IsWhole(pProblem);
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
        const EPngGreyDecode decoded = m_pImpl->DecodePng(&pFrame->picture);
        if (!m_pImpl->IsWhole(pProblem))
        {
            return false;
        }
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
    std::optional<CReducedSize> reduced;
    QImage image;
    {
        const CQuietStandardError quiet(g_pEnvironment != nullptr);
        image = m_pImpl->ReadImage(index, delayMs, &reduced);
    }
    if (!m_pImpl->IsWhole(pProblem))
    {
        return false;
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
    if (!m_pImpl->TakeGreyPicture(index, image, &pFrame->picture, &reduced, pProblem))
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

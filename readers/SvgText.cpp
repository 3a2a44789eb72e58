#include "readers/SvgText.h"

#include "readers/PictureRefusal.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <zlib.h>

namespace
{
bool IsGzip(const QByteArray& bytes)
{
    return bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0x1F && std::uint8_t(bytes[1]) == 0x8B;
}

bool Inflate(const QByteArray& bytes, QByteArray* pText, CPictureProblem* pProblem)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
    {
        return Refuse(pProblem, EPictureRefusal::NotAPicture);
    }
    constexpr qsizetype kStep = qsizetype(1) << 16;
    QByteArray text;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    int status = Z_OK;
    while (status == Z_OK)
    {
        if (text.size() >= kMaxDecodeBytes)
        {
            inflateEnd(&stream);
            return Refuse(pProblem, EPictureRefusal::TooLarge);
        }
        const qsizetype used = text.size();
        text.resize(std::min<qsizetype>(used + kStep, kMaxDecodeBytes));
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + used);
        stream.avail_out = uInt(text.size() - used);
        status = inflate(&stream, Z_NO_FLUSH);
        text.resize(text.size() - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
    {
        return Refuse(pProblem, EPictureRefusal::NotAPicture);
    }
    *pText = std::move(text);
    return true;
}
} // namespace

bool SvgPlainText(const QByteArray& bytes, QByteArray* pText, CPictureProblem* pProblem)
{
    if (!IsGzip(bytes))
    {
        *pText = bytes;
        return true;
    }
    return Inflate(bytes, pText, pProblem);
}

namespace
{
// How deep SVG pictures inside SVG pictures (data: images) are checked;
// deeper ones are refused.
constexpr int kMaxSvgDepth = 4;

bool RefusedReference(const QString& target, CPictureProblem* pProblem)
{
    return Refuse(pProblem, EPictureRefusal::NotInThisBuild,
                  "It refers to " + target.toStdString() +
                      " outside itself, which the import does not read.");
}

// The part of a name after its prefix ("xlink:href" -> "href"): the
// renderer reads the document without namespaces.
QStringView LocalName(QStringView name)
{
    const qsizetype colon = name.lastIndexOf(u':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

bool CheckSvg(const QByteArray& text, int depth, std::int64_t* pDecodeBytes,
              CPictureProblem* pProblem);

// An image's inline data as the renderer takes it (what follows the last
// "base64,", decoded), which it gives to the picture readers: its pixels
// count against the budget, and an SVG picture in it is checked as the file
// is.
bool CheckInlineImage(const QString& href, int depth, std::int64_t* pDecodeBytes,
                      CPictureProblem* pProblem)
{
    const qsizetype at = href.lastIndexOf(u"base64,");
    if (at < 0)
    {
        return true; // the renderer draws nothing for it
    }
    QByteArray data = QByteArray::fromBase64(href.sliced(at + 7).toLatin1());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader probe(&buffer);
    const QByteArray format = probe.canRead() ? probe.format() : QByteArray();
    if (format.isEmpty())
    {
        return true; // no picture: the renderer draws nothing for it
    }
    if (format == "svg" || format == "svgz")
    {
        QByteArray inner;
        if (depth + 1 >= kMaxSvgDepth)
        {
            return Refuse(pProblem, EPictureRefusal::NotInThisBuild,
                          "It holds SVG pictures nested too deep.");
        }
        if (!SvgPlainText(data, &inner, pProblem) ||
            !CheckSvg(inner, depth + 1, pDecodeBytes, pProblem))
        {
            return false;
        }
    }
    const QSize size = probe.size();
    if (!size.isValid())
    {
        return Refuse(pProblem, EPictureRefusal::NotAPicture);
    }
    *pDecodeBytes += 4 * std::int64_t(size.width()) * std::int64_t(size.height());
    return *pDecodeBytes <= kMaxDecodeBytes || Refuse(pProblem, EPictureRefusal::TooLarge);
}

// The first processing instruction naming a style sheet: the renderer reads
// that file, whatever it is (a device without end fills the memory).
std::optional<QString> StyleSheetOf(const QXmlStreamReader& xml)
{
    if (xml.tokenType() != QXmlStreamReader::ProcessingInstruction ||
        xml.processingInstructionTarget() != u"xml-stylesheet")
    {
        return std::nullopt;
    }
    const QString data = xml.processingInstructionData().toString();
    static const QRegularExpression kHref(QStringLiteral(R"(href\s*=\s*(["'])(.*?)\1)"));
    const QRegularExpressionMatch href = kHref.match(data);
    return href.hasMatch() ? href.captured(2) : data.trimmed();
}

bool CheckSvg(const QByteArray& text, int depth, std::int64_t* pDecodeBytes,
              CPictureProblem* pProblem)
{
    QXmlStreamReader xml(text);
    xml.setNamespaceProcessing(false); // as the renderer reads it
    while (!xml.atEnd())
    {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (const std::optional<QString> sheet = StyleSheetOf(xml))
        {
            return RefusedReference(*sheet, pProblem);
        }
        // A link (a) is never followed while the picture is drawn.
        const QStringView element = LocalName(xml.name());
        if (token != QXmlStreamReader::StartElement || element == u"a")
        {
            continue;
        }
        for (const QXmlStreamAttribute& attribute : xml.attributes())
        {
            if (LocalName(attribute.name()) != u"href")
            {
                continue;
            }
            // Exactly as the renderer tells them apart: an image is read
            // from a file unless its reference starts with "data"; other
            // elements refer to parts of the file ("#id").
            const QString target = attribute.value().toString();
            if (element == u"image" && target.startsWith(u"data"))
            {
                if (!CheckInlineImage(target, depth, pDecodeBytes, pProblem))
                {
                    return false;
                }
            }
            else if (element == u"image" || !target.startsWith(u'#'))
            {
                return RefusedReference(target, pProblem);
            }
        }
    }
    return !xml.hasError() || Refuse(pProblem, EPictureRefusal::NotAPicture);
}
} // namespace

bool CheckSvgText(const QByteArray& text, std::int64_t* pDecodeBytes, CPictureProblem* pProblem)
{
    *pDecodeBytes = 0;
    return CheckSvg(text, 0, pDecodeBytes, pProblem);
}

/*
 * Gets the XML text out of an SVG's bytes and searches such text for the first thing a renderer
 * would load from elsewhere. Gzip input is recognised by its first two bytes and inflated under a
 * size cap; other input passes through unchanged. The search parses XML, so compressed bytes must
 * go through the first step before it.
 */
#include "imageio/SvgText.h"

#include "imageio/PictureRefusal.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <zlib.h>

namespace
{
bool IsGzip(const QByteArray& bytes)
{
    // The casts matter where char is signed: 0x8B would otherwise compare as a negative number.
    return bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0x1F && std::uint8_t(bytes[1]) == 0x8B;
}

bool Inflate(const QByteArray& bytes, QByteArray* pText, CPictureProblem* pProblem)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib accept a gzip header and trailer only.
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
        // Grows by up to 65536 bytes, never past the cap; the resize after inflate cuts off what
        // stayed unfilled.
        text.resize(std::min<qsizetype>(used + kStep, kMaxDecodeBytes));
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + used);
        stream.avail_out = uInt(text.size() - used);
        status = inflate(&stream, Z_NO_FLUSH);
        text.resize(text.size() - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    // A truncated stream ends the loop with Z_BUF_ERROR, as inflate can make no more progress.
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

std::optional<QString> SvgOutsideReference(const QByteArray& text)
{
    QXmlStreamReader xml(text);
    // A parse error also makes atEnd true, so malformed text ends the loop.
    while (!xml.atEnd())
    {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Qt's renderer reads the style sheet a processing instruction
        // names, whatever it is (a device without end fills the memory).
        if (token == QXmlStreamReader::ProcessingInstruction &&
            xml.processingInstructionTarget() == u"xml-stylesheet")
        {
            const QString data = xml.processingInstructionData().toString();
            // The \1 demands the same quote that opened the value: href="a.css" gives a.css.
            static const QRegularExpression kHref(QStringLiteral(R"(href\s*=\s*(["'])(.*?)\1)"));
            const QRegularExpressionMatch href = kHref.match(data);
            return href.hasMatch() ? href.captured(2) : data.trimmed();
        }
        // A link (a) is never followed while the picture is drawn.
        if (token != QXmlStreamReader::StartElement || xml.name() == u"a")
        {
            continue;
        }
        for (const QXmlStreamAttribute& attribute : xml.attributes())
        {
            // name() leaves out the prefix, so xlink:href matches too.
            if (attribute.name() != u"href")
            {
                continue;
            }
            const QString target = attribute.value().trimmed().toString();
            if (!target.startsWith(u'#') && !target.startsWith(u"data:", Qt::CaseInsensitive))
            {
                return target;
            }
        }
    }
    return std::nullopt;
}

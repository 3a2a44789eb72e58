/*
 * Builds small picture files in memory, byte by byte, in PNG, GIF, JPEG, TIFF, XBM and SVG form.
 * Each builder starts from a signature or header and appends its parts to one growing byte vector,
 * through helpers that take care of byte order, lengths, checksums and bit packing. Nothing is
 * kept between calls, so the same arguments give the same picture. The order of the appends is the
 * layout of the file, and in the TIFF the offsets are computed from the size reached so far.
 */
#include "tests/support/HostileFiles.h"

#include <algorithm>
#include <bit>
#include <zlib.h>

namespace hostile
{
namespace
{
void PutBig32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(std::uint8_t(value >> shift));
    }
}

void PutLittle(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(std::uint8_t(value >> (8 * i)));
    }
}

// The length counts the data alone, while the checksum covers the four type letters and the data.
// That is why both are first joined in one buffer.
void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBig32(out, std::uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBig32(out, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}
} // namespace

Bytes TextBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

Bytes Png(std::uint32_t width, std::uint32_t height, std::uint8_t colourType, std::uint8_t bitDepth,
          int level)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    const std::size_t samples = colourType == 2 ? 3 : 1;
    // One filter byte (0, none) and then the samples: a 16-bit RGB row of 100 pixels takes 1 + 100
    // * 3 * 16 / 8 = 601 bytes. The same row is fed to deflate for every line, so the uncompressed
    // picture is never held in memory.
    const Bytes row(1 + std::size_t(width) * samples * bitDepth / 8, 0);
    z_stream stream{};
    deflateInit(&stream, level);
    Bytes data;
    Bytes chunk(1 << 16);
    // Runs once more than there are rows: the last pass brings no input and only finishes the
    // stream.
    for (std::uint32_t y = 0; y <= height; ++y)
    {
        const bool bLast = y == height;
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = bLast ? 0 : uInt(row.size());
        // A full output buffer means deflate may hold more, so it is called again until it leaves
        // room.
        do
        {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, bLast ? Z_FINISH : Z_NO_FLUSH);
            data.insert(data.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    PutChunk(out, "IDAT", data);
    PutChunk(out, "IEND", {});
    return out;
}

Bytes Gif(std::uint16_t width, std::uint16_t height, std::int32_t frames, bool bSpread)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutLittle(out, width, 2);
    PutLittle(out, height, 2);
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    for (std::int32_t frame = 0; frame < frames; ++frame)
    {
        // A control block (a delay of 10 ms), a 1 x 1 image: code size 2,
        // the codes clear, 1 and end.
        out.insert(out.end(), {0x21, 0xF9, 4, 0, 1, 0, 0, 0});
        // Steps of large primes: the frames land all over the screen.
        const auto left = bSpread ? std::uint32_t(frame) * 7919u % width : 0u;
        // The unsigned product may wrap without harm before the remainder is taken. On a 1000 x
        // 1000 screen frame 1 lands at (919, 729) and frame 2 at (838, 458). With bSpread neither
        // side may be 0.
        const auto top = bSpread ? std::uint32_t(frame) * 104729u % height : 0u;
        out.push_back(0x2C);
        PutLittle(out, left, 2);
        PutLittle(out, top, 2);
        // The three codes have 3 bits each, lowest bits first: clear is 4, the colour 1, end is 5,
        // so 4 + (1 << 3) + (5 << 6) = 0x14C, stored as 4C 01.
        out.insert(out.end(), {1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0});
    }
    out.push_back(0x3B);
    return out;
}

namespace
{
void PutBig16(Bytes& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

// The length field counts its own two bytes but not the marker: the 65 bytes of the quantisation
// table give 67. The data must therefore stay within 65533 bytes.
void PutSegment(Bytes& out, std::uint8_t marker, const Bytes& data)
{
    out.insert(out.end(), {0xFF, marker});
    PutBig16(out, std::uint32_t(data.size() + 2));
    out.insert(out.end(), data.begin(), data.end());
}

// Entropy-coded bits, most significant first, with a 0 stuffed after each
// byte FF; the last byte filled with ones.
class CBitWriter
{
public:
    void Put(std::uint32_t bits, int count)
    {
        for (int i = count - 1; i >= 0; --i)
        {
            m_nByte = m_nByte << 1 | ((bits >> i) & 1);
            if (++m_nBits == 8)
            {
                Flush();
            }
        }
    }
    // Padding goes through Put, so a last byte that comes out as FF gets its stuffed 0 as well.
    // The bytes are moved out, so this is the last call on a writer.
    Bytes Finish()
    {
        while (m_nBits != 0)
        {
            Put(1, 1);
        }
        return std::move(m_bytes);
    }

private:
    void Flush()
    {
        m_bytes.push_back(std::uint8_t(m_nByte));
        if (m_nByte == 0xFF)
        {
            m_bytes.push_back(0);
        }
        m_nByte = 0;
        m_nBits = 0;
    }

    Bytes m_bytes;
    std::uint32_t m_nByte = 0;
    int m_nBits = 0;
};
} // namespace

Bytes ProgressiveJpeg(std::uint16_t width, std::uint16_t height)
{
    Bytes out = {0xFF, 0xD8};
    Bytes quantisation = {0};
    quantisation.resize(65, 1); // every step 1
    PutSegment(out, 0xDB, quantisation);
    Bytes frame = {8};
    // JPEG stores the height before the width.
    PutBig16(frame, height);
    PutBig16(frame, width);
    frame.insert(frame.end(), {3, 1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0});
    PutSegment(out, 0xC2, frame);
    // The differences' sizes 0 (code 0) and 11 (code 10).
    Bytes table = {0x00, 1, 1};
    // A table has one count for each code length from 1 to 16, after its class and number: 3 + 14
    // = 17 bytes before the symbols.
    table.resize(table.size() + 14, 0);
    table.insert(table.end(), {0, 11});
    PutSegment(out, 0xC4, table);
    PutSegment(out, 0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0});
    // A block's DC is 8 times its mean less 128: black -1024, white 1016.
    constexpr int kBlack = -1024;
    constexpr int kWhite = 1016;
    const auto putDifference = [](CBitWriter& bits, int difference)
    {
        if (difference == 0)
        {
            bits.Put(0, 1);
            return;
        }
        bits.Put(2, 2);
        // A negative difference is stored less one, in its low 11 bits: -1024 gives 1023, and
        // -2040 gives 7. Size 11 holds only magnitudes from 1024 to 2047.
        bits.Put(std::uint32_t(difference > 0 ? difference : difference - 1) & 0x7FF, 11);
    };
    CBitWriter bits;
    int luma = 0; // the prediction, kept over the rows of the scan
    for (std::uint32_t row = 0; row < height / 16u; ++row)
    {
        for (std::uint32_t column = 0; column < width / 16u; ++column)
        {
            const int dc = column < width / 32u ? kBlack : kWhite;
            // Only changes are coded: -1024 at the very first block, 2040 where black turns white,
            // and -2040 at the start of each later row, because the prediction is not reset there.
            putDifference(bits, dc - luma);
            luma = dc;
            for (int block = 0; block < 5; ++block) // three more luma, the chroma neutral
            {
                putDifference(bits, 0);
            }
        }
    }
    const Bytes data = bits.Finish();
    out.insert(out.end(), data.begin(), data.end());
    // A scan of each component's AC coefficients, all zero: runs of blocks
    // at their end (EOBn of 2^n to 2^(n+1) - 1 blocks, codes of 4 bits), so
    // that the picture is complete and libjpeg smooths no blocks.
    Bytes acTable = {0x10, 0, 0, 0, 15};
    acTable.resize(acTable.size() + 12, 0);
    // The 15 codes of equal length are numbered in the order of their symbols, so the code for
    // EOBn is simply n.
    for (std::uint8_t n = 0; n < 15; ++n)
    {
        acTable.push_back(std::uint8_t(n << 4));
    }
    PutSegment(out, 0xC4, acTable);
    const std::uint32_t chromaBlocks = (width / 16u) * (height / 16u);
    // Luma is sampled twice as densely in both directions: a 64 x 32 picture has 8 blocks in each
    // chroma component and 32 in luma.
    const std::uint32_t blocks[3] = {4 * chromaBlocks, chromaBlocks, chromaBlocks};
    // A progressive scan of AC coefficients may hold one component only, hence three scans.
    for (std::uint8_t component = 1; component <= 3; ++component)
    {
        PutSegment(out, 0xDA, {1, component, 0x00, 1, 63, 0});
        CBitWriter runs;
        for (std::uint32_t left = blocks[component - 1]; left > 0;)
        {
            const std::uint32_t run = std::min<std::uint32_t>(left, 32767);
            // The code gives the power of two and n further bits give the rest: a run of 300 has n
            // = 8 and then 300 - 256 = 44 in 8 bits. The longest run, 32767, has n = 14.
            const int n = std::bit_width(run) - 1;
            runs.Put(std::uint32_t(n), 4);
            runs.Put(run - (1u << n), n);
            left -= run;
        }
        const Bytes scan = runs.Finish();
        out.insert(out.end(), scan.begin(), scan.end());
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

Bytes Tiff(std::int32_t pages, std::int32_t damagedPage)
{
    Bytes out = {'I', 'I', 42, 0, 8, 0, 0, 0};
    // Width, height, bits a sample, no compression, black is zero, the
    // strip's offset, one sample a pixel, the strip's bytes.
    const std::uint16_t tags[8] = {256, 257, 258, 259, 262, 273, 277, 279};
    const std::uint32_t values[8] = {1, 1, 8, 1, 1, 0, 1, 1};
    // The entry count, eight entries of 12 bytes and the offset of the next directory: 102 bytes.
    // Page 0 starts at 8, so its pixel is at 110 and page 1 starts at 112.
    constexpr std::uint32_t kDirectoryBytes = 2 + 8 * 12 + 4;
    for (std::int32_t page = 0; page < pages; ++page)
    {
        const auto at = std::uint32_t(out.size());
        // The damaged page claims 65535 entries, though only the usual eight follow. Its offset to
        // the next page stays correct.
        PutLittle(out, page == damagedPage ? 0xFFFF : 8, 2);
        for (std::size_t i = 0; i < 8; ++i)
        {
            const bool bLong = tags[i] == 273 || tags[i] == 279;
            PutLittle(out, tags[i], 2);
            PutLittle(out, bLong ? 4 : 3, 2);
            PutLittle(out, 1, 4);
            // A 16-bit value sits in the low half of the 4-byte field, which in little-endian
            // order is the same as writing it as 32 bits.
            PutLittle(out, tags[i] == 273 ? at + kDirectoryBytes : values[i], 4);
        }
        PutLittle(out, page + 1 == pages ? 0 : at + kDirectoryBytes + 2, 4);
        // The pad byte keeps each directory at an even offset, as TIFF requires. The grey value
        // wraps at 256: page 7 gets 259 - 256 = 3.
        out.insert(out.end(), {std::uint8_t(page * 37), 0}); // the pixel, a pad byte
    }
    return out;
}

Bytes Xbm(std::int32_t width, std::int32_t height, bool bOneLine, std::size_t cutAt)
{
    std::string text = "#define x_width " + std::to_string(width) + "\n#define x_height " +
                       std::to_string(height) + "\nstatic unsigned char x_bits[] = {\n";
    // Each row is rounded up to whole bytes: 10 x 3 pixels need 2 * 3 = 6 values.
    const std::int32_t values = (width + 7) / 8 * height;
    for (std::int32_t i = 0; i < values; ++i)
    {
        text += "0xff";
        text += i + 1 == values ? "" : ",";
        text += bOneLine || i % 12 != 11 ? " " : "\n";
    }
    text += "};\n";
    if (cutAt != 0)
    {
        // A cutAt past the end would lengthen the text with null characters instead.
        text.resize(cutAt);
    }
    return TextBytes(text);
}

// The body goes in unescaped, so it must be well-formed XML. It may use the xlink prefix, which is
// declared here.
Bytes Svg(std::int32_t width, std::int32_t height, const std::string& body)
{
    return TextBytes("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                     std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">" +
                     body + "</svg>");
}

std::string Base64(const Bytes& bytes)
{
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3)
    {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i)
        {
            group = group << 8 | (i < count ? bytes[at + i] : 0u);
        }
        for (std::size_t i = 0; i < 4; ++i)
        {
            // A group of count bytes fills count + 1 digits, and the rest is padding: the single
            // byte 65 gives QQ==.
            text += i <= count ? kDigits[(group >> (18 - 6 * i)) & 63] : '=';
        }
    }
    return text;
}
} // namespace hostile

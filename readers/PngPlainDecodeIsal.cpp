/*
 * Decodes a plain PNG in one forward pass: header, palette and transparency, then the pixel data
 * inflated in bands of rows, unfiltered and turned grey, then the closing chunks. The inflater
 * pulls compressed bytes on demand across IDAT boundaries, and the CRC of each such chunk is
 * checked as the next one is reached. The steps share the reading position, the running CRC and
 * the inflater's state, so they work only in this order. Anything out of the ordinary makes the
 * whole attempt fail, and the caller's picture is written only on success.
 */
#include "readers/PngGreyDecode.h"
#include "readers/PngRows.h"

#include <algorithm>
#include <cstring>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <vector>

namespace
{
// libpng refuses a chunk other than IDAT that is longer (its
// PNG_USER_CHUNK_MALLOC_MAX).
constexpr std::uint32_t kMaxOtherChunkBytes = 8000000;
constexpr std::size_t kInputPieceBytes = 64 * 1024;
constexpr std::size_t kBandBytes = 256 * 1024;
constexpr std::uint8_t kZlibHeaderOf32KiBWindow = 0x78;
// Keeps the size of a band, which is kBandBytes or one longer row with its filter byte, within the
// inflater's 32-bit avail_out.
constexpr std::size_t kMaxRowBytes = std::size_t(1) << 30;

std::uint32_t Big32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct CChunkHeader
{
    std::uint32_t length = 0;
    std::uint8_t type[4] = {};

    bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
    // PNG marks a chunk that a decoder must understand by an upper-case first letter. tRNS is not
    // one of them, so the callers that refuse it do so by name.
    bool IsCritical() const { return type[0] >= 'A' && type[0] <= 'Z'; }
};

class CPlainPngDecoder
{
public:
    // Only a reference is kept, so read must outlive the decoder.
    explicit CPlainPngDecoder(const PngRead& read) : m_read(read) {}

    // False for a file that is not plain.
    bool Decode(std::int32_t width, std::int32_t height, CGreyPicture* pPicture)
    {
        std::uint8_t signature[8] = {};
        constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (!ReadExact(signature, 8) || std::memcmp(signature, kSignature, 8) != 0 ||
            !ReadLayout(width, height) || !ReadChunksBeforeData())
        {
            return false;
        }
        // Set up before ReadRows, since FillInput writes into this state. With ISAL_ZLIB the
        // inflater takes the zlib header itself and checks the checksum at the end of the stream.
        m_pInflate = std::make_unique<inflate_state>();
        isal_inflate_init(m_pInflate.get());
        m_pInflate->crc_flag = ISAL_ZLIB;
        // Whether there is an alpha plane depends on tRNS, so the picture can be made only after
        // the chunks before the data have been read.
        CGreyPicture picture = MakeGreyPicture(width, height, HasPngAlpha(m_layout, m_colours));
        if (!ReadRows(height, &picture) || !FinishStream() || !ReadChunksAfterData())
        {
            return false;
        }
        DropOpaqueAlpha(&picture);
        *pPicture = std::move(picture);
        return true;
    }

private:
    bool ReadExact(std::uint8_t* pOut, std::size_t count)
    {
        // An empty request succeeds without a call, as for the empty body of IEND. A short read
        // counts as failure, since the file ended early.
        return count == 0 || m_read(pOut, count) == count;
    }

    // A chunk's length and type; libpng refuses a length past 2^31 - 1 and
    // a type of other than letters.
    bool ReadHeader(CChunkHeader* pHeader)
    {
        std::uint8_t bytes[8] = {};
        if (!ReadExact(bytes, 8))
        {
            return false;
        }
        pHeader->length = Big32(bytes);
        std::memcpy(pHeader->type, bytes + 4, 4);
        const auto IsLetter = [](std::uint8_t c)
        { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        // IDAT is exempt from the limit here because StartData holds it to one that depends on the
        // picture's size.
        return pHeader->length <= 0x7FFFFFFFu && std::ranges::all_of(pHeader->type, IsLetter) &&
               (pHeader->Is("IDAT") || pHeader->length <= kMaxOtherChunkBytes);
    }

    // A chunk's data, with its CRC checked.
    bool ReadBody(const CChunkHeader& header, std::vector<std::uint8_t>* pBody)
    {
        // The length is bounded by ReadHeader before memory is taken for it. The CRC covers the
        // type and the data but not the length field, hence the two chained calls.
        pBody->resize(header.length);
        std::uint8_t crc[4] = {};
        return ReadExact(pBody->data(), pBody->size()) && ReadExact(crc, 4) &&
               crc32_gzip_refl(crc32_gzip_refl(0, header.type, 4), pBody->data(), pBody->size()) ==
                   Big32(crc);
    }

    // An ancillary chunk the decode does not use: libpng drops such a chunk
    // when its CRC is wrong, so the CRC is not read.
    bool SkipBody(const CChunkHeader& header)
    {
        // The four bytes more are the CRC. The source can only be read forwards, so skipping means
        // reading into a scratch buffer.
        std::uint64_t left = std::uint64_t(header.length) + 4;
        std::uint8_t piece[4096];
        while (left > 0)
        {
            const auto count = std::size_t(std::min<std::uint64_t>(left, sizeof piece));
            if (!ReadExact(piece, count))
            {
                return false;
            }
            left -= count;
        }
        return true;
    }

    bool ReadLayout(std::int32_t width, std::int32_t height)
    {
        CChunkHeader header;
        std::vector<std::uint8_t> body;
        if (!ReadHeader(&header) || !header.Is("IHDR") || header.length != 13 ||
            !ReadBody(header, &body))
        {
            return false;
        }
        // The layout takes the caller's size, and the test below demands that the file agrees.
        // IsValid stands before RowBytes there because a negative width would become a huge count
        // when converted to size_t.
        m_layout.width = width;
        m_height = height;
        m_layout.bitDepth = body[8];
        m_layout.colourType = body[9];
        // Compression, filter method and interlace 0: deflate, the five
        // filters, no interlace.
        // A row must fit the inflater's counts.
        return height > 0 && Big32(body.data()) == std::uint32_t(width) &&
               Big32(body.data() + 4) == std::uint32_t(height) && m_layout.IsValid() &&
               m_layout.RowBytes() < kMaxRowBytes && body[10] == 0 && body[11] == 0 &&
               body[12] == 0;
    }

    bool TakePalette(const std::vector<std::uint8_t>& body)
    {
        const std::size_t entries = body.size() / 3;
        if (m_layout.colourType != 3 || body.empty() || body.size() % 3 != 0 ||
            entries > (std::size_t(1) << m_layout.bitDepth))
        {
            return false;
        }
        // The palette is turned grey once, so that a row needs only a lookup for each pixel.
        for (std::size_t i = 0; i < entries; ++i)
        {
            m_colours.paletteGrey[i] = GreyLevel(body[3 * i], body[3 * i + 1], body[3 * i + 2]);
        }
        m_paletteEntries = entries;
        // tRNS may list fewer entries than the palette has, and the rest are opaque: with 4
        // colours and one byte of tRNS, entries 1 to 3 keep 255.
        m_colours.paletteAlpha.fill(255);
        return true;
    }

    bool TakeTransparency(const std::vector<std::uint8_t>& body)
    {
        // Set for a palette too, where it means that paletteAlpha counts, not that there is a
        // single key colour. A false return below gives up the whole decode, so setting it early
        // does no harm.
        m_colours.bKey = true;
        if (m_layout.colourType == 3)
        {
            if (body.empty() || body.size() > m_paletteEntries)
            {
                return false;
            }
            std::copy(body.begin(), body.end(), m_colours.paletteAlpha.begin());
            return true;
        }
        const std::size_t samples = m_layout.colourType == 0 ? 1 : 3;
        if ((m_layout.colourType != 0 && m_layout.colourType != 2) || body.size() != 2 * samples)
        {
            return false;
        }
        for (std::size_t i = 0; i < samples; ++i)
        {
            m_colours.key[i] = std::uint16_t(body[2 * i] << 8 | body[2 * i + 1]);
            // With 4 bits a sample a key of 0x000F passes, while 0x0013 leaves 1 after the shift
            // and is refused.
            if (m_colours.key[i] >> m_layout.bitDepth != 0 && m_layout.bitDepth < 16)
            {
                return false; // a key beyond the bit depth
            }
        }
        return true;
    }

    // PLTE and tRNS once each and in that order, then the first IDAT.
    bool ReadChunksBeforeData()
    {
        std::vector<std::uint8_t> body;
        bool bPalette = false;
        bool bTransparency = false;
        for (;;)
        {
            CChunkHeader header;
            if (!ReadHeader(&header))
            {
                return false;
            }
            if (header.Is("IDAT"))
            {
                // A palette picture must have had its PLTE by now, as its pixels are only indices.
                return (bPalette || m_layout.colourType != 3) && StartData(header);
            }
            if (header.Is("PLTE") && !bPalette && !bTransparency)
            {
                bPalette = ReadBody(header, &body) && TakePalette(body);
                if (!bPalette)
                {
                    return false;
                }
            }
            else if (header.Is("tRNS") && !bTransparency)
            {
                // For a palette picture the number of tRNS entries is checked against the palette,
                // so PLTE has to come first.
                bTransparency = (bPalette || m_layout.colourType != 3) && ReadBody(header, &body) &&
                                TakeTransparency(body);
                if (!bTransparency)
                {
                    return false;
                }
            }
            else if (header.IsCritical() || header.Is("tRNS") || !SkipBody(header))
            {
                return false;
            }
        }
    }

    // libpng refuses an IDAT chunk longer than the picture's data and more
    // (and than kMaxOtherChunkBytes).
    bool StartData(const CChunkHeader& header)
    {
        // Samples of fewer than 8 bits are counted as a whole byte, and one byte is added for the
        // row's filter: 100 RGB pixels of 8 bits give 301. A chunk is refused only when it is
        // beyond both this limit times the height and the fixed one.
        const std::uint64_t rowFactor =
            std::uint64_t(m_layout.width) * m_layout.Channels() * (m_layout.bitDepth > 8 ? 2 : 1) +
            1;
        if (header.length > kMaxOtherChunkBytes &&
            header.length > rowFactor * std::uint64_t(m_height))
        {
            return false;
        }
        m_chunkLeft = header.length;
        // The CRC starts with the type, and FillInput adds each piece of data as it is read.
        m_crc = crc32_gzip_refl(0, header.type, 4);
        return true;
    }

    // Hands the inflater the next piece of the IDAT data; false at its end
    // (m_bDataDone, with the chunk after it in m_after) or on a fault
    // (m_bFailed).
    bool FillInput()
    {
        // A loop and not a single test, since an IDAT chunk may be empty and the next one has to
        // be opened at once.
        while (m_chunkLeft == 0)
        {
            std::uint8_t crc[4] = {};
            CChunkHeader header;
            if (m_bDataDone || !ReadExact(crc, 4) || Big32(crc) != m_crc || !ReadHeader(&header))
            {
                // A call after the end of the data reads nothing and is no fault. In the other
                // cases the file was cut off, the CRC was wrong or the next header was refused.
                m_bFailed = !m_bDataDone;
                return false;
            }
            if (!header.Is("IDAT"))
            {
                m_after = header;
                m_bDataDone = true;
                return false;
            }
            if (!StartData(header))
            {
                m_bFailed = true;
                return false;
            }
        }
        const auto count = std::size_t(std::min<std::uint64_t>(m_chunkLeft, kInputPieceBytes));
        m_input.resize(kInputPieceBytes);
        if (!ReadExact(m_input.data(), count))
        {
            m_bFailed = true;
            return false;
        }
        // count is at least 1 here, so on the first call m_input[0] is the first byte of the zlib
        // stream, even when empty IDAT chunks came before it.
        if (!m_bStarted && m_input[0] != kZlibHeaderOf32KiBWindow)
        {
            m_bFailed = true; // a smaller window: zlib refuses distances past it
            return false;
        }
        m_bStarted = true;
        // The CRC is taken over the compressed bytes. It is compared only when a later call finds
        // the chunk used up, so the last chunk is checked by the call in FinishStream.
        m_crc = crc32_gzip_refl(m_crc, m_input.data(), count);
        m_chunkLeft -= count;
        // The inflater reads straight from m_input, so this buffer may be refilled only once
        // avail_in has reached 0, as both callers make sure.
        m_pInflate->next_in = m_input.data();
        m_pInflate->avail_in = std::uint32_t(count);
        return true;
    }

    // Inflates into pOut until it is full; false when the stream ends
    // before, or on a fault.
    bool Inflate(std::uint8_t* pOut, std::size_t count)
    {
        inflate_state& state = *m_pInflate;
        state.next_out = pOut;
        state.avail_out = std::uint32_t(count);
        while (state.avail_out > 0)
        {
            // The stream has ended with room left in pOut. A stream that ends just as pOut fills
            // up leaves the loop first and counts as success.
            if (state.block_state == ISAL_BLOCK_FINISH)
            {
                return false;
            }
            // The end of the data is not yet a failure: the inflater may still hold output that it
            // can give without new input.
            const bool bInput = state.avail_in > 0 || FillInput();
            if (m_bFailed)
            {
                return false;
            }
            const std::uint32_t inBefore = state.avail_in;
            const std::uint32_t outBefore = state.avail_out;
            // A call that neither takes input nor gives output, with the stream unfinished, would
            // repeat for ever, so it counts as a fault.
            if (isal_inflate(&state) != ISAL_DECOMP_OK ||
                (state.avail_out == outBefore && (!bInput || state.avail_in == inBefore) &&
                 state.block_state != ISAL_BLOCK_FINISH))
            {
                return false;
            }
        }
        return true;
    }

    // The rows a band at a time, each band's rows after the last row of the
    // band before (zeros above the first row).
    bool ReadRows(std::int32_t height, CGreyPicture* pPicture)
    {
        const std::size_t rowBytes = m_layout.RowBytes();
        const std::size_t stride = rowBytes + 1;
        // Whole rows only, and at least one however long it is: 1000 RGB pixels of 8 bits take
        // 3001 bytes with the filter byte, so a band holds 87 rows.
        const std::size_t bandRows = std::max<std::size_t>(1, kBandBytes / stride);
        // One row more than is inflated: slot 0 holds the row above the band. It starts as zeros,
        // which is what PNG's filters take to lie above the first row.
        std::vector<std::uint8_t> band((bandRows + 1) * stride, 0);
        const auto width = std::size_t(m_layout.width);
        for (std::size_t y = 0; y < std::size_t(height);)
        {
            const std::size_t rows = std::min(bandRows, std::size_t(height) - y);
            if (!Inflate(band.data() + stride, rows * stride))
            {
                return false;
            }
            for (std::size_t i = 1; i <= rows; ++i, ++y)
            {
                // pRow[0] is the filter byte and the samples follow it. One stride back lie the
                // samples of the row above, already unfiltered, so the rows must be taken from top
                // to bottom.
                std::uint8_t* pRow = band.data() + i * stride;
                if (!UnfilterPngRow(pRow[0], pRow + 1, pRow + 1 - stride, rowBytes,
                                    m_layout.FilterStep()))
                {
                    return false;
                }
                PngRowToGrey(m_layout, m_colours, pRow + 1, pPicture->grey.data() + y * width,
                             pPicture->HasAlpha() ? pPicture->alpha.data() + y * width : nullptr);
            }
            // The last row of this band becomes the row above the next one. It has to be copied
            // before the next Inflate overwrites the band.
            std::memcpy(band.data() + 1, band.data() + rows * stride + 1, rowBytes);
        }
        return true;
    }

    // The stream ends with the last row, its checksum right, and so does the
    // IDAT data.
    bool FinishStream()
    {
        // Asks for 16 bytes that should not exist. A proper end leaves all 16 unwritten and the
        // stream finished; one byte more of pixel data would lower avail_out.
        std::uint8_t spare[16];
        const inflate_state& state = *m_pInflate;
        if (Inflate(spare, sizeof spare) || m_bFailed || state.block_state != ISAL_BLOCK_FINISH ||
            state.avail_out != sizeof spare)
        {
            return false; // data past the last row, or a fault
        }
        // Nothing may be left over in the current piece or in a later IDAT chunk. This FillInput
        // also checks the last chunk's CRC and puts the header that follows into m_after.
        return state.avail_in == 0 && !FillInput() && !m_bFailed;
    }

    // Ancillary chunks up to IEND.
    bool ReadChunksAfterData()
    {
        std::vector<std::uint8_t> body;
        // Starts from the header that FillInput had to read to find the end of the data; reading
        // another one first would lose a chunk.
        for (CChunkHeader header = m_after;;)
        {
            if (header.Is("IEND"))
            {
                // An empty body is still read for the sake of its CRC. What follows IEND is not
                // looked at.
                return header.length == 0 && ReadBody(header, &body);
            }
            if (header.IsCritical() || header.Is("tRNS") || !SkipBody(header) ||
                !ReadHeader(&header))
            {
                return false;
            }
        }
    }

    const PngRead& m_read;
    CPngLayout m_layout;
    CPngColours m_colours;
    // Set by TakePalette; the most alpha entries that TakeTransparency accepts.
    std::size_t m_paletteEntries = 0;
    std::int32_t m_height = 0;
    std::unique_ptr<inflate_state> m_pInflate;
    std::vector<std::uint8_t> m_input;
    // Bytes of the current IDAT chunk that have not been read from the source yet; 0 before the
    // first chunk, and whenever its CRC is next.
    std::uint64_t m_chunkLeft = 0;
    std::uint32_t m_crc = 0;
    bool m_bStarted = false;
    bool m_bDataDone = false;
    bool m_bFailed = false;
    CChunkHeader m_after;
};
} // namespace

EPngGreyDecode DecodePlainPngGrey(const PngRead& read, std::int32_t width, std::int32_t height,
                                  CGreyPicture* pPicture)
{
    CPlainPngDecoder decoder(read);
    // A damaged file is not told apart from an unusual one here, so Damaged is never returned.
    return decoder.Decode(width, height, pPicture) ? EPngGreyDecode::Done
                                                   : EPngGreyDecode::NotHandled;
}

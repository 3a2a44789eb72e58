/*
 * Turns composited screens into grey pictures, either starting over or patching the picture kept
 * from the call before. Take rebuilds the whole picture unless frame index, screen size and
 * reduced size all carry on from the last call. At a reduced size both ways go through Reduce,
 * which averages pixels between the borders in m_blocks, so m_blocks and m_picture must be set
 * before it runs.
 */
#include "readers/GifFramePictures.h"

#include "readers/PictureRefusal.h"
#include "readers/QtGreyPicture.h"

#include <QImage>
#include <algorithm>

namespace
{
// Where each of reduced blocks begins along a side of full pixels (every
// block holds at least one, as reduced <= full), and the side at the end.
std::vector<std::int32_t> BlockStarts(std::int32_t full, std::int32_t reduced)
{
    // The extra entry closes the last block. With full 10 and reduced 4 the starts are 0, 2, 5, 7
    // and 10.
    std::vector<std::int32_t> starts(std::size_t(reduced) + 1);
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        starts[i] = std::int32_t(std::int64_t(i) * full / reduced);
    }
    return starts;
}

// The block that holds pixel at.
std::size_t BlockOf(const std::vector<std::int32_t>& starts, std::int32_t at)
{
    // upper_bound finds the first start beyond the pixel, and the block is the one before: with
    // starts 0, 2, 5, 7, 10, pixel 5 gives 3 - 1 = 2. The pixel must lie below the last entry.
    return std::size_t(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
}
} // namespace

bool CGifFramePictures::Take(std::int32_t index, const QImage& image,
                             const std::optional<std::vector<QRect>>& changed,
                             std::optional<QSize> reduced, bool bKeep, CGreyPicture* pPicture,
                             CPictureProblem* pProblem)
{
    // An empty size, or one larger than the screen on either side, falls back to the screen's own;
    // BlockStarts divides by reduced and needs a pixel for each block.
    if (reduced && (reduced->width() > image.width() || reduced->height() > image.height() ||
                    reduced->isEmpty()))
    {
        reduced.reset();
    }
    // The test for index > 0 matters because m_nFrame is -1 when nothing is kept, and frame 0
    // would otherwise pass as its successor.
    const bool bFollows = changed && index > 0 && index == m_nFrame + 1 &&
                          image.size() == m_screen && reduced == m_reduced;
    const bool bAlpha = image.hasAlphaChannel();
    if (!bFollows)
    {
        m_picture = {};
        m_screen = image.size();
        m_reduced = reduced;
        if (!reduced)
        {
            if (!GreyPictureFromImage(image, &m_picture, pProblem))
            {
                return false;
            }
        }
        else
        {
            if (!IsWithinPictureLimits(image.width(), image.height()))
            {
                return Refuse(pProblem, EPictureRefusal::TooLarge);
            }
            m_blocks = {BlockStarts(image.width(), reduced->width()),
                        BlockStarts(image.height(), reduced->height())};
            m_picture = MakeGreyPicture(reduced->width(), reduced->height(), bAlpha);
            Reduce(image, image.rect());
        }
    }
    else if (!m_reduced)
    {
        for (const QRect& rect : *changed)
        {
            UpdateGreyPicture(image, rect, &m_picture);
        }
    }
    else
    {
        // The kept picture was opaque so far, so it gets a full alpha plane first; Reduce writes
        // alpha only where that plane exists.
        if (bAlpha && !m_picture.HasAlpha())
        {
            m_picture.alpha.assign(m_picture.PixelCount(), 255);
        }
        for (const QRect& rect : *changed)
        {
            Reduce(image, rect);
        }
    }
    m_nFrame = index;
    if (bKeep)
    {
        *pPicture = m_picture;
    }
    else
    {
        *pPicture = std::move(m_picture);
        m_picture = {};
        // Nothing is left to patch, so the next call has to rebuild.
        m_nFrame = -1;
    }
    return true;
}

void CGifFramePictures::Reduce(const QImage& image, const QRect& rect)
{
    const QRect area = rect & image.rect();
    if (area.isEmpty())
    {
        return;
    }
    // The blocks the area touches, each recomputed whole.
    const std::size_t firstColumn = BlockOf(m_blocks.columns, area.left());
    const std::size_t lastColumn = BlockOf(m_blocks.columns, area.right());
    const std::size_t firstRow = BlockOf(m_blocks.rows, area.top());
    const std::size_t lastRow = BlockOf(m_blocks.rows, area.bottom());
    // Whole blocks are read even where the area covers part of one, since a mean cannot be
    // corrected from the changed pixels alone.
    const std::int32_t left = m_blocks.columns[firstColumn];
    const std::int32_t right = m_blocks.columns[lastColumn + 1];
    const auto span = std::size_t(right - left);
    const std::size_t columns = lastColumn - firstColumn + 1;
    std::vector<std::uint8_t> grey(span);
    // A screen without alpha is opaque, whatever the top bytes of its pixels.
    const bool bAlpha = image.hasAlphaChannel();
    std::vector<std::uint8_t> alpha(span, 255);
    std::vector<std::uint64_t> alphaSums(columns);
    // A pixel adds up to 255 * 255 = 65,025, so 32 bits would overflow beyond 66,051 pixels in a
    // block.
    std::vector<std::uint64_t> greySums(columns); // grey times alpha
    const bool bDirect =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
    for (std::size_t row = firstRow; row <= lastRow; ++row)
    {
        std::ranges::fill(alphaSums, 0);
        std::ranges::fill(greySums, 0);
        for (std::int32_t y = m_blocks.rows[row]; y < m_blocks.rows[row + 1]; ++y)
        {
            QImage converted;
            const std::uint32_t* pPixels = nullptr;
            if (bDirect)
            {
                pPixels = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)) + left;
            }
            else
            {
                converted =
                    image.copy(left, y, right - left, 1)
                        .convertToFormat(bAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
                pPixels = reinterpret_cast<const std::uint32_t*>(converted.constScanLine(0));
            }
            GreyFromArgb32(pPixels, span, grey.data(), bAlpha ? alpha.data() : nullptr);
            for (std::size_t column = 0; column < columns; ++column)
            {
                const auto from = std::size_t(m_blocks.columns[firstColumn + column] - left);
                const auto to = std::size_t(m_blocks.columns[firstColumn + column + 1] - left);
                for (std::size_t x = from; x < to; ++x)
                {
                    alphaSums[column] += alpha[x];
                    greySums[column] += std::uint64_t(grey[x]) * alpha[x];
                }
            }
        }
        const std::uint64_t height = std::uint64_t(m_blocks.rows[row + 1] - m_blocks.rows[row]);
        for (std::size_t column = 0; column < columns; ++column)
        {
            const std::uint64_t count =
                height * std::uint64_t(m_blocks.columns[firstColumn + column + 1] -
                                       m_blocks.columns[firstColumn + column]);
            const std::uint64_t alphaSum = alphaSums[column];
            const std::size_t at = row * std::size_t(m_picture.width) + firstColumn + column;
            // Half the divisor rounds to nearest. Grey 200 at alpha 255 beside grey 100 at alpha 0
            // gives (51,000 + 127) / 255 = 200: the clear pixel has no weight. A fully clear block
            // gets 0 instead of a division by zero.
            m_picture.grey[at] =
                std::uint8_t(alphaSum == 0 ? 0 : (greySums[column] + alphaSum / 2) / alphaSum);
            if (m_picture.HasAlpha())
            {
                // Alpha is a plain mean over the block: the same two pixels give (255 + 1) / 2 =
                // 128.
                m_picture.alpha[at] = std::uint8_t((alphaSum + count / 2) / count);
            }
        }
    }
}

#include "editor/TextStamp.h"
#include "tests/editor/TestPrinting.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

namespace
{
int LitCount(const OledPageImage& mask)
{
    int count = 0;
    for (std::uint8_t byte : mask)
    {
        count += std::popcount(byte);
    }
    return count;
}

// The mask moved by (dx, dy), what leaves the picture cut off.
OledPageImage Shifted(const OledPageImage& mask, int dx, int dy)
{
    OledPageImage shifted{};
    for (int x = 0; x < kCellColumns; ++x)
    {
        for (int y = 0; y < kCellRows; ++y)
        {
            const CellPoint to{x + dx, y + dy};
            if (mask.Lit(x, y) && IsOnPicture(to))
            {
                shifted.SetLit(to.column, to.row, true);
            }
        }
    }
    return shifted;
}

// Every installed family, at small, middle and large sizes, plain and bold.
std::vector<CTextStamp> Stamps()
{
    std::vector<CTextStamp> stamps;
    for (const QString& family : QFontDatabase::families())
    {
        for (int size : {7, 16, 30})
        {
            for (bool bBold : {false, true})
            {
                stamps.push_back({QStringLiteral("Glyphora 128x64 @#&%"), family, size, bBold});
            }
        }
    }
    return stamps;
}
} // namespace

TEST(TextStamp, IsSetWithoutAntiAliasingInEveryFont)
{
    const std::vector<CTextStamp> stamps = Stamps();
    ASSERT_FALSE(stamps.empty());
    for (const CTextStamp& stamp : stamps)
    {
        SCOPED_TRACE(stamp.family.toStdString() + " " + std::to_string(stamp.pixelSize) +
                     (stamp.bBold ? " bold" : ""));
        const QImage image = RenderTextImage(stamp, {3, 2});
        ASSERT_EQ(image.size(), QSize(128, 64));
        int grey = 0;
        int covered = 0;
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                const QRgb pixel = image.pixel(x, y);
                grey += qAlpha(pixel) != 0 && qAlpha(pixel) != 255;
                covered += qAlpha(pixel) == 255;
            }
        }
        EXPECT_EQ(grey, 0);
        EXPECT_GT(covered, 0);
        EXPECT_EQ(LitCount(RenderTextStamp(stamp, {3, 2})), covered);
    }
}

// The line box's top-left corner is at the cell: moving the cell moves the
// text by as much, and nothing lies above or left of it.
TEST(TextStamp, HasItsTopLeftCornerAtTheCell)
{
    const CTextStamp stamp{QStringLiteral("Hello"), QStringLiteral("DejaVu Sans"), 16, false};
    const OledPageImage atOrigin = RenderTextStamp(stamp, {0, 0});
    for (CellPoint cell : {CellPoint{10, 5}, CellPoint{1, 40}, CellPoint{100, 0}})
    {
        const OledPageImage moved = RenderTextStamp(stamp, cell);
        EXPECT_EQ(moved, Shifted(atOrigin, cell.column, cell.row))
            << cell.column << "," << cell.row;
        for (int x = 0; x < kCellColumns; ++x)
        {
            for (int y = 0; y < kCellRows; ++y)
            {
                if (moved.Lit(x, y))
                {
                    EXPECT_TRUE(x >= cell.column && y >= cell.row) << x << "," << y;
                }
            }
        }
    }
}

// Letters whose ink reaches left of or above their line box (the hook of a
// j, a J's tail, accents over capitals at small sizes): the text moves right
// and down by as much, so nothing of it lies left of or above the cell and
// nothing is cut off at the picture's left or top edge.
TEST(TextStamp, KeepsOverhangingInkRightOfAndBelowTheCell)
{
    const CTextStamp stamps[] = {
        {QStringLiteral("jam"), QStringLiteral("DejaVu Sans"), 16, false},
        {QStringLiteral("Jo"), QStringLiteral("DejaVu Sans"), 40, true},
        {QStringLiteral("\u1e60\u00c5"), QStringLiteral("DejaVu Sans"), 8, false},
    };
    for (const CTextStamp& stamp : stamps)
    {
        SCOPED_TRACE(stamp.text.toStdString() + " " + std::to_string(stamp.pixelSize));
        const OledPageImage atCell = RenderTextStamp(stamp, {10, 5});
        int left = kCellColumns;
        int top = kCellRows;
        for (int x = 0; x < kCellColumns; ++x)
        {
            for (int y = 0; y < kCellRows; ++y)
            {
                if (atCell.Lit(x, y))
                {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
            }
        }
        EXPECT_GE(left, 10);
        EXPECT_GE(top, 5);
        EXPECT_EQ(RenderTextStamp(stamp, {0, 0}), Shifted(atCell, -10, -5)) << "cut at the edge";
    }
}

TEST(TextStamp, StaysInsideThePictureAtItsEdge)
{
    // A long text from the bottom-right corner: cut off, never wrapped round.
    const CTextStamp stamp{QString(40, u'W'), QStringLiteral("DejaVu Sans"), 30, true};
    const OledPageImage corner = RenderTextStamp(stamp, {120, 50});
    for (int x = 0; x < kCellColumns; ++x)
    {
        for (int y = 0; y < kCellRows; ++y)
        {
            if (corner.Lit(x, y))
            {
                EXPECT_TRUE(x >= 120 && y >= 50) << x << "," << y;
            }
        }
    }
    EXPECT_GT(LitCount(corner), 0);
    EXPECT_EQ(
        LitCount(RenderTextStamp({QString(), QStringLiteral("DejaVu Sans"), 16, false}, {5, 5})),
        0);
}

TEST(TextStamp, GrowsWithItsSizeAndBold)
{
    const auto lit = [](int size, bool bBold)
    {
        return LitCount(RenderTextStamp(
            {QStringLiteral("Text"), QStringLiteral("DejaVu Sans"), size, bBold}, {0, 0}));
    };
    EXPECT_LT(lit(8, false), lit(16, false));
    EXPECT_LT(lit(16, false), lit(32, false));
    EXPECT_LT(lit(16, false), lit(16, true));
}

#pragma once

#include "modulemap/CPageMap.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <optional>

// The 512 pages of a module map as a grid of thumbnails in the module's
// colours (lit pixels light on a dark panel), at one of three sizes: small
// (64 x 32, two module pixels a screen pixel each way, averaged; each row
// headed by the number of its first page), medium (128 x 64, one module
// pixel a screen pixel) and large (256 x 128); at medium and large each page
// is captioned with its number and state. An unknown page is a hatched grey
// panel, an erased one a dark panel. The tooltip of a page tells its record.
// One page or a range is selected: a click selects a page, Shift+click (or a
// drag) extends the selection from the last page clicked; the arrow keys,
// Home, End, Page Up and Page Down move it, with Shift they extend it.
// Ctrl+plus and Ctrl+minus, or Ctrl and the wheel, change the size.
class CPageGrid final : public QWidget
{
    Q_OBJECT

public:
    enum class EZoom
    {
        Small,
        Medium,
        Large,
    };
    static constexpr int kZoomCount = 3;

    explicit CPageGrid(QWidget* pParent = nullptr);

    // Shows the map; the selection stays.
    void SetMap(const CPageMap& map);
    const CPageMap& Map() const { return m_map; }

    // The selected pages, first <= last.
    std::int32_t SelectionFirst() const { return std::min(m_anchor, m_current); }
    std::int32_t SelectionLast() const { return std::max(m_anchor, m_current); }
    // Selects first to last (0-511, in either order), first being the anchor.
    void Select(std::int32_t first, std::int32_t last);

    // Where page's thumbnail is drawn, in the grid's coordinates; the page at
    // a point (none between thumbnails).
    QRect ThumbRect(std::int32_t page) const;
    std::optional<std::int32_t> PageAt(const QPoint& point) const;
    int Columns() const { return m_columns; }
    // How far Page Up and Page Down move: the pages of the rows that the
    // grid's visible part shows whole, at least a row.
    int PageStep() const;

    void SetZoom(EZoom zoom);
    EZoom Zoom() const { return m_zoom; }
    // A thumbnail's size at the zoom.
    QSize ThumbSize() const;
    // The room between thumbnails and around them.
    int Gap() const;
    // Shows the page that the keys and the last click moved to, as a move
    // does (CurrentPageMoved).
    void ShowCurrentPage();

    QSize sizeHint() const override;
    // As tall as the rows of all pages at the width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void SelectionChanged(std::int32_t first, std::int32_t last);
    // The page that the keys and the last click moved to has moved; cell is
    // where its thumbnail and caption stand, for a scroll area to show it.
    void CurrentPageMoved(const QRect& cell);
    // A double click on a page.
    void PageActivated(std::int32_t page);
    void ZoomChanged(CPageGrid::EZoom zoom);

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    int CellWidth() const { return ThumbSize().width() + Gap(); }
    int CellHeight() const;
    // The captions' height under the thumbnails; 0 when small.
    int CaptionHeight() const;
    // The room left of the first column: the rows' numbers when small.
    int RowLabelWidth() const;
    int ColumnsAt(int width) const;
    void UpdateLayout();
    void SetSelection(std::int32_t anchor, std::int32_t current);
    // The page the key moves the current page to; none for another key.
    std::optional<std::int32_t> PageForKey(int key) const;
    void StepZoom(int step);
    QImage Thumbnail(const CPageRecord& record) const;

    CPageMap m_map;
    std::array<QImage, CPageMap::kPageCount> m_thumbs; // written pages only
    std::int32_t m_anchor = 0;
    std::int32_t m_current = 0;
    int m_columns = 1;
    EZoom m_zoom = EZoom::Small;
    int m_wheelAngle = 0; // of Ctrl and the wheel, since the last zoom step
};

// The text that a page's tooltip shows.
QString PageRecordTooltip(std::int32_t page, const CPageRecord& record);

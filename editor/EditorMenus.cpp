/*
 * Fills the menu bar with the Edit, Draw and View menus and puts three labels in its corner. Items
 * call the page or its editor, and the labels follow the signals the page sends back. The tool and
 * cell labels change at once, while the document label waits for a timer that gathers changes.
 * Many of the lambdas hold the page by reference, so it has to live as long as the menus can be
 * used.
 */
#include "editor/EditorMenus.h"

#include "editor/DrawingTools.h"
#include "editor/PageMenuItem.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>

namespace
{
// One row of the Edit menu's transforms; an empty shortcut means that the item has none.
struct CTransformItem
{
    const char* text;
    PictureTransform transform;
    QKeySequence shortcut;
};

// An item that changes the picture through the page's editor.
template <typename TChange>
QAction* AddChange(QMenu& menu, const char* text, CPainterPage& page, TChange change)
{
    // The change is copied into the item, since callers pass temporary lambdas. The editor is
    // asked for when the item is triggered, not when the menu is built.
    return AddPageItem(menu, text, page, [&page, change] { change(page.Editor()); });
}

QMenu* AddEditMenu(QMenuBar& menuBar, CPainterPage& page)
{
    QMenu* pMenu = menuBar.addMenu(QStringLiteral("&Edit"));
    QAction* pUndo =
        AddChange(*pMenu, "&Undo", page, [](CPictureEditor& editor) { editor.Undo(); });
    pUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* pRedo =
        AddChange(*pMenu, "&Redo", page, [](CPictureEditor& editor) { editor.Redo(); });
    pRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Greyed while the menu shows what cannot be done; enabled otherwise,
    // so that the shortcuts never wait for the menu to have been opened.
    QObject::connect(pMenu, &QMenu::aboutToShow, pMenu,
                     [&page, pUndo, pRedo]
                     {
                         // A running module command greys both items, whatever the editor could
                         // undo or redo.
                         pUndo->setEnabled(!page.IsCommandRunning() && page.Editor().CanUndo());
                         pRedo->setEnabled(!page.IsCommandRunning() && page.Editor().CanRedo());
                     });
    QObject::connect(pMenu, &QMenu::aboutToHide, pMenu,
                     [pUndo, pRedo]
                     {
                         pUndo->setEnabled(true);
                         pRedo->setEnabled(true);
                     });

    const CTransformItem transforms[] = {
        {"&Invert", PictureTransform::Invert, {}},
        {"Flip &horizontal", PictureTransform::FlipHorizontal, {}},
        {"Flip &vertical", PictureTransform::FlipVertical, {}},
        {"Rotate &180\u00b0", PictureTransform::Rotate180, {}},
        {"Shift &left", PictureTransform::ShiftLeft, QKeySequence(Qt::CTRL | Qt::Key_Left)},
        {"Shift righ&t", PictureTransform::ShiftRight, QKeySequence(Qt::CTRL | Qt::Key_Right)},
        {"Shift u&p", PictureTransform::ShiftUp, QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {"Shift &down", PictureTransform::ShiftDown, QKeySequence(Qt::CTRL | Qt::Key_Down)},
    };
    // The rows appear in table order.
    for (const CTransformItem& item : transforms)
    {
        // Invert and Shift left each open a group, so a separator goes before them. Moving either
        // row in the table moves its separator too.
        if (item.transform == PictureTransform::Invert ||
            item.transform == PictureTransform::ShiftLeft)
        {
            pMenu->addSeparator();
        }
        // The transform is copied out of the row, because the table is local and gone by the time
        // the item is triggered.
        QAction* pAction = AddChange(*pMenu, item.text, page,
                                     [transform = item.transform](CPictureEditor& editor)
                                     { editor.Transform(transform); });
        pAction->setShortcut(item.shortcut);
    }
    return pMenu;
}

QMenu* AddDrawMenu(QMenuBar& menuBar, CPainterPage& page)
{
    QMenu* pMenu = menuBar.addMenu(QStringLiteral("&Draw"));
    auto* pGroup = new QActionGroup(pMenu);
    // Checking one tool unchecks the one before, so the menu shows a single choice.
    pGroup->setExclusive(true);
    for (const CDrawingToolItem& item : DrawingToolItems())
    {
        QAction* pAction = pMenu->addAction(QString::fromUtf8(item.menuText), &page,
                                            [&page, tool = item.tool] { page.SelectTool(tool); });
        pAction->setShortcut(item.key);
        pAction->setCheckable(true);
        // The menu starts on the tool the editor already has, without selecting it again.
        pAction->setChecked(item.tool == page.Editor().Tool());
        pGroup->addAction(pAction);
    }
    pMenu->addSeparator();
    // Left out of the group and not checkable: it acts on the pen colour and leaves the chosen
    // tool alone.
    pMenu->addAction(QStringLiteral("&Swap black and white"), QKeySequence(Qt::Key_X), &page,
                     &CPainterPage::SwapPenColour);
    return pMenu;
}

QMenu* AddViewMenu(QMenuBar& menuBar, CPainterPage& page)
{
    QMenu* pMenu = menuBar.addMenu(QStringLiteral("&View"));
    QAction* pGrid = pMenu->addAction(QStringLiteral("&Grid"));
    pGrid->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    pGrid->setCheckable(true);
    // Set before the connection below, so that building the menu does not call SetGridShown and
    // repaint the canvas.
    pGrid->setChecked(page.IsGridShown());
    QObject::connect(pGrid, &QAction::toggled, &page, &CPainterPage::SetGridShown);
    return pMenu;
}
} // namespace

CEditorMenus AddEditorMenus(QMenuBar& menuBar, CPainterPage& page)
{
    // Beside the menus, so that no text of the page changes: the picture's
    // file with a mark for unsaved changes, and the cell under the pointer.
    auto* pCorner = new QWidget(&menuBar);
    auto* pLayout = new QHBoxLayout(pCorner);
    const CEditorMenus menus{AddEditMenu(menuBar, page), AddDrawMenu(menuBar, page),
                             AddViewMenu(menuBar, page), pLayout};
    pLayout->setContentsMargins(0, 0, 8, 0);
    pLayout->setSpacing(16);
    // The bar lays its corner out once: the name keeps one width, shortened
    // in the middle when it is longer, its whole path in the tooltip.
    auto* pDocument = new QLabel(pCorner);
    pDocument->setObjectName(QStringLiteral("pictureFile"));
    // The sample text sets the width; a longer title is elided to fit it.
    pDocument->setFixedWidth(
        pDocument->fontMetrics().horizontalAdvance(QStringLiteral("OLED_img000-copy.bmp *")));
    // The label is captured by pointer value and the page by reference, as the timer runs this
    // long after the function has returned.
    const auto showDocument = [pDocument, &page]
    {
        pDocument->setText(pDocument->fontMetrics().elidedText(
            page.DocumentTitle(), Qt::ElideMiddle, pDocument->width()));
        pDocument->setToolTip(page.PictureFile());
    };
    // The first title is shown by hand, since DocumentChanged tells only of later changes.
    showDocument();
    auto* pTool = new QLabel(DrawingToolName(page.Editor().Tool()), pCorner);
    pTool->setObjectName(QStringLiteral("drawingTool"));
    // The widest of all tool names sets the width, so that choosing another tool neither cuts the
    // name off nor shifts the labels beside it.
    int toolWidth = 0;
    for (const CDrawingToolItem& item : DrawingToolItems())
    {
        toolWidth =
            std::max(toolWidth, pTool->fontMetrics().horizontalAdvance(DrawingToolName(item.tool)));
    }
    pTool->setFixedWidth(toolWidth);
    QObject::connect(&page, &CPainterPage::ToolChanged, pTool,
                     [pTool](DrawingTool tool) { pTool->setText(DrawingToolName(tool)); });
    auto* pCell = new QLabel(pCorner);
    pCell->setObjectName(QStringLiteral("pointerCell"));
    // Room for a long cell text, so that the label does not grow as the pointer moves.
    pCell->setMinimumWidth(
        pCell->fontMetrics().horizontalAdvance(QStringLiteral("Cell 127, 63  ")));
    pCell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This order is the order on the screen, from left to right.
    for (QLabel* pLabel : {pDocument, pTool, pCell})
    {
        // Added to the alignment each label has, so the cell label stays on the right and the
        // other two keep their horizontal setting.
        pLabel->setAlignment(pLabel->alignment() | Qt::AlignVCenter);
        pLayout->addWidget(pLabel);
    }
    menuBar.setCornerWidget(pCorner, Qt::TopRightCorner);
    QObject::connect(&page, &CPainterPage::PointerCellChanged, pCell,
                     [pCell](int column, int row) {
                         // A negative column means that the pointer is off the canvas, and the
                         // label is emptied.
                         pCell->setText(column < 0
                                            ? QString()
                                            : QStringLiteral("Cell %1, %2").arg(column).arg(row));
                     });
    // Once for a burst of changes (every point of a stroke tells one).
    auto* pRefresh = new QTimer(pDocument);
    pRefresh->setSingleShot(true);
    // At zero the timer fires when control is back in the event loop. Starting it again while it
    // waits only restarts it, so ten changes within one handler refresh the title once.
    pRefresh->setInterval(0);
    QObject::connect(pRefresh, &QTimer::timeout, pDocument, showDocument);
    // QTimer::start is overloaded; this picks the one without arguments, which keeps the interval
    // set above.
    QObject::connect(&page, &CPainterPage::DocumentChanged, pRefresh, qOverload<>(&QTimer::start));
    return menus;
}

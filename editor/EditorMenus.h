#pragma once

class CPainterPage;
class QMenu;
class QMenuBar;

// The menus AddEditorMenus made: Edit and Draw act on the canvas only.
struct CEditorMenus
{
    QMenu* pEdit;
    QMenu* pDraw;
    QMenu* pView;
};

// Adds the Edit, Draw and View menus for the page to the main window's menu
// bar, and the cell under the pointer in the bar's right-hand corner:
//   Edit: Undo (Ctrl+Z), Redo (Ctrl+Shift+Z, Ctrl+Y), Invert, Flip
//         horizontal, Flip vertical, Rotate 180°, Shift left, right, up, down
//         (Ctrl+arrow keys);
//   Draw: Pen (P), Continuous pen (B), Line (L), Rectangle (R), Filled
//         rectangle (Shift+R), Fill (F), Text (T), one of them checked;
//   View: Grid (Ctrl+G).
// Every item has a mnemonic; the shortcuts work in the whole window.
CEditorMenus AddEditorMenus(QMenuBar& menuBar, CPainterPage& page);

#pragma once

class CPainterPage;
class QMenuBar;

// Adds the Edit, Draw and View menus for the page to the main window's menu
// bar, and the cell under the pointer in the bar's right-hand corner:
//   Edit: Undo (Ctrl+Z), Redo (Ctrl+Shift+Z, Ctrl+Y), Invert, Flip
//         horizontal, Flip vertical, Rotate 180°, Shift left, right, up, down
//         (Ctrl+arrow keys);
//   Draw: Pen (P), Continuous pen (B), Line (L), Rectangle (R), Filled
//         rectangle (Shift+R), Fill (F), Text (T), one of them checked;
//   View: Grid (Ctrl+G).
// Every item has a mnemonic; the shortcuts work in the whole window.
void AddEditorMenus(QMenuBar& menuBar, CPainterPage& page);

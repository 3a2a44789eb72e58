#pragma once

class CPainterPage;
class QMenuBar;
class QWidget;

// Adds the File menu for the page to the main window's menu bar:
//   File: Open... (Ctrl+O, the page's OPEN), Import picture... (Ctrl+I),
//         Save... (Ctrl+S, the page's SAVE), Quit (Ctrl+Q, closes window);
// and Ctrl+V in the whole window, which opens the import dialog on the
// pasted picture. Every item has a mnemonic; none does anything while a
// module command runs, as the page's own controls do nothing then.
void AddFileMenu(QMenuBar& menuBar, QWidget& window, CPainterPage& page);

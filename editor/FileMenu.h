#pragma once

class CPainterPage;
class QMenuBar;

// Adds the File menu for the page to the main window's menu bar:
//   Open... (Ctrl+O) and Save... (Ctrl+S), the page's OPEN and SAVE;
//   Import picture... (Ctrl+I), the import dialog on a picture file;
//   Quit (Ctrl+Q), which closes the window as its close button does;
// and Ctrl+V in the whole window, which opens the import dialog on the
// pasted picture. Every item has a mnemonic; the shortcuts work in the whole
// window.
void AddFileMenu(QMenuBar& menuBar, CPainterPage& page);

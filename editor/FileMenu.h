#pragma once

class CPainterPage;
class QMenuBar;

// Adds the File menu for the page to the main window's menu bar:
//   Open... (Ctrl+O), any picture: a 128 x 64 24-bit BMP as OPEN takes it,
//   another offered to the import; Open recent, the last pictures;
//   Import picture... (Ctrl+I), the import dialog on a picture file;
//   Save (Ctrl+S), the picture's file without a question (Save As when it
//   has none), and Save As... (Ctrl+Shift+S), the save dialog;
//   Quit (Ctrl+Q), which closes the window as its close button does;
// and Ctrl+V in the whole window, which opens the import dialog on the
// pasted picture. Every item has a mnemonic; the shortcuts work in the whole
// window.
void AddFileMenu(QMenuBar& menuBar, CPainterPage& page);

#pragma once

#include <QString>

class QMenuBar;
class QWidget;

// Adds the Help menu to the main window's menu bar:
//   User manual (F1), the user's part of the program's README (compiled
//   in) with its contents (UserManual.h), in a window of its own beside the
//   main window;
//   About Glyphora, the version, the licence and the Qt version.
void AddHelpMenu(QMenuBar& menuBar, QWidget& window);

// The About box's text.
QString AboutText();

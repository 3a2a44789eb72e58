#pragma once

class CPainterPage;
class QMenuBar;
class QWidget;

// The main window's menu bar, above the sheet, with the menus for the page.
QMenuBar* CreateMainMenuBar(QWidget* pWindow, CPainterPage& page);

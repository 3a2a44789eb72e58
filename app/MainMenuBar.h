#pragma once

#include <functional>

class CPainterPage;
class QMenuBar;
class QTabWidget;
class QWidget;

// The main window's menu bar, above the sheet, with the menus for the page.
// The Edit and Draw menus act on the editor's canvas: while another tab of
// the sheet is shown they are disabled, their shortcuts too, so that keys
// mean what they mean on that tab. With showModuleScreen, View has Module
// screen, which brings back the virtual module's screen window.
QMenuBar* CreateMainMenuBar(QWidget* pWindow, CPainterPage& page, QTabWidget& tabs,
                            const std::function<void()>& showModuleScreen);

#pragma once

class CModuleConnection;
class CPainterPage;
class CPlatform;
class QMenuBar;
class QTabWidget;
class QWidget;

// The main window's menu bar, above the sheet, with the menus for the page.
// The Edit and Draw menus act on the editor's canvas: while another tab of
// the sheet is shown they are disabled, their shortcuts too, so that keys
// mean what they mean on that tab. With pModuleScreen (the virtual module's
// screen window), View has Module screen, checked while that window is
// shown, which shows and hides it. The Module menu drives the connection
// (AddModuleMenu).
QMenuBar* CreateMainMenuBar(QWidget* pWindow, CPainterPage& page, QTabWidget& tabs,
                            CModuleConnection& connection, CPlatform& platform,
                            QWidget* pModuleScreen);

#pragma once

class CModuleConnection;
class CPlatform;
class QBoxLayout;
class QMenuBar;
class QWidget;

// Adds the Module menu to the main window's menu bar, and the module's port
// to the bar's corner (before the labels there):
//   Port…, the serial ports present and a field for any device (CPortDialog);
//   the port chosen there is connected, and remembered for the next start
//   once the module answers on it;
//   Connect, while the port is closed; Disconnect and Reconnect while it is
//   open (or its line lost).
// Every item is disabled while a module command runs; every item has a
// mnemonic. The corner tells which port the module is on, "Not connected"
// or a lost line, with the details as its tooltip.
void AddModuleMenu(QMenuBar& menuBar, QBoxLayout& corner, CModuleConnection& connection,
                   CPlatform& platform);

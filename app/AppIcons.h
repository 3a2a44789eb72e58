#pragma once

#include <QIcon>

// Icon 128, the program's main icon, in every size it is drawn at.
QIcon MainIcon();

// The main window's icons: icon 129 at the small sizes of the caption bar,
// icon 128 at the large ones of the task bar and the window switcher.
QIcon WindowIcon();

#include "editor/FileMenu.h"

#include "editor/PageMenuItem.h"

#include <QMenuBar>

void AddFileMenu(QMenuBar& menuBar, CPainterPage& page)
{
    QMenu* pMenu = menuBar.addMenu(QStringLiteral("&File"));
    AddPageItem(*pMenu, "&Open\u2026", page, [&page] { page.OnOpen(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddPageItem(*pMenu, "&Save\u2026", page, [&page] { page.OnSave(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    pMenu->addSeparator();
    // The window asks first, as for its close button, about unsaved changes
    // and a module command that is running.
    pMenu->addAction(QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), &page,
                     [&page] { page.window()->close(); });
}

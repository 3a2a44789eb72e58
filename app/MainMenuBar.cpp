#include "app/MainMenuBar.h"

#include "editor/EditorMenus.h"
#include "editor/FileMenu.h"

#include <QMenuBar>

QMenuBar* CreateMainMenuBar(QWidget* pWindow, CPainterPage& page)
{
    auto* pMenuBar = new QMenuBar(pWindow);
    // A bar inside the window on every desktop, never the desktop's own.
    pMenuBar->setNativeMenuBar(false);
    AddFileMenu(*pMenuBar, page);
    AddEditorMenus(*pMenuBar, page);
    return pMenuBar;
}

#include "app/MainMenuBar.h"

#include "app/HelpMenu.h"
#include "editor/CPainterPage.h"
#include "editor/EditorMenus.h"
#include "editor/FileMenu.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace
{
void EnableMenu(QMenu& menu, bool bEnabled)
{
    menu.menuAction()->setEnabled(bEnabled);
    for (QAction* pAction : menu.actions())
    {
        pAction->setEnabled(bEnabled);
    }
}
} // namespace

QMenuBar* CreateMainMenuBar(QWidget* pWindow, CPainterPage& page, QTabWidget& tabs,
                            const std::function<void()>& showModuleScreen)
{
    auto* pMenuBar = new QMenuBar(pWindow);
    // A bar inside the window on every desktop, never the desktop's own.
    pMenuBar->setNativeMenuBar(false);
    AddFileMenu(*pMenuBar, page);
    const CEditorMenus menus = AddEditorMenus(*pMenuBar, page);
    QObject::connect(&tabs, &QTabWidget::currentChanged, pMenuBar,
                     [&page, &tabs, menus]
                     {
                         const bool bEditor = tabs.currentWidget() == &page;
                         EnableMenu(*menus.pEdit, bEditor);
                         EnableMenu(*menus.pDraw, bEditor);
                     });
    if (showModuleScreen)
    {
        menus.pView->addSeparator();
        menus.pView->addAction(QStringLiteral("&Module screen"), pMenuBar, showModuleScreen);
    }
    AddHelpMenu(*pMenuBar, *pWindow);
    return pMenuBar;
}

#include "app/MainMenuBar.h"

#include "app/HelpMenu.h"
#include "app/ModuleMenu.h"
#include "editor/CPainterPage.h"
#include "editor/EditorMenus.h"
#include "editor/FileMenu.h"

#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace
{
// Keeps a checkable item in step with a window: checked while the window is
// shown, unchecked once it is closed or hidden, whatever did it.
class CShownFollower final : public QObject
{
public:
    CShownFollower(QAction& item, QWidget& window) : QObject(&item), m_item(item)
    {
        m_item.setChecked(window.isVisible());
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show || pEvent->type() == QEvent::Hide)
        {
            m_item.setChecked(pEvent->type() == QEvent::Show);
        }
        return false;
    }

private:
    QAction& m_item;
};

void AddModuleScreenItem(QMenu& view, QWidget& screen, QWidget& window)
{
    view.addSeparator();
    QAction* pItem = view.addAction(QStringLiteral("&Module screen"));
    pItem->setCheckable(true);
    new CShownFollower(*pItem, screen);
    // The screen comes up above the main window, as at start, and the main
    // window keeps the keyboard: its shortcuts go on working at once.
    QObject::connect(pItem, &QAction::triggered, &screen,
                     [&screen, &window](bool bShow)
                     {
                         screen.setAttribute(Qt::WA_ShowWithoutActivating);
                         screen.setVisible(bShow);
                         if (bShow)
                         {
                             screen.raise();
                             window.activateWindow();
                         }
                     });
}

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
                            CModuleConnection& connection, CPlatform& platform,
                            QWidget* pModuleScreen)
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
    if (pModuleScreen != nullptr)
    {
        AddModuleScreenItem(*menus.pView, *pModuleScreen, *pWindow);
    }
    AddModuleMenu(*pMenuBar, *menus.pCorner, connection, platform);
    AddHelpMenu(*pMenuBar, *pWindow);
    return pMenuBar;
}

#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The menu of the bar with the title (mnemonic included), or nullptr.
inline QMenu* FindMenu(const QMenuBar& menuBar, const QString& title)
{
    for (QAction* pAction : menuBar.actions())
    {
        if (pAction->text() == title)
        {
            return pAction->menu();
        }
    }
    return nullptr;
}

// The item of that menu with the text, or nullptr.
inline QAction* FindItem(const QMenuBar& menuBar, const QString& menu, const QString& text)
{
    const QMenu* pMenu = FindMenu(menuBar, menu);
    for (QAction* pAction : pMenu != nullptr ? pMenu->actions() : QList<QAction*>())
    {
        if (pAction->text() == text)
        {
            return pAction;
        }
    }
    return nullptr;
}

#pragma once

#include "editor/CPainterPage.h"

#include <QAction>
#include <QMenu>

// Adds an item for the page to menu: it does its work only while no module
// command runs, as the page's own controls do nothing then.
template <typename TWork>
QAction* AddPageItem(QMenu& menu, const char* text, CPainterPage& page, TWork work)
{
    return menu.addAction(QString::fromUtf8(text), &page,
                          [&page, work]
                          {
                              if (!page.IsCommandRunning())
                              {
                                  work();
                              }
                          });
}

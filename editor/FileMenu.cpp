#include "editor/FileMenu.h"

#include "editor/PageMenuItem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>

void AddFileMenu(QMenuBar& menuBar, CPainterPage& page)
{
    QMenu* pMenu = menuBar.addMenu(QStringLiteral("&File"));
    AddPageItem(*pMenu, "&Open\u2026", page, [&page] { page.OnOpen(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddPageItem(*pMenu, "&Import picture\u2026", page, [&page] { page.OnImportPicture(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    AddPageItem(*pMenu, "&Save\u2026", page, [&page] { page.OnSave(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    pMenu->addSeparator();
    // The window asks first, as for its close button, about unsaved changes
    // and a module command that is running.
    pMenu->addAction(QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), &page,
                     [&page] { page.window()->close(); });

    // Ctrl+V anywhere in the window (a text field pastes its own text): the
    // import dialog on the pasted picture.
    auto* pPaste = new QAction(QStringLiteral("Paste picture"), &page);
    pPaste->setShortcut(QKeySequence::Paste);
    QObject::connect(pPaste, &QAction::triggered, &page,
                     [&page]
                     {
                         const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
                         if (pData != nullptr)
                         {
                             page.ImportFrom(*pData);
                         }
                     });
    page.addAction(pPaste);
}

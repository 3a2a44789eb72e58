#include "editor/FileMenu.h"

#include "editor/PageMenuItem.h"
#include "editor/RecentFiles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>

namespace
{
// Open recent: the last pictures opened or saved, listed afresh each time
// the menu opens.
void AddRecentMenu(QMenu& fileMenu, CPainterPage& page)
{
    QMenu* pRecent = fileMenu.addMenu(QStringLiteral("Open &recent"));
    QObject::connect(pRecent, &QMenu::aboutToShow, pRecent,
                     [pRecent, &page]
                     {
                         pRecent->clear();
                         const QStringList files = RecentFiles();
                         for (int i = 0; i < files.size(); ++i)
                         {
                             const QString& path = files[i];
                             AddPageItem(*pRecent,
                                         QStringLiteral("&%1 %2").arg(i + 1).arg(path).toUtf8(),
                                         page, [&page, path] { page.OpenAnyPicture(path); });
                         }
                         pRecent->setEnabled(!files.isEmpty());
                     });
}
} // namespace

void AddFileMenu(QMenuBar& menuBar, CPainterPage& page)
{
    QMenu* pMenu = menuBar.addMenu(QStringLiteral("&File"));
    AddPageItem(*pMenu, "&Open\u2026", page, [&page] { page.OnFileOpen(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddRecentMenu(*pMenu, page);
    AddPageItem(*pMenu, "&Import picture\u2026", page, [&page] { page.OnImportPicture(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    pMenu->addSeparator();
    AddPageItem(*pMenu, "&Save", page, [&page] { page.OnFileSave(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    AddPageItem(*pMenu, "Save &As\u2026", page, [&page] { page.OnFileSaveAs(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    AddPageItem(*pMenu, "&Export page\u2026", page, [&page] { page.OnExportPage(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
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

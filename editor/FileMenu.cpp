#include "editor/FileMenu.h"

#include "editor/CPainterPage.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

namespace
{
struct CFileItem
{
    const char* text;
    void (CPainterPage::*handler)();
    QKeySequence shortcut;
};
} // namespace

void AddFileMenu(QMenuBar& menuBar, QWidget& window, CPainterPage& page)
{
    QMenu* pMenu = menuBar.addMenu(QStringLiteral("&File"));
    const CFileItem items[] = {
        {"&Open\u2026", &CPainterPage::OnOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"&Import picture\u2026", &CPainterPage::OnImportPicture,
         QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"&Save\u2026", &CPainterPage::OnSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
    };
    for (const CFileItem& item : items)
    {
        QAction* pAction = pMenu->addAction(QString::fromUtf8(item.text), &page,
                                            [&page, handler = item.handler]
                                            {
                                                if (!page.IsCommandRunning())
                                                {
                                                    (page.*handler)();
                                                }
                                            });
        pAction->setShortcut(item.shortcut);
    }
    pMenu->addSeparator();
    pMenu->addAction(QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), &window,
                     &QWidget::close);

    auto* pPaste = new QAction(QStringLiteral("Paste picture"), &window);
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
    window.addAction(pPaste);
}

/*
 * Holds the pages in tabs, each titled by the window title it has when AddPage is called. Create
 * then initialises the editor pages, selects the starting tab and shows the sheet, so pages have
 * to be added before it.
 */
#include "app/CMainSheet.h"

#include "editor/CPainterPage.h"

#include <QTabWidget>
#include <QVBoxLayout>

CMainSheet::CMainSheet(const QString& caption, QWidget* pParent, int selectPage)
    : QWidget(pParent), m_pTabs(new QTabWidget(this)), m_selectPage(selectPage)
{
    setWindowTitle(caption);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->addWidget(m_pTabs);
}

void CMainSheet::AddPage(QWidget* pPage)
{
    m_pTabs->addTab(pPage, pPage->windowTitle());
}

void CMainSheet::Create()
{
    for (int i = 0; i < m_pTabs->count(); ++i)
    {
        if (auto* pEditor = qobject_cast<CPainterPage*>(m_pTabs->widget(i)))
        {
            pEditor->OnInitDialog();
        }
    }
    m_pTabs->setCurrentIndex(m_selectPage);
    adjustSize();
    show();
}

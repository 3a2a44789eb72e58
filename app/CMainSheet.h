#pragma once

#include <QWidget>

class CPainterPage;
class QTabWidget;

// The property sheet inside the main window: a tab control with one tab per
// page, framed by the sheet's margin of 7 pixels on every side.
class CMainSheet final : public QWidget
{
public:
    static constexpr int kMargin = 7;

    CMainSheet(const QString& caption, QWidget* pParent, int selectPage = 0);

    // Adds the page under its own caption; the sheet takes it over.
    void AddPage(QWidget* pPage);

    // Shows the sheet in its parent and runs the editor page's initialisation.
    void Create();

    QTabWidget* Tabs() const { return m_pTabs; }

private:
    QTabWidget* m_pTabs;
    int m_selectPage;
};

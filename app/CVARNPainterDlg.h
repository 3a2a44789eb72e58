#pragma once

#include "editor/CPainterPage.h"

#include <QDialog>
#include <QIcon>

class CMainSheet;
class CPlatform;
class QMenuBar;

// The main window: a fixed-size dialog with a menu bar above its client
// area, which holds the sheet with the editor page. It has no buttons of its
// own; it closes from its frame or with File > Quit. A picture file dropped
// on it, or a picture pasted (Ctrl+V), opens the import dialog.
class CVARNPainterDlg final : public QDialog
{
public:
    static constexpr const char* kCaption = "Glyphora V1.0";

    CVARNPainterDlg(CPlatform& platform, CPageSetup pageSetup);

    // Creates the page and the sheet (which runs the page's initialisation),
    // places the sheet, fills the menu bar and sets the icons.
    void OnInitDialog();

    CPainterPage* Page() const { return m_pPainterPage; }
    CMainSheet* Sheet() const { return m_pMainSheet; }
    QWidget* SheetMarker() const { return m_pSheetMarker; }
    // The window less its menu bar: template 102's client area.
    QWidget* ClientArea() const { return m_pClientArea; }
    QMenuBar* MenuBar() const { return m_pMenuBar; }

protected:
    // Escape does not end the program: the window closes only from its frame.
    void keyPressEvent(QKeyEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    // File: Open..., Import picture..., Save..., Quit; and Ctrl+V.
    void CreateMenus();

    CPlatform& m_platform;
    CPageSetup m_pageSetup;
    QIcon m_hIcon;
    QMenuBar* m_pMenuBar;
    QWidget* m_pClientArea;
    QWidget* m_pSheetMarker; // control 1000: where the sheet goes
    CPainterPage* m_pPainterPage = nullptr;
    CMainSheet* m_pMainSheet = nullptr;
};

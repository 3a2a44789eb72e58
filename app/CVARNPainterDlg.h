#pragma once

#include "editor/CPainterPage.h"

#include <QDialog>
#include <QIcon>

class CMainSheet;
class CPagesController;
class CPagesPage;
class CPlatform;

// The main window: a fixed-size dialog holding the sheet with the editor
// page. It is closed from its frame; it has no buttons of its own. Closed
// while a module command runs, it asks first; if told to, it stops the
// command at its next stopping point and closes once the command has ended.
class CVARNPainterDlg final : public QDialog
{
public:
    static constexpr const char* kCaption = "Glyphora V1.0";

    CVARNPainterDlg(CPlatform& platform, CPageSetup pageSetup);

    // Creates the page and the sheet (which runs the page's initialisation),
    // places the sheet and sets the icons.
    void OnInitDialog();

    CPainterPage* Page() const { return m_pPainterPage; }
    CPagesPage* PagesPage() const { return m_pPagesPage; }
    CPagesController* PagesController() const { return m_pPagesController; }
    CMainSheet* Sheet() const { return m_pMainSheet; }
    QWidget* SheetMarker() const { return m_pSheetMarker; }

    static constexpr const char* kStopAndCloseText =
        "A module command is running. Stop it and close?";

protected:
    // Escape does not end the program: the window closes only from its frame.
    void keyPressEvent(QKeyEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    CPlatform& m_platform;
    CPageSetup m_pageSetup;
    QIcon m_hIcon;
    QWidget* m_pSheetMarker; // control 1000: where the sheet goes
    CPainterPage* m_pPainterPage = nullptr;
    CPagesPage* m_pPagesPage = nullptr; // the Pages tab, beside the editor's
    CPagesController* m_pPagesController = nullptr;
    CMainSheet* m_pMainSheet = nullptr;
    bool m_bCloseWhenIdle = false; // the user chose to stop the command and close
};

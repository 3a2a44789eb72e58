#pragma once

#include "app/WindowSetup.h"
#include "editor/CPainterPage.h"

#include <QDialog>
#include <QIcon>
#include <memory>

class CMainSheet;
class CModuleConnection;
class CPagesPage;
class CPlatform;
class CSessionRunner;
class QMenuBar;

// The main window: a fixed-size dialog holding the menu bar and, below it,
// the sheet with the editor page and the Pages tab. It owns the module
// (CSessionRunner: the session, its thread and the module map's recorder),
// on which both tabs are views, and which the Module menu connects and
// disconnects (CModuleConnection). It is closed from its frame or with File >
// Quit; it has no buttons of its own. Closing asks first when the picture has
// changes that are not saved, and, while a module command runs, whether to
// stop it; if told to, it stops the command at its next stopping point and
// closes once the command has ended. A picture file dropped on it, or a
// picture pasted (Ctrl+V), opens the import dialog.
class CVARNPainterDlg final : public QDialog
{
public:
    static constexpr const char* kCaption = "Glyphora V1.0";

    // Makes the module (CSessionRunner) with its map and, unless offline,
    // begins its start-up connect on the session's thread.
    CVARNPainterDlg(CPlatform& platform, CPageSetup pageSetup);
    ~CVARNPainterDlg() override;

    // The virtual module's screen window of --simulate, which View > Module
    // screen shows and hides: set before OnInitDialog.
    void SetModuleScreen(QWidget* pModuleScreen) { m_pModuleScreen = pModuleScreen; }

    // Creates the page and the sheet (which runs the page's initialisation:
    // it takes the outcome of the start-up connect that the constructor
    // began, opening the port and probing the module, unless offline),
    // places the sheet below the menu bar, sets the icons and gives the page
    // the keyboard focus.
    void OnInitDialog();

    // The program's main icon, which the task bar and the switcher show.
    const QIcon& BigIcon() const { return m_hIcon; }
    CPainterPage* Page() const { return m_pPainterPage; }
    CPagesPage* PagesPage() const { return m_pPagesPage; }
    CMainSheet* Sheet() const { return m_pMainSheet; }
    QWidget* SheetMarker() const { return m_pSheetMarker; }
    QMenuBar* MenuBar() const { return m_pMenuBar; }
    // The Module menu's connection to the module.
    CModuleConnection* Connection() const { return m_pConnection; }
    // The area of the dialog template below the menu bar: marker and sheet.
    QWidget* ClientArea() const { return m_pClient; }

    static constexpr const char* kStopAndCloseText =
        "A module command is running. Stop it and close?";

    // A stop signal to the program: ends it as a close whose questions were
    // all answered Yes, asking nothing. A command in progress stops at its
    // next stopping point (a page being burnt is finished); then the modal
    // run ends, whatever dialog is open, and the port closes as usual.
    void EndWhenIdle();

protected:
    // Escape does not end the program: the window closes only from its frame.
    void keyPressEvent(QKeyEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    CPlatform& m_platform;
    CPageSetup m_pageSetup;
    QIcon m_hIcon;
    QString m_mapProblem; // what went wrong with the module map's file
    QWidget* m_pClient;
    QWidget* m_pSheetMarker; // control 1000: where the sheet goes
    QMenuBar* m_pMenuBar = nullptr;
    // Destroyed before the tabs, which are the window's children: a command
    // still running stops at its next stopping point, then the port closes.
    std::unique_ptr<CSessionRunner> m_pRunner;
    CPainterPage* m_pPainterPage = nullptr;
    CPagesPage* m_pPagesPage = nullptr; // the Pages tab, beside the editor's
    CMainSheet* m_pMainSheet = nullptr;
    CModuleConnection* m_pConnection = nullptr;
    QWidget* m_pModuleScreen = nullptr;
    bool m_bCloseWhenIdle = false; // the user chose to stop the command and close
    bool m_bEndWhenIdle = false;   // a stop signal came: end once no command runs
};

#pragma once

#include "canvas/CCanvas.h"
#include "canvas/CCanvasHost.h"
#include "drawing/CPictureEditor.h"
#include "editor/TextStamp.h"
#include "platform/Platform.h"
#include "protocol/OledPageImage.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CImportPictureDialog;
class CModuleSession;
class CSessionRunner;
class QImage;
class QMimeData;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The editor page: the canvas with the pen choice, the picture buttons, the
// module controls with their page fields, and the status line. It owns the
// canvas raster for its whole life; it is a view on the application's module
// (CSessionRunner): OnInitDialog connects to the module and sets up the
// canvas.
//
// The module commands run on the session's thread: the window stays live
// meanwhile, and the page's controls are disabled, with a busy cursor over
// the page, from the start of any command on the module, the Pages tab's too,
// until it has ended. The status line and the progress bar follow the
// session as it goes.
class CPainterPage final : public QWidget, private CCanvasHost
{
    Q_OBJECT

public:
    // The runner must outlive the page. bOffline: the page opens no port at
    // start-up: painting and files only, no module commands until the
    // window connects one (OnModuleConnected).
    CPainterPage(CPlatform& platform, CSessionRunner& runner, bool bOffline,
                 QWidget* pParent = nullptr);
    ~CPainterPage() override;

    // Page initialisation, run once when the sheet creates the page. May post
    // a quit request (port or module missing, no raster); it always runs to
    // the end.
    void OnInitDialog();

    // Copies the fields to the controls (false) or reads them back (true),
    // in the order page number, status, start page, end page. A read stops
    // at the first field that fails, after its message; returns false then.
    bool UpdateData(bool bSaveAndValidate);

    // Sets the status text and writes every field to its control.
    void SetStatus(const QString& status);

    // A module command was started and has not ended yet.
    bool IsCommandRunning() const { return m_bCommandRunning; }
    // Whether there is a module to drive: the port is open (opened at
    // start-up or by a connect from the menu; a line lost since counts, so
    // that its next command tells the failure).
    bool HasModule() const;
    // A connect from the menu found the module: the module's buttons work,
    // and the offline notice on the status line goes. A disconnect needs
    // nothing: the buttons follow the port at the end of every command.
    void OnModuleConnected();
    // Puts the picture into the canvas through its cells and shows it, as
    // one step of the editing history.
    void LoadPicture(const OledPageImage& image);
    // Puts a page number into PAGE, as if typed, leaving the other fields.
    void SetPageNumber(std::int32_t page);
    // Asks the module command in progress to stop at its next stopping point
    // (the next page of a run; a page whose write has begun is finished).
    // Cancel beside the progress bar and Esc do this for the commands that
    // can stop early.
    void CancelCommand();

    // The control with the given id (ids of ControlId), or nullptr.
    QWidget* Control(int id) const;

    const CCanvas& Canvas() const { return m_canvas; }
    // The picture's tools, steps, undo and redo, and transforms.
    CPictureEditor& Editor() { return m_editor; }
    const CPictureEditor& Editor() const { return m_editor; }
    std::int32_t PageNumber() const { return m_pageNumber; }
    const QString& Status() const { return m_status; }
    std::int32_t StartPage() const { return m_startPage; }
    std::int32_t EndPage() const { return m_endPage; }
    // The dialog units of the page's controls.
    const CDialogBaseUnits& BaseUnits() const { return m_baseUnits; }

    // Button handlers.
    void OnClear();
    void OnBlack();
    void OnWhite();
    // The Draw menu: chooses the tool, with its cursor over the canvas, and
    // swaps the pen's colour as a click on the other of Black and White.
    void SelectTool(DrawingTool tool);
    void SwapPenColour();
    void OnOpen();
    void OnSave();

    // The picture as the File menu's document: the file it was last opened
    // from or saved to (none at first and after CLEAR), with its name and
    // an unsaved-changes mark for the window to show.
    const QString& PictureFile() const { return m_strPictureFile; }
    QString DocumentTitle() const;
    // OPEN of the file without a dialog, and without a message when it is
    // refused (false, the drawing as it was).
    bool OpenPicture(const QString& path);
    // File > Open…: any picture; one that OPEN refuses is offered to the
    // import (OpenAnyPicture). File > Save: the picture's file without a
    // question, or Save As when it has none. File > Save As…: the save
    // dialog, proposing the file's name (or SAVE's name).
    void OnFileOpen();
    bool OpenAnyPicture(const QString& path);
    void OnFileSave();
    void OnFileSaveAs();
    // File > Save, and Save at the close question; true once the picture is
    // written.
    bool SaveToPictureFile();
    // The save dialog proposing the name; true once the picture is written.
    bool SavePictureAs(const QString& proposedName);
    QString ProposedName() const;
    // File > Export page…: the canvas's page into a bin or C file
    // (ExportPagesToFile), proposing the picture's name or PAGE's number.
    void OnExportPage();
    void OnBurnImage();
    void OnDisplay();
    void OnClearScreen();
    void OnErase();

    // Import picture: chooses a file, then ImportPictureFile.
    void OnImportPicture();
    // Opens the import dialog on the picture in the file, or on an image
    // (pasted) with a name to show for it; OK fills every cell with the
    // previewed page. A picture that cannot be imported gets its message and
    // leaves the canvas as it was. True when the canvas took the picture.
    bool ImportPictureFile(const QString& path);
    // For a file OPEN refused: asks whether to import it, when the import
    // can read it, else says why the import cannot either.
    bool OfferImport(const QString& path);
    bool ImportPictureImage(const QImage& image, const QString& name);
    // Dropped or pasted data: a local file first, else an image; nothing
    // while a module command runs.
    static bool CanImportFrom(const QMimeData& data);
    bool ImportFrom(const QMimeData& mimeData);

    // The cell grid over the canvas: on the screen only, never in the
    // raster. Off at first.
    void SetGridShown(bool bShown);
    bool IsGridShown() const { return m_bGridShown; }

    // Whether the window may close now: when the picture has changes that
    // are not saved, only once the user saved them (SAVE's dialog, and the
    // file written) or chose to discard them; Cancel, Esc or a failed save
    // keep the window.
    bool QueryClose();

    // The Text tool's dialog for a text at cell, shown in place while it is
    // edited; a child of the page named kTextDialogName while it is open.
    static constexpr const char* kTextDialogName = "textTool";
    void OpenTextDialog(CellPoint cell);

Q_SIGNALS:
    // Told every status text as SetStatus puts it on the screen.
    void StatusChanged(const QString& status);
    // A module command has ended and the page's controls work again.
    void CommandFinished();
    // The cell under the pointer when it changes; -1, -1 off the canvas.
    void PointerCellChanged(int column, int row);
    // The picture's file or its unsaved changes may have changed.
    void DocumentChanged();
    void ToolChanged(DrawingTool tool);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    void CreateControls();
    bool SetUpCanvas();
    bool RunImportDialog(CImportPictureDialog& dialog);
    bool WritePicture(const std::vector<std::uint8_t>& rgb, const QString& path);
    void SetPictureFile(const QString& path);
    // Tells the cell under a page point when it changes; none: the pointer left.
    void TrackPointerCell(std::optional<QPoint> point);
    // The page's cursor: busy while a module command runs, else over the
    // canvas the chosen tool's, elsewhere the usual one.
    void ShowPointerCursor();

    // CCanvasHost
    void PresentRaster(const CCanvasRaster& raster, const RECT& canvasRect) override;
    void CapturePointer() override;
    void ConfineCursorToCanvas() override;
    void ReleasePointer() override;

    // A command on the module, from either tab: shows the progress bar at 0
    // of progressSteps (none for 0) and, when bCancellable, the Cancel
    // button, and disables the page's controls until it ends.
    void OnCommandStarted(int progressSteps, bool bCancellable);
    void OnCommandFinished();
    // Enables or disables every control of the page that takes input; the
    // module's buttons stay disabled without a module (HasModule).
    void EnableControls(bool bEnable);

    CPlatform& m_platform;
    bool m_bOffline;
    CDialogBaseUnits m_baseUnits;

    CCanvas m_canvas{this};
    CPictureEditor m_editor{m_canvas};
    bool m_bGridShown = false;
    QPoint m_pointerCell{-1, -1};
    CTextStamp m_textStamp; // the Text tool's last settings
    std::int32_t m_saveCounter = 0;
    QString m_strPictureFile; // the file last opened or saved; empty: none
    QRadioButton* m_pBlackButton = nullptr;
    QRadioButton* m_pWhiteButton = nullptr;
    CSessionRunner& m_runner;
    QWidget* m_pCanvasCtrl = nullptr;
    std::int32_t m_pageNumber = 0;
    QString m_status;
    std::int32_t m_startPage = 0;
    std::int32_t m_endPage = 0;

    QLineEdit* m_pPageNumberEdit = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    QLineEdit* m_pStartPageEdit = nullptr;
    QLineEdit* m_pEndPageEdit = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    bool m_bCommandRunning = false;
    // Where the keyboard focus was when the command began, to put it back.
    QPointer<QWidget> m_pFocusBeforeCommand;
};

// The name SAVE proposes for the given save counter: OLED_img001.bmp for 1,
// three digits at least.
QString ProposedSaveName(std::int32_t saveCounter);

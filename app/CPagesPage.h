#pragma once

#include "modulemap/CPageMap.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

class CPageGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// The Pages tab: the module map as a grid of thumbnails, the selected page or
// range and what the map records of it, and the actions on it. The tab asks
// for each action by a signal and is told what became of it (SetBusy,
// SetStatus, SetProgress, SetMap); whoever owns the module session carries
// the actions out.
class CPagesPage final : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* kCaption = "Pages";

    explicit CPagesPage(QWidget* pParent = nullptr);

    void SetMap(const CPageMap& map);
    const CPageMap& Map() const;

    // What runs: nothing (the actions are enabled as the selection allows),
    // a command of the module (every action disabled), a run of pages that
    // can be cancelled (Cancel shown beside the progress bar) or playing
    // (Stop enabled). bModule: whether there is a module to drive at all.
    enum class Activity
    {
        Idle,
        Command,
        CancellableRun,
        Playing,
    };
    void SetActivity(Activity activity);
    void SetModuleAvailable(bool bAvailable);
    void SetStatus(const QString& text);
    // done of total; a total of 0 hides the bar.
    void SetProgress(int done, int total);

    CPageGrid* Grid() const { return m_pGrid; }
    std::int32_t SelectionFirst() const;
    std::int32_t SelectionLast() const;
    // The frames a second of the box; none for the recorded delays.
    std::optional<int> FramesPerSecond() const;
    bool IsLooping() const;

    QCheckBox* LoopBox() const { return m_pLoopBox; }
    QPushButton* LoadButton() const { return m_pLoadButton; }
    QPushButton* DisplayButton() const { return m_pDisplayButton; }
    QPushButton* BurnCanvasButton() const { return m_pBurnCanvasButton; }
    QPushButton* EraseButton() const { return m_pEraseButton; }
    QPushButton* BurnPicturesButton() const { return m_pBurnPicturesButton; }
    QPushButton* PlayButton() const { return m_pPlayButton; }
    QPushButton* StopButton() const { return m_pStopButton; }
    QPushButton* CancelButton() const { return m_pCancelButton; }
    QPushButton* ExportButton() const { return m_pExportButton; }
    // Return in it selects the page typed and shows it.
    QLineEdit* GoToPageField() const { return m_pGoToField; }
    // The thumbnails' size, as the grid's zoom.
    QComboBox* ZoomBox() const { return m_pZoomBox; }
    QSpinBox* FramesPerSecondBox() const { return m_pFpsBox; }
    QLabel* StatusLabel() const { return m_pStatusLabel; }
    QLabel* RecordLabel() const { return m_pRecordLabel; }
    QProgressBar* ProgressBar() const { return m_pProgress; }

Q_SIGNALS:
    void LoadIntoEditorRequested(std::int32_t page);
    void DisplayRequested(std::int32_t page);
    void BurnCanvasRequested(std::int32_t page);
    void EraseRequested(std::int32_t first, std::int32_t last);
    void BurnPicturesRequested(std::int32_t first);
    // fps: none for the recorded delays; loop: until Stop.
    void PlayRequested(std::int32_t first, std::int32_t last, std::optional<int> fps, bool bLoop);
    void StopRequested();
    void CancelRequested();
    void ExportPagesRequested(std::int32_t first, std::int32_t last);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void UpdateActions();
    void ShowSelectionRecord();
    // The tab's places to find a page: Go to page and the zoom, beside the
    // actions.
    QLayout* CreateFinding();
    // What each control does, in its tooltip.
    void SetToolTips();

    CPageGrid* m_pGrid;
    QLabel* m_pRecordLabel;
    QPushButton* m_pLoadButton;
    QPushButton* m_pDisplayButton;
    QPushButton* m_pBurnCanvasButton;
    QPushButton* m_pEraseButton;
    QPushButton* m_pBurnPicturesButton;
    QSpinBox* m_pFpsBox;
    QCheckBox* m_pLoopBox;
    QPushButton* m_pPlayButton;
    QPushButton* m_pStopButton;
    QLabel* m_pStatusLabel;
    QProgressBar* m_pProgress;
    QPushButton* m_pCancelButton;
    QPushButton* m_pExportButton;
    QLineEdit* m_pGoToField;
    QComboBox* m_pZoomBox;
    Activity m_activity = Activity::Idle;
    bool m_bModuleAvailable = true;
};

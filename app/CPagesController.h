#pragma once

#include "app/CPagesPage.h"
#include "editor/CPainterPage.h"
#include "modulemap/CPageMap.h"
#include "playback/CPagePlayer.h"
#include "run/RunOutcome.h"
#include "run/RunPlan.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class CPlatform;
class CSessionRunner;
class QTabWidget;

// Carries out the Pages tab's actions on the application's module (one
// session, one command at a time for both tabs) and shows its module map:
// every page that a run burns or erases, from either tab, is recorded on the
// session's thread as the module acknowledges it, and the tab shows the map
// as it is then.
class CPagesController final : public QObject
{
    Q_OBJECT

public:
    // mapProblem: why the module's map is missing or could not be emptied,
    // shown at once; empty when there is none. The runner and the editor
    // page must outlive the controller.
    CPagesController(CPlatform& platform, CSessionRunner& runner, CPainterPage& editor,
                     CPagesPage& pages, QTabWidget& tabs, const QString& mapProblem,
                     QObject* pParent = nullptr);

    // Reads the map from its file again (another program may have changed
    // it) and shows it; not while a command runs.
    void ReloadMap();

private:
    enum class EOwnCommand
    {
        None, // no command of the tab's own runs
        Display,
        Run, // a run of pages: burns or an erase
        Play,
    };

    void OnLoadIntoEditor(std::int32_t page);
    void OnDisplay(std::int32_t page);
    void OnBurnCanvas(std::int32_t page);
    void OnErase(std::int32_t first, std::int32_t last);
    void OnBurnPictures(std::int32_t first);
    void OnPlay(std::int32_t first, std::int32_t last, std::optional<int> fps, bool bLoop);
    // Export pages…: the recorded pictures of the pages into a file.
    void OnExportPages(std::int32_t first, std::int32_t last);

    // Starts the plan's run of burns.
    void StartBurn(const CRunPlan& plan);
    // The picture files for Burn pictures…, in the order of their names;
    // none when cancelled.
    std::vector<QString> ChoosePictures();
    bool Confirm(const QString& question);
    // Starts a command of the tab's own with start, which hands it to the
    // runner; nothing while a command runs.
    void RunOwnCommand(EOwnCommand kind, CPagesPage::Activity activity,
                       const std::function<bool()>& start);
    void OnStatus(const QString& text);
    // The tab's Cancel (or Esc): a run says at once after which page it stops.
    void OnCancel();
    void OnCommandFinished();
    // After a page of a run was recorded.
    void OnPageRecorded(std::int32_t page, const CPageMap& map, const QString& problems);
    void ShowProblem(const QString& text);
    // Whether the map can be changed, so that a run may begin; the reason
    // shown when not.
    bool MapTakesARun();

    CPlatform& m_platform;
    CSessionRunner& m_runner;
    QPointer<CPainterPage> m_pEditor;
    CPagesPage& m_pages;
    QTabWidget& m_tabs;
    EOwnCommand m_ownCommand = EOwnCommand::None;
    std::int32_t m_currentPage = 0;       // of the command in progress
    bool m_bStopAsked = false;            // the tab's run was asked to stop
    std::optional<CRunOutcome> m_outcome; // of the tab's run that ended
    // The play's outcome, set on the session's thread before its end is told.
    std::shared_ptr<CPlayResult> m_pPlayed;
};

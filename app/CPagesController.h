#pragma once

#include "app/CPagesPage.h"
#include "editor/CPainterPage.h"
#include "pagemap/CMapRecorder.h"
#include "playback/CPagePlayer.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>

class CPlatform;
class CSessionRunner;
class QTabWidget;

// Carries out the Pages tab's actions on the editor page's module session
// (one session, one command at a time for both tabs) and keeps the module
// map: every page that a run burns or erases, from either tab, is recorded
// as the module acknowledges it, and the tab shows the map as it is then.
class CPagesController final : public QObject
{
    Q_OBJECT

public:
    // The editor page must have been initialised (its session exists). The
    // map is setup's module's; it begins empty when setup says so.
    CPagesController(CPlatform& platform, CPainterPage& editor, CPagesPage& pages, QTabWidget& tabs,
                     const CPageSetup& setup, QObject* pParent = nullptr);
    ~CPagesController() override;

    // Reads the map from its file again (another program may have changed
    // it) and shows it; not while a command runs.
    void ReloadMap();

private:
    enum class EOwnCommand
    {
        None, // no command of the tab's own runs
        Display,
        Burn,
        Erase,
        Play,
    };

    void OnLoadIntoEditor(std::int32_t page);
    void OnDisplay(std::int32_t page);
    void OnBurnCanvas(std::int32_t page);
    void OnErase(std::int32_t first, std::int32_t last);
    void OnBurnPictures(std::int32_t first);
    void OnPlay(std::int32_t first, std::int32_t last, std::optional<int> fps, bool bLoop);

    // Burns the pictures into first, first + 1, ... after asking when pages
    // that hold pictures would be burned over.
    void BurnIntoPages(std::int32_t first, const std::vector<CSourcedPicture>& pictures);
    // The picture files for Burn pictures…, in the order of their names;
    // none when cancelled, or when one is refused (after saying which).
    std::vector<CSourcedPicture> ChoosePictures();
    bool Confirm(const QString& question);
    void RunOwnCommand(EOwnCommand kind, CPagesPage::Activity activity, int progressSteps,
                       bool bCancellable, std::function<void(CModuleSession&)> command);
    void OnStatus(const QString& text);
    void OnCommandFinished();
    // On the window's thread, after a page of a run was recorded.
    void OnPageRecorded(std::int32_t page, const CPageMap& map, const QString& problems);
    void ShowProblem(const QString& text);
    // Whether the map can be changed, so that a run may begin; the reason
    // shown when not.
    bool MapTakesARun();
    // On the session's thread: a page the map could not record.
    void StopOwnRunForTheMap();

    CPlatform& m_platform;
    QPointer<CPainterPage> m_pEditor;
    CSessionRunner& m_runner; // the editor's; the handlers on its thread use it
    CPagesPage& m_pages;
    QTabWidget& m_tabs;
    std::optional<CMapRecorder> m_recorder; // none without a folder for the maps
    EOwnCommand m_ownCommand = EOwnCommand::None;
    std::int32_t m_currentPage = 0; // of the run in progress
    std::vector<std::int32_t> m_plannedPages;
    std::vector<std::int32_t> m_completePages;
    std::atomic<bool> m_bMapFailed = false; // in the run in progress
    // The run's outcome, set on the session's thread before its end is told.
    std::shared_ptr<CPlayResult> m_pPlayed;
};

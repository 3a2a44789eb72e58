/*
 * Turns the requests of the Pages tab into commands for the session runner, and the runner's
 * signals back into what the tab shows. Each command of the tab's own starts through
 * RunOwnCommand, which notes its kind in m_ownCommand; the status, progress and finish handlers go
 * by that kind, and OnCommandFinished clears it. Burns and erases first check that the map can be
 * updated, and ask the user where needed, before anything starts. m_currentPage follows the
 * command from page to page and serves the status texts.
 */
#include "app/CPagesController.h"

#include "app/CBurnPicturesFlow.h"
#include "canvas/CanvasPage.h"
#include "editor/CImportPictureDialog.h"
#include "editor/CSessionRunner.h"
#include "modulemap/ModuleMapLocation.h"
#include "platform/FileFolders.h"
#include "platform/Platform.h"
#include "playback/CPagePlayer.h"
#include "run/NameOrder.h"
#include "session/SessionTexts.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <utility>

namespace
{
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

// The map problem given here outlasts the ReloadMap at the end unless that load has a text of its
// own, because ShowProblem passes over empty texts.
CPagesController::CPagesController(CPlatform& platform, CSessionRunner& runner,
                                   CPainterPage& editor, CPagesPage& pages, QTabWidget& tabs,
                                   const QString& mapProblem, QObject* pParent)
    : QObject(pParent), m_platform(platform), m_runner(runner), m_pEditor(&editor), m_pages(pages),
      m_tabs(tabs)
{
    ShowProblem(mapProblem);
    m_pages.SetModuleAvailable(editor.HasModule());

    // Every run's pages, the editor's too, are recorded on the session's
    // thread as they go; the tab learns of them in order.
    connect(&m_runner, &CSessionRunner::PageRecorded, this, &CPagesController::OnPageRecorded);
    // Keeps the page number that OnStatus and OnCancel put into their texts up to date.
    connect(&m_runner, &CSessionRunner::PageBegun, this,
            [this](std::int32_t page) { m_currentPage = page; });
    // Only kept here: OnCommandFinished turns it into the closing text, so it has to arrive before
    // Finished.
    connect(&m_runner, &CSessionRunner::RunEnded, this,
            [this](const CRunOutcome& outcome) { m_outcome = outcome; });
    connect(&m_runner, &CSessionRunner::CommandStarted, this,
            [this](int progressSteps, bool)
            {
                // A command that the tab did not start only locks the tab's actions. For its own
                // command RunOwnCommand has set the activity already, and setting Command here
                // would take away the Stop of a play or the Cancel of a run.
                if (m_ownCommand == EOwnCommand::None)
                {
                    m_pages.SetActivity(CPagesPage::Activity::Command);
                }
                else
                {
                    m_pages.SetProgress(0, progressSteps);
                }
            });
    connect(&m_runner, &CSessionRunner::Finished, this, &CPagesController::OnCommandFinished);
    connect(&m_runner, &CSessionRunner::StatusChanged, this, &CPagesController::OnStatus);
    connect(&m_runner, &CSessionRunner::ProgressChanged, this,
            [this](int done, int total)
            {
                // The progress of the editor's commands is not shown on this tab.
                if (m_ownCommand != EOwnCommand::None)
                {
                    m_pages.SetProgress(done, total);
                }
            });

    connect(&m_pages, &CPagesPage::LoadIntoEditorRequested, this,
            &CPagesController::OnLoadIntoEditor);
    connect(&m_pages, &CPagesPage::DisplayRequested, this, &CPagesController::OnDisplay);
    connect(&m_pages, &CPagesPage::BurnCanvasRequested, this, &CPagesController::OnBurnCanvas);
    connect(&m_pages, &CPagesPage::EraseRequested, this, &CPagesController::OnErase);
    connect(&m_pages, &CPagesPage::BurnPicturesRequested, this, &CPagesController::OnBurnPictures);
    connect(&m_pages, &CPagesPage::PlayRequested, this, &CPagesController::OnPlay);
    connect(&m_pages, &CPagesPage::ExportPagesRequested, this, &CPagesController::OnExportPages);
    connect(&m_pages, &CPagesPage::StopRequested, &editor, &CPainterPage::CancelCommand);
    connect(&m_pages, &CPagesPage::CancelRequested, this, &CPagesController::OnCancel);
    connect(&m_tabs, &QTabWidget::currentChanged, this,
            [this](int index)
            {
                // Another program may have changed the file while a different tab was in front.
                if (m_tabs.widget(index) == &m_pages)
                {
                    ReloadMap();
                }
            });
    ReloadMap();
}

// When the load yields no map, the tab keeps the one it shows and only the problem is told.
void CPagesController::ReloadMap()
{
    // During a run the map comes with each recorded page instead, through OnPageRecorded.
    if (!m_runner.MapStore() || m_runner.IsBusy())
    {
        return;
    }
    std::string warning;
    std::string reason;
    const std::optional<CPageMap> map = m_runner.MapStore()->Load(&warning, &reason);
    if (map)
    {
        m_pages.SetMap(*map);
    }
    // A warning can come along with a loaded map and goes before the reason; with neither, the
    // status line stays as it is.
    ShowProblem(Text(warning.empty() ? reason : warning));
}

// Tries the store with an update that changes nothing, so that a map that cannot be updated is
// found before the module is sent anything. Without a store there is nothing to try and the run
// may go ahead.
bool CPagesController::MapTakesARun()
{
    if (!m_runner.MapStore())
    {
        return true;
    }
    std::string warning;
    std::string reason;
    const bool bTakes =
        m_runner.MapStore()->Update([](CPageMap&) {}, &warning, &reason).has_value();
    ShowProblem(Text(warning));
    if (!bTakes)
    {
        // Takes the place of a warning on the status line; the debug output has both.
        ShowProblem(Text(reason) + QStringLiteral("; nothing was sent."));
    }
    return bTakes;
}

// Callers pass their text unchecked: an empty one leaves the status line alone and does not wipe
// an earlier message.
void CPagesController::ShowProblem(const QString& text)
{
    if (!text.isEmpty())
    {
        m_pages.SetStatus(text.trimmed());
        m_platform.DebugOutput(text.trimmed());
    }
}

bool CPagesController::Confirm(const QString& question)
{
    return m_platform.ShowMessage(&m_pages, question, ProgramCaption(), MessageButtons::YesNo,
                                  MessageIcon::Question) == MessageAnswer::Yes;
}

// Calls start before it returns, so the callers' lambdas can hold references to their own
// arguments. What goes on to the runner from there needs copies.
void CPagesController::RunOwnCommand(EOwnCommand kind, CPagesPage::Activity activity,
                                     const std::function<bool()>& start)
{
    if (m_runner.IsBusy())
    {
        return;
    }
    // Set before start, so that signals sent while the command starts already find its kind, and
    // no outcome or stop request is left from the command before. A start that returns false is
    // undone below.
    m_ownCommand = kind;
    m_outcome.reset();
    m_bStopAsked = false;
    m_pages.SetActivity(activity);
    if (!start())
    {
        m_ownCommand = EOwnCommand::None;
        m_pages.SetActivity(CPagesPage::Activity::Idle);
    }
}

void CPagesController::OnStatus(const QString& text)
{
    switch (m_ownCommand)
    {
    // The editor's commands have their status texts elsewhere; here they would overwrite the tab's
    // last message.
    case EOwnCommand::None:
        return;
    case EOwnCommand::Display:
        m_pages.SetStatus(text);
        return;
    case EOwnCommand::Play:
        // At several frames a second only a failure is worth showing.
        if (text == QString::fromLatin1(SessionTexts::kDisplayFailed))
        {
            m_pages.SetStatus(QStringLiteral("page %1: %2").arg(m_currentPage).arg(text));
        }
        return;
    case EOwnCommand::Run:
        // Once a stop is asked for, the notice stays until the run's last line.
        if (!m_bStopAsked)
        {
            m_pages.SetStatus(QStringLiteral("page %1: %2").arg(m_currentPage).arg(text));
        }
        return;
    }
}

// The notice is given once a run, but each call passes the cancel on, since Esc can come again
// after the button is disabled.
void CPagesController::OnCancel()
{
    if (m_ownCommand == EOwnCommand::Run && !m_bStopAsked)
    {
        // Said at once: the page in progress may take seconds yet.
        m_bStopAsked = true;
        m_pages.SetStatus(Text(StoppingText(m_currentPage)));
        // SetActivity enables it again for the next command.
        m_pages.CancelButton()->setEnabled(false);
    }
    if (m_pEditor)
    {
        m_pEditor->CancelCommand();
    }
}

// The map comes with the signal, so the file is not read again while the run goes on.
void CPagesController::OnPageRecorded(std::int32_t page, const CPageMap& map,
                                      const QString& problems)
{
    m_currentPage = page;
    m_pages.SetMap(map);
    ShowProblem(problems);
}

// Also called for commands the tab did not start: then finished is None, and only the module's
// availability and the idle state are brought up to date.
void CPagesController::OnCommandFinished()
{
    // Taken and cleared in one step, so that the tab counts as free from here on while the closing
    // text can still go by the kind.
    const EOwnCommand finished = std::exchange(m_ownCommand, EOwnCommand::None);
    // A connect or a disconnect from the menu may have changed the module.
    if (m_pEditor)
    {
        m_pages.SetModuleAvailable(m_pEditor->HasModule());
    }
    m_pages.SetActivity(CPagesPage::Activity::Idle);
    if (finished == EOwnCommand::Play && m_pPlayed)
    {
        // A Display that failed has said so already.
        if (m_pPlayed->bStopped)
        {
            m_pages.SetStatus(QStringLiteral("Stopped after page %1.").arg(m_currentPage));
        }
        else if (!m_pPlayed->failed)
        {
            m_pages.SetStatus(QStringLiteral("Played %1 frames.").arg(m_pPlayed->framesShown));
        }
    }
    // Without an outcome the last status text of the run stays.
    if (finished == EOwnCommand::Run && m_outcome)
    {
        // The tab's Cancel was the user's own: the stop is not told again.
        m_pages.SetStatus(Text(RunOutcomeText(*m_outcome, false)));
    }
}

// Checks the state again after the reload, because the page may have been erased or changed since
// the button was enabled; it then does nothing.
void CPagesController::OnLoadIntoEditor(std::int32_t page)
{
    ReloadMap();
    // A reference into the tab's map, so it is taken after ReloadMap, which may replace that map.
    const CPageRecord& record = m_pages.Map().Page(page);
    if (!m_pEditor || record.state != PageState::Written)
    {
        return;
    }
    m_pEditor->LoadPicture(record.image);
    // The next Burn image goes back into the page the picture came from.
    m_pEditor->SetPageNumber(page);
    m_tabs.setCurrentWidget(m_pEditor);
}

// The inner lambda copies the page number, since the session may run it after this method has
// returned.
void CPagesController::OnDisplay(std::int32_t page)
{
    m_currentPage = page;
    RunOwnCommand(
        EOwnCommand::Display, CPagesPage::Activity::Command,
        [&]
        { return m_runner.Run([page](CModuleSession& session) { session.DisplayPage(page); }); });
}

// The order matters: the plan and the map are checked before the user is asked, so nobody confirms
// a burn that cannot start.
void CPagesController::OnBurnCanvas(std::int32_t page)
{
    if (!m_pEditor)
    {
        return;
    }
    CSourcedPicture picture;
    PackPageImage(m_pEditor->Canvas(), picture.image);
    std::string problem;
    const std::optional<CRunPlan> plan = CRunPlan::Consecutive(page, {picture}, &problem);
    if (!plan)
    {
        m_platform.ShowMessage(&m_pages, Text(problem), ProgramCaption());
        return;
    }
    if (!MapTakesARun())
    {
        return;
    }
    // The question has to name the pages recorded in the file now, not those of the map last
    // shown.
    ReloadMap();
    const std::vector<std::int32_t> written = plan->RecordedPages(m_pages.Map());
    const QString question =
        written.size() == 1 ? QStringLiteral(" Burn over it?") : QStringLiteral(" Burn over them?");
    if (!written.empty() && !Confirm(RecordedPagesText(written) + question))
    {
        return;
    }
    StartBurn(*plan);
}

void CPagesController::OnErase(std::int32_t first, std::int32_t last)
{
    // Both ends count: pages 10 to 12 make 3, and the question says about 3 seconds.
    const int count = last - first + 1;
    const QString question =
        count == 1 ? QStringLiteral("Erase page %1? It takes about a second.").arg(first)
                   : QStringLiteral("Erase pages %1 to %2? It takes about %3 seconds.")
                         .arg(first)
                         .arg(last)
                         .arg(count);
    // When the map takes no update the question is not asked; MapTakesARun has shown the reason.
    if (!MapTakesARun() || !Confirm(question))
    {
        return;
    }
    m_currentPage = first;
    // An erase can be cancelled even when it is of one page, unlike a burn of one in StartBurn.
    RunOwnCommand(EOwnCommand::Run, CPagesPage::Activity::CancellableRun,
                  [&] { return m_runner.RunErase(first, last, {}); });
}

// Only the file names are compared, not the folders they are in.
std::vector<QString> CPagesController::ChoosePictures()
{
    std::vector<QString> paths = m_platform.ChooseOpenFiles(
        &m_pages, QString::fromLatin1(CImportPictureDialog::kFileFilter));
    // In the order of their names, numbers counted as numbers: frame2 before
    // frame10.
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b)
              {
                  return IsNameBefore(QFileInfo(a).fileName().toStdString(),
                                      QFileInfo(b).fileName().toStdString());
              });
    return paths;
}

void CPagesController::OnBurnPictures(std::int32_t first)
{
    const std::vector<QString> paths = ChoosePictures();
    if (paths.empty() || !MapTakesARun())
    {
        return;
    }
    // Every frame of each, through the import with the settings that the
    // Import picture dialog shows first, into pages.
    CBurnPicturesFlow flow(m_platform, m_pages, m_runner.Session().Timing());
    const std::optional<CRunPlan> plan = flow.Plan(first, paths,
                                                   [this](const CRunPlan& planned)
                                                   {
                                                       // Read when the flow asks for the recorded pages, so
                                                       // that the answer fits the file at that moment.
                                                       ReloadMap();
                                                       return planned.RecordedPages(m_pages.Map());
                                                   });
    if (plan)
    {
        // Only once there is a plan: files chosen for a burn that is then given up leave the
        // remembered folder as it was.
        RememberFolderOf(paths.front());
        StartBurn(*plan);
    }
}

// The plan must have at least one item. With two or more the run gets the Cancel button and Esc;
// with one there is no later page to stop before, so it runs as a plain command.
void CPagesController::StartBurn(const CRunPlan& plan)
{
    m_currentPage = plan.Items().front().page;
    RunOwnCommand(EOwnCommand::Run,
                  plan.Items().size() > 1 ? CPagesPage::Activity::CancellableRun
                                          : CPagesPage::Activity::Command,
                  [&] { return m_runner.RunBurn(plan, {}); });
}

// Without fps the frame delays recorded with the pages are used.
void CPagesController::OnPlay(std::int32_t first, std::int32_t last, std::optional<int> fps,
                              bool bLoop)
{
    ReloadMap();
    std::string problem;
    const std::optional<std::vector<CPlayFrame>> frames = PlayFrames(
        m_pages.Map(), first, last, fps ? std::optional<double>(*fps) : std::nullopt, &problem);
    if (!frames)
    {
        m_platform.ShowMessage(&m_pages, Text(problem), ProgramCaption());
        return;
    }
    // A new result for each play, shared with the lambda on the session's thread: the player fills
    // it there and OnCommandFinished reads it here.
    m_pPlayed = std::make_shared<CPlayResult>();
    m_currentPage = first;
    m_pages.SetStatus(QStringLiteral("Playing pages %1 to %2.").arg(first).arg(last));
    // No count means playing on until stopped; 1 plays the pages once.
    const std::optional<std::uint32_t> loops = bLoop ? std::nullopt : std::optional(1u);
    RunOwnCommand(
        EOwnCommand::Play, CPagesPage::Activity::Playing,
        [&]
        {
            return m_runner.Run(
                [this, frames = *frames, loops, pPlayed = m_pPlayed](CModuleSession& session)
                {
                    const CPagePlayer player;
                    *pPlayed = player.Play(
                        frames, loops,
                        [&](std::int32_t page)
                        {
                            // Queued, because this runs on the session's thread while
                            // m_currentPage belongs to the controller's.
                            QMetaObject::invokeMethod(
                                this, [this, page] { m_currentPage = page; }, Qt::QueuedConnection);
                            return session.DisplayPage(page);
                        },
                        [&] { return session.IsCancelRequested(); });
                },
                0, true);
        });
}

#include "app/CPagesController.h"

#include "canvas/CanvasPage.h"
#include "editor/CImportPictureDialog.h"
#include "editor/CSessionRunner.h"
#include "imageio/PictureFrames.h"
#include "pagemap/ModuleMapLocation.h"
#include "pagemap/PageRecordText.h"
#include "platform/Platform.h"
#include "playback/CPagePlayer.h"
#include "protocol/ModuleProtocol.h"
#include "session/SessionTexts.h"
#include "util/Utf8Path.h"

#include <QFileInfo>
#include <QTabWidget>
#include <algorithm>

namespace
{
// Whether name a comes before b, a run of digits counted as its number, so
// that frame2 comes before frame10 (whatever the locale's collation can do).
bool IsNameBefore(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size())
    {
        if (a[i].isDigit() && b[j].isDigit())
        {
            const qsizetype iStart = i;
            const qsizetype jStart = j;
            while (i < a.size() && a[i].isDigit())
            {
                ++i;
            }
            while (j < b.size() && b[j].isDigit())
            {
                ++j;
            }
            // Leading zeros skipped; then the longer run is the larger number.
            QStringView x = QStringView(a).mid(iStart, i - iStart);
            QStringView y = QStringView(b).mid(jStart, j - jStart);
            while (x.size() > 1 && x.front() == u'0')
            {
                x = x.mid(1);
            }
            while (y.size() > 1 && y.front() == u'0')
            {
                y = y.mid(1);
            }
            if (x.size() != y.size())
            {
                return x.size() < y.size();
            }
            if (const int order = x.compare(y); order != 0)
            {
                return order < 0;
            }
            continue;
        }
        if (a[i] != b[j])
        {
            return a[i] < b[j];
        }
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

CPagesController::CPagesController(CPlatform& platform, CPainterPage& editor, CPagesPage& pages,
                                   QTabWidget& tabs, const CPageSetup& setup, QObject* pParent)
    : QObject(pParent), m_platform(platform), m_pEditor(&editor), m_runner(editor.SessionRunner()),
      m_pages(pages), m_tabs(tabs)
{
    std::string reason;
    if (const std::optional<std::filesystem::path> path = ModuleMapPath(setup.moduleName, &reason))
    {
        m_recorder.emplace(CPageMapStore(*path));
        if (setup.bFreshModuleMap && !CPageMapStore(*path).Save(CPageMap(), &reason))
        {
            ShowProblem(Text(reason));
        }
    }
    else
    {
        ShowProblem(Text(reason));
    }
    m_pages.SetModuleAvailable(editor.HasModule());

    // The pages of every run, the editor's too, are recorded on the session's
    // thread as they go; the tab learns of them in order, queued.
    editor.SessionRunner().SetPageHandlers(
        [this](std::int32_t page)
        {
            if (!m_recorder)
            {
                return;
            }
            if (!m_recorder->PageBegun(page))
            {
                StopOwnRunForTheMap();
            }
            QMetaObject::invokeMethod(
                this,
                [this, page, map = m_recorder->Map(), problems = Text(m_recorder->TakeProblems())]
                { OnPageRecorded(page, map, problems); },
                Qt::QueuedConnection);
        },
        [this](const CPageResult& result)
        {
            if (!m_recorder)
            {
                return;
            }
            if (!m_recorder->PageDone(result.page, result.bErased, result.bWritten))
            {
                StopOwnRunForTheMap();
            }
            if (result.bErased && (result.bWritten || m_ownCommand != EOwnCommand::Burn))
            {
                m_completePages.push_back(result.page);
            }
            QMetaObject::invokeMethod(
                this,
                [this, page = result.page, map = m_recorder->Map(),
                 problems = Text(m_recorder->TakeProblems())]
                { OnPageRecorded(page, map, problems); },
                Qt::QueuedConnection);
        });
    connect(&editor, &CPainterPage::CanvasBurnBegins, this,
            [this](std::int32_t page, const OledPageImage& image)
            {
                if (m_recorder)
                {
                    m_recorder->ExpectBurn(page, {image, {}});
                }
            });
    connect(&editor, &CPainterPage::CommandStarted, this,
            [this]
            {
                if (m_ownCommand == EOwnCommand::None)
                {
                    m_pages.SetActivity(CPagesPage::Activity::Command);
                }
            });
    connect(&editor, &CPainterPage::CommandFinished, this, &CPagesController::OnCommandFinished);
    CSessionRunner& runner = editor.SessionRunner();
    connect(&runner, &CSessionRunner::StatusChanged, this, &CPagesController::OnStatus);
    connect(&runner, &CSessionRunner::ProgressChanged, this,
            [this](int done, int total)
            {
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
    connect(&m_pages, &CPagesPage::StopRequested, &editor, &CPainterPage::CancelCommand);
    connect(&m_pages, &CPagesPage::CancelRequested, &editor, &CPainterPage::CancelCommand);
    connect(&m_tabs, &QTabWidget::currentChanged, this,
            [this](int index)
            {
                if (m_tabs.widget(index) == &m_pages)
                {
                    ReloadMap();
                }
            });
    ReloadMap();
}

CPagesController::~CPagesController()
{
    if (m_pEditor)
    {
        m_pEditor->SessionRunner().SetPageHandlers({}, {});
    }
}

void CPagesController::ReloadMap()
{
    if (!m_recorder || (m_pEditor && m_pEditor->IsCommandRunning()))
    {
        return;
    }
    std::string warning;
    std::string reason;
    const std::optional<CPageMap> map = m_recorder->Store().Load(&warning, &reason);
    if (map)
    {
        m_pages.SetMap(*map);
    }
    ShowProblem(Text(warning.empty() ? reason : warning));
}

bool CPagesController::MapTakesARun()
{
    if (!m_recorder)
    {
        return true;
    }
    std::string warning;
    std::string reason;
    const bool bTakes = m_recorder->Store().Update([](CPageMap&) {}, &warning, &reason).has_value();
    ShowProblem(Text(warning));
    if (!bTakes)
    {
        ShowProblem(Text(reason) + QStringLiteral("; nothing was sent."));
    }
    return bTakes;
}

void CPagesController::StopOwnRunForTheMap()
{
    // The editor's own commands run as they always do; a run of this tab
    // stops after the page, so that no page goes out unrecorded.
    if (m_ownCommand == EOwnCommand::Burn || m_ownCommand == EOwnCommand::Erase)
    {
        m_bMapFailed = true;
        m_runner.Cancel();
    }
}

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
    return m_platform.ShowMessage(&m_pages, question, {}, MessageButtons::YesNo,
                                  MessageIcon::Question) == MessageAnswer::Yes;
}

void CPagesController::RunOwnCommand(EOwnCommand kind, CPagesPage::Activity activity,
                                     int progressSteps, bool bCancellable,
                                     std::function<void(CModuleSession&)> command)
{
    if (!m_pEditor || m_pEditor->IsCommandRunning())
    {
        return;
    }
    m_ownCommand = kind;
    m_bMapFailed = false;
    m_completePages.clear();
    m_pages.SetActivity(activity);
    m_pages.SetProgress(0, progressSteps);
    m_pEditor->RunModuleCommand(progressSteps, bCancellable, std::move(command));
}

void CPagesController::OnStatus(const QString& text)
{
    switch (m_ownCommand)
    {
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
    case EOwnCommand::Burn:
    case EOwnCommand::Erase:
        m_pages.SetStatus(QStringLiteral("page %1: %2").arg(m_currentPage).arg(text));
        return;
    }
}

void CPagesController::OnPageRecorded(std::int32_t page, const CPageMap& map,
                                      const QString& problems)
{
    m_currentPage = page;
    m_pages.SetMap(map);
    ShowProblem(problems);
}

void CPagesController::OnCommandFinished()
{
    const EOwnCommand finished = std::exchange(m_ownCommand, EOwnCommand::None);
    if (m_recorder)
    {
        m_recorder->ForgetBurns();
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
    if (finished == EOwnCommand::Burn || finished == EOwnCommand::Erase)
    {
        std::vector<std::int32_t> notDone;
        for (const std::int32_t page : m_plannedPages)
        {
            if (std::find(m_completePages.begin(), m_completePages.end(), page) ==
                m_completePages.end())
            {
                notDone.push_back(page);
            }
        }
        QString text = QStringLiteral("Complete: %1")
                           .arg(m_completePages.empty() ? QStringLiteral("none")
                                                        : Text(PageRangesText(m_completePages)));
        if (!notDone.empty())
        {
            text += (finished == EOwnCommand::Burn ? QStringLiteral("; not burned: ")
                                                   : QStringLiteral("; not erased: ")) +
                    Text(PageRangesText(notDone));
        }
        text += QStringLiteral(".");
        if (m_bMapFailed)
        {
            text += QStringLiteral(" Stopped: the module map could not record every page.");
        }
        m_pages.SetStatus(text);
    }
}

void CPagesController::OnLoadIntoEditor(std::int32_t page)
{
    ReloadMap();
    const CPageRecord& record = m_pages.Map().Page(page);
    if (!m_pEditor || record.state != PageState::Written)
    {
        return;
    }
    m_pEditor->LoadPicture(record.image);
    m_tabs.setCurrentWidget(m_pEditor);
}

void CPagesController::OnDisplay(std::int32_t page)
{
    m_currentPage = page;
    RunOwnCommand(EOwnCommand::Display, CPagesPage::Activity::Command, 0, false,
                  [page](CModuleSession& session) { session.DisplayPage(page); });
}

void CPagesController::OnBurnCanvas(std::int32_t page)
{
    if (!m_pEditor)
    {
        return;
    }
    CSourcedPicture picture;
    PackPageImage(m_pEditor->Canvas(), picture.image);
    BurnIntoPages(page, {picture});
}

void CPagesController::OnErase(std::int32_t first, std::int32_t last)
{
    const int count = last - first + 1;
    const QString question =
        count == 1 ? QStringLiteral("Erase page %1? It takes about a second.").arg(first)
                   : QStringLiteral("Erase pages %1 to %2? It takes about %3 seconds.")
                         .arg(first)
                         .arg(last)
                         .arg(count);
    if (!MapTakesARun() || !Confirm(question))
    {
        return;
    }
    m_plannedPages.clear();
    for (std::int32_t page = first; page <= last; ++page)
    {
        m_plannedPages.push_back(page);
    }
    m_currentPage = first;
    RunOwnCommand(EOwnCommand::Erase, CPagesPage::Activity::CancellableRun, count, true,
                  [first, last](CModuleSession& session) { session.EraseRange(first, last); });
}

std::vector<CSourcedPicture> CPagesController::ChoosePictures()
{
    std::vector<QString> paths = m_platform.ChooseOpenFiles(
        &m_pages, QString::fromLatin1(CImportPictureDialog::kFileFilter));
    // In the order of their names, numbers counted as numbers: frame2 before
    // frame10.
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b)
              { return IsNameBefore(QFileInfo(a).fileName(), QFileInfo(b).fileName()); });
    // Every frame of each, through the import with the settings of the
    // Import picture dialog's last OK, into pages.
    const CPictureSettings settings = CImportPictureDialog::StoredSettings();
    std::vector<CSourcedPicture> pictures;
    for (const QString& path : paths)
    {
        const std::string fileName = QFileInfo(path).fileName().toStdString();
        CPictureProblem problem;
        const EPictureFramesOutcome outcome = RenderPictureFrames(
            PathFromUtf8(path.toStdString()), settings, 0, true,
            [&](std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)
            {
                CSourcedPicture& picture = pictures.emplace_back();
                picture.image = page;
                picture.source.fileName = fileName;
                if (delayMs > 0)
                {
                    picture.source.frame = std::uint32_t(frame);
                    picture.source.delayMs = std::uint32_t(delayMs);
                }
                return true;
            },
            &problem);
        if (outcome != EPictureFramesOutcome::Done)
        {
            m_platform.ShowMessage(
                &m_pages,
                QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(),
                                             QString::fromStdString(PictureProblemText(problem))),
                {}, MessageButtons::Ok, MessageIcon::None, path);
            return {};
        }
    }
    return pictures;
}

void CPagesController::OnBurnPictures(std::int32_t first)
{
    BurnIntoPages(first, ChoosePictures());
}

void CPagesController::BurnIntoPages(std::int32_t first,
                                     const std::vector<CSourcedPicture>& pictures)
{
    const auto count = std::int32_t(pictures.size());
    const std::int32_t last = first + count - 1;
    if (count == 0)
    {
        return;
    }
    if (last > ModuleProtocol::kLastPage)
    {
        m_platform.ShowMessage(&m_pages, QStringLiteral("%1 pages from page %2 would end at page "
                                                        "%3; the module's last page is %4.")
                                             .arg(count)
                                             .arg(first)
                                             .arg(last)
                                             .arg(ModuleProtocol::kLastPage));
        return;
    }
    if (!MapTakesARun())
    {
        return;
    }
    ReloadMap();
    std::vector<std::int32_t> written;
    for (std::int32_t page = first; page <= last; ++page)
    {
        if (m_pages.Map().Page(page).state == PageState::Written)
        {
            written.push_back(page);
        }
    }
    const QString question =
        written.size() == 1
            ? QStringLiteral("Page %1 holds a picture that the module map records. Burn over it?")
            : QStringLiteral("Pages %1 hold pictures that the module map records. Burn over "
                             "them?");
    if (!written.empty() && !Confirm(question.arg(Text(PageRangesText(written)))))
    {
        return;
    }
    std::vector<CPageBurn> burns;
    m_plannedPages.clear();
    for (std::int32_t i = 0; i < count; ++i)
    {
        burns.push_back({.page = first + i, .image = pictures[std::size_t(i)].image});
        m_plannedPages.push_back(first + i);
        if (m_recorder)
        {
            m_recorder->ExpectBurn(first + i, pictures[std::size_t(i)]);
        }
    }
    m_currentPage = first;
    RunOwnCommand(EOwnCommand::Burn,
                  count > 1 ? CPagesPage::Activity::CancellableRun : CPagesPage::Activity::Command,
                  count * int(CModuleLink::kWritePageBytes), count > 1,
                  [burns](CModuleSession& session) { session.BurnPages(burns); });
}

void CPagesController::OnPlay(std::int32_t first, std::int32_t last, std::optional<int> fps,
                              bool bLoop)
{
    ReloadMap();
    std::string problem;
    const std::optional<std::vector<CPlayFrame>> frames = PlayFrames(
        m_pages.Map(), first, last, fps ? std::optional<double>(*fps) : std::nullopt, &problem);
    if (!frames)
    {
        m_platform.ShowMessage(&m_pages, Text(problem));
        return;
    }
    m_pPlayed = std::make_shared<CPlayResult>();
    m_currentPage = first;
    m_pages.SetStatus(QStringLiteral("Playing pages %1 to %2.").arg(first).arg(last));
    const std::optional<std::uint32_t> loops = bLoop ? std::nullopt : std::optional(1u);
    RunOwnCommand(EOwnCommand::Play, CPagesPage::Activity::Playing, 0, true,
                  [this, frames = *frames, loops, pPlayed = m_pPlayed](CModuleSession& session)
                  {
                      const CPagePlayer player;
                      *pPlayed = player.Play(
                          frames, loops,
                          [&](std::int32_t page)
                          {
                              QMetaObject::invokeMethod(
                                  this, [this, page] { m_currentPage = page; },
                                  Qt::QueuedConnection);
                              return session.DisplayPage(page);
                          },
                          [&] { return session.IsCancelRequested(); });
                  });
}

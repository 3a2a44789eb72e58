/*
 * Takes a list of picture files to a run plan that the user has agreed to. Plan first checks the
 * page range against the frame counts in the files' headers, then lets the import dialog collect
 * settings on the first file, renders every frame with them and shows the summary. Back returns to
 * the same dialog object, which lives outside the loop. Start is the one way out with a plan; it
 * is handed to the caller, and no page is burned here.
 */
#include "app/CBurnPicturesFlow.h"

#include "app/CBurnSummaryDialog.h"
#include "editor/CImportPictureDialog.h"
#include "modulemap/PageRecordText.h"
#include "platform/Platform.h"
#include "readers/PictureBatch.h"
#include "readers/PictureReader.h"
#include "run/RunEstimate.h"
#include "run/RunPlan.h"
#include "util/PrintableName.h"
#include "util/Utf8Path.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace
{
QString ShownName(const QString& path)
{
    return QString::fromStdString(PrintableName(QFileInfo(path).fileName().toStdString()));
}

// Which pictures the dialog's settings go to.
QString SettingsNote(const std::vector<QString>& paths, std::int32_t firstFrames)
{
    // paths must not be empty, as each branch reads its front; Plan returns before this for an
    // empty list.
    if (paths.size() > 1)
    {
        // The name goes in last: chained arg calls scan the text again, and a %1 inside a file
        // name would otherwise be taken for a place to fill.
        return QStringLiteral("These settings go to every frame of the %1 files chosen; the "
                              "preview shows the first, %2.")
            .arg(paths.size())
            .arg(ShownName(paths.front()));
    }
    if (firstFrames > 1)
    {
        return QStringLiteral("These settings go to all %1 frames of %2; the preview shows the "
                              "frame chosen below.")
            .arg(firstFrames)
            .arg(ShownName(paths.front()));
    }
    return QStringLiteral("These settings make the page of %1.").arg(ShownName(paths.front()));
}

// The frames of the files by their headers, a page each in the run; a file
// that cannot be opened counts one, its refusal coming when it is read.
std::size_t FramesInFiles(const std::vector<QString>& paths)
{
    // Three files, one of 4 frames, one of 1 and one that does not open, count 4 + 1 + 1 = 6.
    std::size_t frames = 0;
    for (const QString& path : paths)
    {
        CPictureReader reader;
        const std::int32_t count =
            reader.Open(PathFromUtf8(path.toStdString())) ? reader.FrameCount() : -1;
        // A negative frame count from an opened file is treated like a refused one, which also
        // keeps it from wrapping round in the cast.
        frames += count >= 0 ? std::size_t(count) : 1;
    }
    return frames;
}
} // namespace

QString RecordedPagesText(const std::vector<std::int32_t>& pages)
{
    // The number of pages picks the wording, not the number of ranges. An empty list would give a
    // sentence without a page, so Plan asks only when some are recorded.
    return (pages.size() == 1
                ? QStringLiteral("Page %1 holds a picture that the module map records.")
                : QStringLiteral("Pages %1 hold pictures that the module map records."))
        .arg(QString::fromStdString(PageRangesText(pages)));
}

CBurnPicturesFlow::CBurnPicturesFlow(CPlatform& platform, QWidget& owner, const CLineTiming& timing)
    : m_platform(platform), m_owner(owner), m_timing(timing)
{
}

std::optional<CRunPlan> CBurnPicturesFlow::Plan(std::int32_t first,
                                                const std::vector<QString>& paths,
                                                const RecordedPages& recordedPages)
{
    if (paths.empty())
    {
        return std::nullopt;
    }
    // Frames past the module's last page are refused before any setting is
    // asked for.
    if (const std::optional<std::string> problem =
            RangeProblem(first, FramesInFiles(paths), "frames"))
    {
        m_platform.ShowMessage(&m_owner, QString::fromStdString(*problem), ProgramCaption());
        return std::nullopt;
    }
    CImportPictureDialog dialog(&m_owner);
    CPictureProblem problem;
    // The first file opens before the dialog is shown, so its refusal ends the flow with a message
    // and no dialog. A refusal of a later file shows up only in Render.
    if (!dialog.OpenFile(paths.front(), &problem))
    {
        ShowRefusal(paths.front(), problem);
        return std::nullopt;
    }
    dialog.ShowAsSettingsOfRun(QString::fromLatin1(CBurnSummaryDialog::kCaption),
                               SettingsNote(paths, dialog.FrameCount()));
    // Back from the summary shows the dialog again as it was left.
    for (;;)
    {
        if (!m_platform.ExecDialog(dialog))
        {
            return std::nullopt;
        }
        // The settings are read on every turn, as Back lets the user change them, and all files
        // are rendered anew.
        const std::optional<std::vector<CSourcedPicture>> pictures =
            Render(paths, dialog.Settings());
        if (!pictures)
        {
            return std::nullopt;
        }
        std::string rangeProblem;
        // The range is checked again, now on the pictures really made; the earlier check had only
        // the headers' counts.
        std::optional<CRunPlan> plan = CRunPlan::Consecutive(first, *pictures, &rangeProblem);
        if (!plan)
        {
            m_platform.ShowMessage(&m_owner, QString::fromStdString(rangeProblem),
                                   ProgramCaption());
            return std::nullopt;
        }
        const std::vector<std::int32_t> recorded = recordedPages(*plan);
        const QString warning =
            recorded.empty()
                ? QString()
                : RecordedPagesText(recorded) + (recorded.size() == 1
                                                     ? QStringLiteral(" Start burns over it.")
                                                     : QStringLiteral(" Start burns over them."));
        CBurnSummaryDialog summary(QString::fromStdString(BurnSummaryText(*plan, m_timing)),
                                   warning, &m_owner);
        if (m_platform.ExecDialog(summary))
        {
            return plan;
        }
        // Back and Cancel both end the summary as rejected, so the flag tells them apart. The
        // summary is built anew each turn and its flag starts false.
        if (!summary.IsBackChosen())
        {
            return std::nullopt;
        }
    }
}

std::optional<std::vector<CSourcedPicture>>
CBurnPicturesFlow::Render(const std::vector<QString>& paths, const CPictureSettings& settings)
{
    std::vector<std::filesystem::path> files;
    for (const QString& path : paths)
    {
        files.push_back(PathFromUtf8(path.toStdString()));
    }
    std::vector<CSourcedPicture> pictures;
    std::size_t failed = 0;
    CPictureProblem problem;
    // Override cursors stack, so this one needs its restore on the way out, and before ShowRefusal
    // puts up a message.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const EPictureFramesOutcome outcome = RenderPictureBatch(
        files, settings, 0, true, 0,
        [&](std::size_t input, std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)
        {
            CSourcedPicture& picture = pictures.emplace_back();
            picture.image = page;
            // input is an index into files, which was filled from paths one for one, so it serves
            // for paths too.
            picture.source.fileName = QFileInfo(paths[input]).fileName().toStdString();
            // Frame number and delay are noted only for a frame with a delay; a still picture
            // keeps the source's initial values.
            if (delayMs > 0)
            {
                picture.source.frame = std::uint32_t(frame);
                picture.source.delayMs = std::uint32_t(delayMs);
            }
            return true;
        },
        &failed, &problem);
    QGuiApplication::restoreOverrideCursor();
    // All or nothing: one refused file drops the pictures already made from the files before it.
    if (outcome != EPictureFramesOutcome::Done)
    {
        ShowRefusal(paths[failed], problem);
        return std::nullopt;
    }
    return pictures;
}

void CBurnPicturesFlow::ShowRefusal(const QString& path, const CPictureProblem& problem)
{
    // The two-argument arg fills both places in one pass, so a %2 in the file name stays as it is.
    m_platform.ShowMessage(
        &m_owner,
        QStringLiteral("%1: %2").arg(ShownName(path),
                                     QString::fromStdString(PictureProblemText(problem))),
        ProgramCaption(), MessageButtons::Ok, MessageIcon::None, path);
}

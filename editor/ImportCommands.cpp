// Import picture of the editor page: any picture, through the import dialog,
// into the canvas cells as OPEN fills them.

#include "canvas/CanvasPage.h"
#include "editor/CImportPictureDialog.h"
#include "editor/CPainterPage.h"
#include "platform/FileFolders.h"
#include "util/PrintableName.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace
{
// The refusal of a picture with the file's name first, as the command-line
// tool says it: "photo.png: This file is not a picture that can be imported."
QString ProblemText(const QString& path, const CPictureProblem& problem)
{
    const QString text = QString::fromStdString(PictureProblemText(problem));
    const QString name =
        QString::fromStdString(PrintableName(QFileInfo(path).fileName().toStdString()));
    return problem.refusal == EPictureRefusal::Unreadable
               ? QStringLiteral("%1 cannot be read: %2").arg(name, text)
               : QStringLiteral("%1: %2").arg(name, text);
}

// The first local file among the data's addresses, if any.
std::optional<QString> LocalFileOf(const QMimeData& data)
{
    for (const QUrl& url : data.urls())
    {
        if (url.isLocalFile())
        {
            return url.toLocalFile();
        }
    }
    return std::nullopt;
}
} // namespace

void CPainterPage::OnImportPicture()
{
    const std::optional<QString> path =
        m_platform.ChooseOpenFile(this, QString::fromLatin1(CImportPictureDialog::kFileFilter));
    if (path && ImportPictureFile(*path))
    {
        RememberFolderOf(*path);
    }
}

bool CPainterPage::ImportPictureFile(const QString& path)
{
    m_platform.DebugOutput(path);
    CImportPictureDialog dialog(this);
    CPictureProblem problem;
    if (!dialog.OpenFile(path, &problem))
    {
        m_platform.ShowMessage(this, ProblemText(path, problem), ProgramCaption());
        return false;
    }
    return RunImportDialog(dialog);
}

bool CPainterPage::OfferImport(const QString& path)
{
    CImportPictureDialog dialog(this);
    CPictureProblem problem;
    if (!dialog.OpenFile(path, &problem))
    {
        m_platform.ShowMessage(this, ProblemText(path, problem), ProgramCaption());
        return false;
    }
    const QString question =
        QStringLiteral("%1 is not a 128 x 64 picture of 24-bit BMP. Import it instead?")
            .arg(QFileInfo(path).fileName());
    if (m_platform.ShowMessage(this, question, ProgramCaption(), MessageButtons::YesNo,
                               MessageIcon::Question) != MessageAnswer::Yes ||
        !RunImportDialog(dialog))
    {
        return false;
    }
    // A new picture made from that file: Save asks where it goes, instead of
    // writing over the file opened or saved before.
    SetPictureFile(QString());
    return true;
}

bool CPainterPage::ImportPictureImage(const QImage& image, const QString& name)
{
    CImportPictureDialog dialog(this);
    CPictureProblem problem;
    if (!dialog.OpenImage(image, name, &problem))
    {
        m_platform.ShowMessage(this, ProblemText(name, problem), ProgramCaption());
        return false;
    }
    return RunImportDialog(dialog);
}

bool CPainterPage::CanImportFrom(const QMimeData& data)
{
    return data.hasImage() || LocalFileOf(data).has_value();
}

bool CPainterPage::ImportFrom(const QMimeData& mimeData)
{
    // Dropped or pasted while a module command runs: the canvas stays as
    // the command took it.
    if (IsCommandRunning())
    {
        return false;
    }
    if (const std::optional<QString> path = LocalFileOf(mimeData))
    {
        return ImportPictureFile(*path);
    }
    if (mimeData.hasImage())
    {
        return ImportPictureImage(qvariant_cast<QImage>(mimeData.imageData()),
                                  QStringLiteral("Pasted picture"));
    }
    return false;
}

bool CPainterPage::RunImportDialog(CImportPictureDialog& dialog)
{
    if (!m_platform.ExecDialog(dialog))
    {
        return false;
    }
    // What the preview showed, one FillCell per pixel, as one step that Undo
    // takes back.
    m_editor.RunStep(
        [&]
        {
            FillCellsFromPage(m_canvas, dialog.Page());
            m_canvas.PresentCanvas(false);
        });
    return true;
}

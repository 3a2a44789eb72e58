/*
 * Asks for a file, settles the format, and writes packed page images there in one go.
 * ExportPagesToFile runs its checks in order before any byte is written, and each failed check
 * leaves through the same lambda, which shows the reason and returns nothing. OnExportPage is the
 * one-page caller: it packs the canvas, proposes a name and reports success itself.
 */
#include "editor/PageExport.h"

#include "canvas/CanvasPage.h"
#include "editor/CPainterPage.h"
#include "pagefile/PageOutput.h"
#include "platform/FileFolders.h"
#include "platform/Platform.h"
#include "util/PrintableName.h"

#include <QFile>
#include <QFileInfo>

std::optional<QString> ExportPagesToFile(CPlatform& platform, QWidget* pOwner,
                                         std::span<const OledPageImage> pages,
                                         const QString& proposedName, const QString& openPicture)
{
    const bool bOnePage = pages.size() == 1;
    const std::optional<CPlatform::CSavedFile> chosen = platform.ChooseSaveFileOfType(
        pOwner,
        QString::fromLatin1(kPageFileFilter) +
            (bOnePage ? QString::fromLatin1(kBmpPictureFilter) : QString()),
        proposedName);
    if (!chosen)
    {
        return std::nullopt;
    }
    const QString& path = chosen->path;
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    // Used in messages only; the file is opened and compared under the name as chosen.
    const QString name =
        QString::fromStdString(PrintableName(QFileInfo(path).fileName().toStdString()));
    // Callers get the same empty result as for a cancelled dialog, so the message has to be shown
    // here.
    const auto refuse = [&](const QString& text) -> std::optional<QString>
    {
        platform.ShowMessage(pOwner, text, ProgramCaption(), MessageButtons::Ok, MessageIcon::None,
                             path);
        return std::nullopt;
    };
    // The filter's types in order: page images, C source, C header, BMP picture.
    const EOutputFormat format =
        FormatForFileName(file).value_or(chosen->type == 0   ? EOutputFormat::Bin
                                         : chosen->type == 3 ? EOutputFormat::Bmp
                                                             : EOutputFormat::C);
    if (IsAFileOfTheModuleMaps(&file))
    {
        return refuse(name + QString::fromLatin1(kAFileOfTheModuleMapsText));
    }
    if (!openPicture.isEmpty() &&
        IsTheSameFile(file, std::filesystem::path(QFile::encodeName(openPicture).toStdString())))
    {
        return refuse(name +
                      QStringLiteral(" is the picture open in the editor; nothing was written."));
    }
    // The dialog offers no BMP type for several pages, but a typed name ending in .bmp still leads
    // here.
    if (format == EOutputFormat::Bmp && !bOnePage)
    {
        return refuse(QStringLiteral("%1 was not written: %2")
                          .arg(name, QString::fromStdString(BmpPageCountText(pages.size()))));
    }
    CPageOutput output(format, CArrayNameFor(file));
    output.AddPages(pages);
    std::string reason;
    if (!WritePageFile(file, output.Bytes(), &reason))
    {
        return refuse(QStringLiteral("%1 cannot be written: %2. Nothing was written.")
                          .arg(name, QString::fromStdString(reason)));
    }
    // Reached only after a successful write, so a refused export does not change the remembered
    // folder.
    RememberFolderOf(path);
    return path;
}

QString WrittenToFileText(const QString& what, const QString& path)
{
    return QStringLiteral("%1 written to %2.").arg(what, QFileInfo(path).fileName());
}

void CPainterPage::OnExportPage()
{
    OledPageImage page{};
    PackPageImage(m_canvas, page);
    // Only the last suffix goes: "a.b.bmp" proposes "a.b.bin".
    const QString stem = m_strPictureFile.isEmpty()
                             ? QStringLiteral("page%1").arg(m_pageNumber)
                             : QFileInfo(m_strPictureFile).completeBaseName();
    // A span of one page makes the dialog offer BMP too.
    const std::optional<QString> path = ExportPagesToFile(
        m_platform, this, {&page, 1}, stem + QStringLiteral(".bin"), m_strPictureFile);
    if (path)
    {
        m_platform.ShowMessage(this, WrittenToFileText(QStringLiteral("The canvas"), *path),
                               ProgramCaption());
    }
}

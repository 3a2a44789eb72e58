#include "editor/PageExport.h"

#include "canvas/CanvasPage.h"
#include "editor/CPainterPage.h"
#include "pagefile/PageOutput.h"
#include "platform/Platform.h"
#include "util/PrintableName.h"

#include <QFile>
#include <QFileInfo>

std::optional<QString> ExportPagesToFile(CPlatform& platform, QWidget* pOwner,
                                         std::span<const OledPageImage> pages,
                                         const QString& proposedName)
{
    const std::optional<CPlatform::CSavedFile> chosen =
        platform.ChooseSaveFileOfType(pOwner, QString::fromLatin1(kPageFileFilter), proposedName);
    if (!chosen)
    {
        return std::nullopt;
    }
    const QString& path = chosen->path;
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    const QString name =
        QString::fromStdString(PrintableName(QFileInfo(path).fileName().toStdString()));
    const auto refuse = [&](const QString& text) -> std::optional<QString>
    {
        platform.ShowMessage(pOwner, text, ProgramCaption(), MessageButtons::Ok, MessageIcon::None,
                             path);
        return std::nullopt;
    };
    // The filter's types in order: page images, C source, C header.
    const std::optional<EOutputFormat> named = FormatForFileName(file);
    const EOutputFormat format = named && *named != EOutputFormat::Bmp ? *named
                                 : chosen->type == 0                   ? EOutputFormat::Bin
                                                                       : EOutputFormat::C;
    if (IsAFileOfTheModuleMaps(&file))
    {
        return refuse(name + QString::fromLatin1(kAFileOfTheModuleMapsText));
    }
    CPageOutput output(format, CArrayNameFor(file));
    output.AddPages(pages);
    std::string reason;
    if (!WritePageFile(file, output.Bytes(), &reason))
    {
        return refuse(QStringLiteral("%1 cannot be written: %2. Nothing was written.")
                          .arg(name, QString::fromStdString(reason)));
    }
    return path;
}

void CPainterPage::OnExportPage()
{
    OledPageImage page{};
    PackPageImage(m_canvas, page);
    const QString stem = m_strPictureFile.isEmpty()
                             ? QStringLiteral("page%1").arg(m_pageNumber)
                             : QFileInfo(m_strPictureFile).completeBaseName();
    ExportPagesToFile(m_platform, this, {&page, 1}, stem + QStringLiteral(".bin"));
}

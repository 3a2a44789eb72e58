// OPEN and SAVE of the editor page: a 128 x 64, 24-bit BMP file to and from
// the canvas, one pixel a cell.

#include "bmp/BmpCodec.h"
#include "bmp/CellPicture.h"
#include "bmp/PagePicture.h"
#include "editor/CPainterPage.h"
#include "platform/FileFolders.h"

#include <QFile>

namespace
{
std::filesystem::path FilePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}
} // namespace

QString ProposedSaveName(std::int32_t saveCounter)
{
    if (saveCounter < 10)
    {
        return QStringLiteral("OLED_img00%1.bmp").arg(saveCounter);
    }
    if (saveCounter < 100)
    {
        return QStringLiteral("OLED_img0%1.bmp").arg(saveCounter);
    }
    return QStringLiteral("OLED_img%1.bmp").arg(saveCounter);
}

void CPainterPage::OnOpen()
{
    const std::optional<QString> path =
        m_platform.ChooseOpenFile(this, QString::fromLatin1(kBmpFileFilter));
    if (!path)
    {
        return;
    }
    if (OpenPicture(*path))
    {
        RememberFolderOf(*path);
    }
    else
    {
        m_platform.ShowMessage(this, QString::fromLatin1(kPictureRefusedText));
    }
}

bool CPainterPage::OpenPicture(const QString& path)
{
    m_platform.DebugOutput(path);
    // The file is read and checked before any cell changes, so a refused file
    // leaves the drawing as it was; an accepted one fills every cell.
    bool bOpened = false;
    m_editor.RunStep(
        [&]
        {
            bOpened = FillCellsFromPicture(FilePath(path), m_canvas);
            if (bOpened)
            {
                m_canvas.PresentCanvas(false);
            }
        });
    if (bOpened)
    {
        m_editor.MarkSaved();
        SetPictureFile(path);
    }
    return bOpened;
}

void CPainterPage::OnSave()
{
    SavePictureAs(ProposedSaveName(m_saveCounter));
}

bool CPainterPage::SavePictureAs(const QString& proposedName)
{
    // Sampled before the dialog can cover the canvas: the file holds what
    // the page showed at the click.
    const std::vector<std::uint8_t> rgb = SampleCellsToRgb(m_canvas);
    const std::optional<QString> path =
        m_platform.ChooseSaveFile(this, QString::fromLatin1(kBmpFileFilter), proposedName);
    if (!path)
    {
        return false;
    }
    ++m_saveCounter;
    if (!WritePicture(rgb, *path))
    {
        return false;
    }
    RememberFolderOf(*path);
    return true;
}

bool CPainterPage::WritePicture(const std::vector<std::uint8_t>& rgb, const QString& path)
{
    if (!WriteBmpFile(RgbToBmpRows(rgb), FilePath(path)))
    {
        m_platform.ShowMessage(this, QStringLiteral("The picture could not be saved."),
                               ProgramCaption());
        return false;
    }
    // Nothing can change the picture while a dialog is open.
    m_editor.MarkSaved();
    SetPictureFile(path);
    return true;
}

// The picture as a document of the File menu: the file it was last opened
// from or saved to, Save to that file without a question, Save As, Open of
// any picture (one that OPEN refuses is offered to the import) and the
// recent files.

#include "bmp/CellPicture.h"
#include "editor/CPainterPage.h"
#include "editor/RecentFiles.h"
#include "platform/FileFolders.h"

#include <QFileInfo>

namespace
{
constexpr const char* kOpenFilter = "Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff "
                                    "*.ico *.pbm *.pgm *.ppm *.xbm *.xpm *.svg *.svgz)|"
                                    "*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.webp;*.tif;*.tiff;*.ico;"
                                    "*.pbm;*.pgm;*.ppm;*.xbm;*.xpm;*.svg;*.svgz|"
                                    "All files (*)|*";
} // namespace

void CPainterPage::SetPictureFile(const QString& path)
{
    m_strPictureFile = path;
    if (!path.isEmpty())
    {
        AddRecentFile(path);
    }
    emit DocumentChanged();
}

QString CPainterPage::DocumentTitle() const
{
    const QString name = m_strPictureFile.isEmpty() ? QStringLiteral("Untitled")
                                                    : QFileInfo(m_strPictureFile).fileName();
    return m_editor.HasUnsavedChanges() ? name + QStringLiteral(" *") : name;
}

QString CPainterPage::ProposedName() const
{
    return m_strPictureFile.isEmpty() ? ProposedSaveName(m_saveCounter)
                                      : QFileInfo(m_strPictureFile).fileName();
}

void CPainterPage::OnFileOpen()
{
    const std::optional<QString> path =
        m_platform.ChooseOpenFile(this, QString::fromLatin1(kOpenFilter));
    if (path && OpenAnyPicture(*path))
    {
        RememberFolderOf(*path);
    }
}

bool CPainterPage::OpenAnyPicture(const QString& path)
{
    // Not a picture the canvas takes as it is: the import may turn it into one.
    return OpenPicture(path) || OfferImport(path);
}

void CPainterPage::OnFileSave()
{
    SaveToPictureFile();
}

bool CPainterPage::SaveToPictureFile()
{
    return m_strPictureFile.isEmpty() ? SavePictureAs(ProposedName())
                                      : WritePicture(SampleCellsToRgb(m_canvas), m_strPictureFile);
}

void CPainterPage::OnFileSaveAs()
{
    SavePictureAs(ProposedName());
}

// Export pages… of the Pages tab: the pictures that the module map records
// of the selected pages, into a file of glyphora-cli pages export's formats.

#include "app/CPagesController.h"
#include "editor/PageExport.h"
#include "pagefile/PageOutput.h"
#include "platform/Platform.h"

// Writes all the pages from first to last or none: a single page without a recorded picture makes
// RecordedPictures return nothing, and the message names the missing ones.
void CPagesController::OnExportPages(std::int32_t first, std::int32_t last)
{
    // Comes first, so that the pictures are looked up in the reloaded map.
    ReloadMap();
    std::vector<std::int32_t> missing;
    const std::optional<std::vector<OledPageImage>> pictures =
        RecordedPictures(m_pages.Map(), first, last, &missing);
    if (!pictures)
    {
        m_platform.ShowMessage(&m_pages,
                               QStringLiteral("Nothing was written: %1.")
                                   .arg(QString::fromStdString(MissingPagesText(missing))),
                               ProgramCaption());
        return;
    }
    // Pages 5 to 5 propose "page5.bin", pages 5 to 9 "pages5-9.bin".
    const QString proposed = first == last ? QStringLiteral("page%1.bin").arg(first)
                                           : QStringLiteral("pages%1-%2.bin").arg(first).arg(last);
    const std::optional<QString> path =
        ExportPagesToFile(m_platform, &m_pages, *pictures, proposed,
                          m_pEditor != nullptr ? m_pEditor->PictureFile() : QString());
    // Without a path the status line keeps its text.
    if (path)
    {
        const QString pages = first == last ? QStringLiteral("Page %1").arg(first)
                                            : QStringLiteral("Pages %1 to %2").arg(first).arg(last);
        m_pages.SetStatus(WrittenToFileText(pages, *path));
    }
}

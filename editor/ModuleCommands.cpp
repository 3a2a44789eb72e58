// The four module commands of the editor page. Each runs from the click to
// its end on the window's thread; the module link's idle handler keeps the
// window painted meanwhile, and every status text is on the screen at once.

#include "canvas/PackPageImage.h"
#include "editor/CPainterPage.h"
#include "link/CComPort.h"
#include "link/CModuleLink.h"
#include "protocol/ModuleProtocol.h"

#include <QLineEdit>
#include <QProgressBar>
#include <functional>

namespace
{
using ModuleProtocol::IsValidPage;

// Shows the progress bar for as long as the command runs.
class CProgressScope
{
public:
    explicit CProgressScope(std::function<void()> end) : m_end(std::move(end)) {}
    ~CProgressScope() { m_end(); }
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;

private:
    std::function<void()> m_end;
};
} // namespace

void CPainterPage::OnBurnImage()
{
    OledPageImage image;
    PackPageImage(m_canvas, image);
    UpdateData(true);
    // A PAGE box without a number leaves the page last read in the field;
    // burning that would overwrite a page nobody asked for. Looked at before
    // SetStatus writes the fields back into the boxes.
    const bool bPageTyped = ParseSignedDecimal(m_pPageNumberEdit->text()).has_value();
    SetStatus(QString());
    if (!m_pComPort->IsOpen())
    {
        return;
    }
    const std::int32_t page = m_pageNumber;
    if (!IsValidPage(page) || !bPageTyped)
    {
        return;
    }

    BeginProgress(int(CModuleLink::kWritePageBytes));
    const CProgressScope progress([this] { EndProgress(); });
    SetStatus(m_pModuleLink->ErasePage(page) ? QStringLiteral("Erase page Done.")
                                             : QStringLiteral("Erase page Failed."));
    SetStatus(QStringLiteral("The page is under writing. Please wait..."));
    const bool bWritten = m_pModuleLink->WritePage(
        page, image, [this](std::uint32_t bytesSent) { m_pProgress->setValue(int(bytesSent)); });
    SetStatus(bWritten ? QStringLiteral("Write page Done.") : QStringLiteral("Write page Failed."));
}

void CPainterPage::OnDisplay()
{
    UpdateData(true);
    SetStatus(QString());
    if (!m_pComPort->IsOpen())
    {
        return;
    }
    const std::int32_t page = m_pageNumber;
    if (!IsValidPage(page))
    {
        return;
    }
    SetStatus(m_pModuleLink->DisplayPage(page) ? QStringLiteral("Display page Done.")
                                               : QStringLiteral("Display page Failed."));
}

void CPainterPage::OnClearScreen()
{
    SetStatus(QString());
    if (!m_pComPort->IsOpen())
    {
        return;
    }
    SetStatus(m_pModuleLink->ClearScreen() ? QStringLiteral("Clear Screen Done.")
                                           : QStringLiteral("Clear Screen Failed."));
}

void CPainterPage::OnErase()
{
    UpdateData(true);
    const std::int32_t first = m_startPage;
    const std::int32_t last = m_endPage;
    if (last < first)
    {
        m_platform.ShowMessage(this, QStringLiteral("Please make sure the page number is valid."));
        return;
    }
    SetStatus(QString());
    if (!IsValidPage(first) || !IsValidPage(last))
    {
        return;
    }
    const std::int32_t count = last - first + 1;
    if (m_platform.ShowMessage(
            this,
            QStringLiteral("It will take about %1 seconds to erase these pages.\nContinue?")
                .arg(count),
            QStringLiteral("Warning."), MessageButtons::YesNo,
            MessageIcon::Question) != MessageAnswer::Yes)
    {
        return;
    }

    BeginProgress(int(count));
    const CProgressScope progress([this] { EndProgress(); });
    // Every page of the range is tried once, whatever became of the others.
    for (std::int32_t page = first; page <= last; ++page)
    {
        const bool bErased = m_pModuleLink->ErasePage(page);
        m_pProgress->setValue(int(page - first + 1));
        SetStatus((bErased ? QStringLiteral("Erase page %1 Done.")
                           : QStringLiteral("Erase page %1 failed."))
                      .arg(page));
    }
}

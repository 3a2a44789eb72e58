// The four module commands of the editor page. Each reads and checks its
// fields on the window's thread, then hands the module's part to the session's
// thread; its status texts come back as the session gives them.

#include "canvas/CanvasPage.h"
#include "editor/CPainterPage.h"
#include "editor/CSessionRunner.h"
#include "protocol/ModuleProtocol.h"
#include "session/SessionTexts.h"

#include <QLineEdit>

namespace
{
using ModuleProtocol::IsValidPage;

// Burn image and Erase take every step of theirs whatever the module
// answers, and are recorded in the module map as they go.
constexpr CRunOptions kEditorRun{.bStopOnNoReply = false, .bStopOnMapFailure = false};

// The module takes one command at a time: one given while another runs (its
// buttons are disabled then, so only a program can) is not started, and the
// page stays as it was.
void TellIfRefused(CPlatform& platform, bool bStarted)
{
    if (!bStarted)
    {
        platform.DebugOutput(QStringLiteral("A module command runs; this one was not started."));
    }
}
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
    if (!m_runner.Session().IsOpen())
    {
        return;
    }
    const std::int32_t page = m_pageNumber;
    if (!IsValidPage(page) || !bPageTyped)
    {
        return;
    }
    // One page: its write is never cut short, so there is nothing to cancel.
    // As a run of one page, so that the module map records it too.
    std::string problem;
    if (const std::optional<CRunPlan> plan =
            CRunPlan::FromItems({{.page = page, .picture = {image, {}}}}, &problem))
    {
        TellIfRefused(m_platform, m_runner.RunBurn(*plan, kEditorRun));
    }
}

void CPainterPage::OnDisplay()
{
    UpdateData(true);
    SetStatus(QString());
    if (!m_runner.Session().IsOpen())
    {
        return;
    }
    const std::int32_t page = m_pageNumber;
    if (!IsValidPage(page))
    {
        return;
    }
    TellIfRefused(m_platform,
                  m_runner.Run([page](CModuleSession& session) { session.DisplayPage(page); }));
}

void CPainterPage::OnClearScreen()
{
    SetStatus(QString());
    if (!m_runner.Session().IsOpen())
    {
        return;
    }
    TellIfRefused(m_platform, m_runner.Run([](CModuleSession& session) { session.ClearScreen(); }));
}

void CPainterPage::OnErase()
{
    UpdateData(true);
    const std::int32_t first = m_startPage;
    const std::int32_t last = m_endPage;
    if (last < first)
    {
        m_platform.ShowMessage(this, QString::fromLatin1(SessionTexts::kPageNumberInvalid));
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
    // The port is not asked: on a closed one every page fails in turn.
    TellIfRefused(m_platform, m_runner.RunErase(first, last, kEditorRun));
}

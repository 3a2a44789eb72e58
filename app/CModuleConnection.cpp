/*
 * Runs connect and disconnect as commands on the session's runner and turns their end into state
 * texts and signals. A connect shares a result object with its command, which fills it in;
 * OnCommandFinished takes it when the runner reports the end. m_pConnecting is set only for a
 * connect, which tells its end from that of other commands. The state texts ask the live session
 * first and fall back on the last failure.
 */
#include "app/CModuleConnection.h"

#include "app/PortChoice.h"
#include "editor/CPainterPage.h"
#include "editor/CSessionRunner.h"
#include "link/CComPort.h"

#include <utility>

CModuleConnection::CModuleConnection(CSessionRunner& runner, CPainterPage& page, QObject* pParent)
    : QObject(pParent), m_runner(runner), m_page(page)
{
    connect(&m_runner, &CSessionRunner::CommandStarted, this, &CModuleConnection::StateChanged);
    connect(&m_runner, &CSessionRunner::Finished, this, &CModuleConnection::OnCommandFinished);
}

QString CModuleConnection::Device() const
{
    return QString::fromStdString(m_runner.Session().Device());
}

bool CModuleConnection::IsConnected() const
{
    return m_runner.Session().IsOpen();
}

bool CModuleConnection::IsLineLost() const
{
    return m_runner.Session().IsLineLost();
}

bool CModuleConnection::CanChange() const
{
    return !m_runner.IsBusy();
}

bool CModuleConnection::Connect()
{
    return ConnectTo(m_runner.Session().Device());
}

bool CModuleConnection::ConnectTo(const std::string& device)
{
    auto pResult = std::make_shared<CSessionRunner::CConnectResult>();
    const bool bStarted = m_runner.Run(
        [device, pResult](CModuleSession& session)
        {
            // Closing first lets a reconnect and a move to another device take the same path. The
            // device stays set after a failure, so the texts name it and the next Connect tries it
            // again.
            session.Close();
            session.SetDevice(device);
            pResult->outcome = session.Connect(&pResult->reason);
            // Connected means a module answers; a silent port is let go.
            if (pResult->outcome == ConnectOutcome::ModuleNotFound)
            {
                session.Close();
            }
        });
    // When the runner is busy, the fields of a connect already running stay untouched. Finished
    // must reach this object after these lines, or the result would go unread.
    if (bStarted)
    {
        m_pConnecting = std::move(pResult);
        m_strPortToRemember.clear();
    }
    return bStarted;
}

bool CModuleConnection::ChoosePort(const std::string& device)
{
    // Remembered as given; opened as the port's device (COM12 is \\.\COM12
    // on Windows), as --port is.
    const bool bStarted = ConnectTo(CComPort::DeviceForPortName(device));
    if (bStarted)
    {
        // Set after ConnectTo, which clears it on a successful start.
        m_strPortToRemember = device;
    }
    return bStarted;
}

bool CModuleConnection::Disconnect()
{
    const bool bStarted = m_runner.Run([](CModuleSession& session) { session.Close(); });
    if (bStarted)
    {
        // An old failure is forgotten, so that the state reads "Not connected" and not "Cannot
        // open".
        m_failed.reset();
        m_failure.clear();
    }
    return bStarted;
}

void CModuleConnection::OnCommandFinished()
{
    // The exchange empties the member, so the end of the next command is not taken for a
    // connect's.
    if (const std::shared_ptr<CSessionRunner::CConnectResult> pResult =
            std::exchange(m_pConnecting, nullptr))
    {
        // Holds for the two failures; the connected case clears it again.
        m_failed = pResult->outcome;
        const std::string portToRemember = std::exchange(m_strPortToRemember, {});
        switch (pResult->outcome)
        {
        case ConnectOutcome::ModuleConnected:
            m_failed.reset();
            m_failure.clear();
            if (!portToRemember.empty())
            {
                RememberPort(portToRemember);
            }
            m_page.OnModuleConnected();
            break;
        case ConnectOutcome::PortOpenFailed:
            m_failure = QStringLiteral("Could not open %1.")
                            .arg(QString::fromStdString(
                                m_runner.Session().DescribeOpenFailure(pResult->reason)));
            break;
        case ConnectOutcome::ModuleNotFound:
            m_failure = QStringLiteral("No module answered on %1.").arg(Device());
            break;
        }
        // Success has just cleared the text, so Failed goes out for a failed connect only.
        if (!m_failure.isEmpty())
        {
            emit Failed(m_failure);
        }
    }
    // Sent for every command, and last, so that listeners read the fields as updated above.
    emit StateChanged();
}

QString CModuleConnection::StateText() const
{
    // Asked before IsConnected, since a lost line's port can still be open and would read as
    // connected.
    if (IsLineLost())
    {
        return QStringLiteral("Line lost: %1").arg(Device());
    }
    if (IsConnected())
    {
        return QStringLiteral("Connected to %1").arg(Device());
    }
    if (m_failed == ConnectOutcome::PortOpenFailed)
    {
        return QStringLiteral("Cannot open %1").arg(Device());
    }
    if (m_failed == ConnectOutcome::ModuleNotFound)
    {
        return QStringLiteral("No module on %1").arg(Device());
    }
    return QStringLiteral("Not connected");
}

QString CModuleConnection::StateDetails() const
{
    if (IsLineLost())
    {
        return QStringLiteral("%1 went away: every command fails until Module > Reconnect "
                              "finds the module again.")
            .arg(Device());
    }
    if (IsConnected())
    {
        return QStringLiteral("The module answers on %1.").arg(Device());
    }
    return m_failure.isEmpty()
               ? QStringLiteral("No port is open: Module > Connect opens %1.").arg(Device())
               : m_failure + QStringLiteral(" Module > Port\u2026 chooses another port.");
}

#pragma once

#include "editor/CSessionRunner.h"
#include "link/CModuleLink.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>

class CPainterPage;

// The window's connection to its module, for the Module menu: Connect,
// Disconnect and Reconnect while the window runs, each a command on the
// application's module (CSessionRunner), so only while no other command runs.
// A connect opens the port and probes for the module as the start-up does; a
// failure is told by Failed and leaves the port closed, the window as it
// was. Which port the module is on, whether it is lost and why the last
// connect failed are told as a short state and its details.
class CModuleConnection final : public QObject
{
    Q_OBJECT

public:
    // The runner and the page must outlive the connection.
    CModuleConnection(CSessionRunner& runner, CPainterPage& page, QObject* pParent = nullptr);

    // The module's device: the one the port has open, or would open.
    QString Device() const;
    bool IsConnected() const; // the port is open (its line may be lost)
    bool IsLineLost() const;
    // No module command runs, so the connection may change.
    bool CanChange() const;

    // Connect closes the port if it is open (Reconnect, a lost line's too)
    // and opens the module's device; ConnectTo does so with device from then
    // on. Disconnect closes the port. Each false, and nothing done, while a
    // command runs.
    bool Connect();
    bool ConnectTo(const std::string& device);
    // ConnectTo for Module > Port…, of the port's device (COM12 is \\.\COM12
    // on Windows): once the module answers there, device is remembered as
    // given for the next start (RememberPort). A device that cannot be
    // opened, or where no module answers, leaves the remembered port as it was.
    bool ChoosePort(const std::string& device);
    bool Disconnect();

    // Short, for beside the menus: "Connected to DEVICE", "Line lost:
    // DEVICE", "Not connected", or after a connect that failed "Cannot open
    // DEVICE" or "No module on DEVICE". The details say why and what to do.
    QString StateText() const;
    QString StateDetails() const;

Q_SIGNALS:
    // The state or whether it may change: at the start and end of every
    // command on the module.
    void StateChanged();
    // A connect from the menu failed: why, naming the device.
    void Failed(const QString& text);

private:
    void OnCommandFinished();

    CSessionRunner& m_runner;
    CPainterPage& m_page;
    // The connect that runs, set on the session's thread before its end is told.
    std::shared_ptr<CSessionRunner::CConnectResult> m_pConnecting;
    // The device that the connect which runs remembers once it connected;
    // empty for a connect that remembers nothing.
    std::string m_strPortToRemember;
    // How the last connect failed, and its text; none when it succeeded.
    std::optional<ConnectOutcome> m_failed;
    QString m_failure;
};

/*
 * Builds the Module menu and the label in the bar's corner as views on CModuleConnection. The
 * items only pass requests on; what they and the label show is read back from the connection by
 * one function, run at each StateChanged. A result that a request returns is therefore dropped
 * here.
 */
#include "app/ModuleMenu.h"

#include "app/CModuleConnection.h"
#include "app/CPortDialog.h"
#include "platform/Platform.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace
{
// The characters of the state beside the menus: "Connected to /dev/ttyUSB0"
// and more.
constexpr int kStateChars = 36;

void ChoosePort(QMenuBar& menuBar, CModuleConnection& connection, CPlatform& platform)
{
    // The items are refreshed only at StateChanged, so the condition is asked again before the
    // dialog opens.
    if (!connection.CanChange())
    {
        return;
    }
    CPortDialog dialog(connection.Device(), menuBar.window());
    // A dialog that is not accepted, or an empty device, leaves the connection as it is.
    if (platform.ExecDialog(dialog) && !dialog.Device().isEmpty())
    {
        (void)connection.ChoosePort(dialog.Device().toStdString());
    }
}
} // namespace

void AddModuleMenu(QMenuBar& menuBar, QBoxLayout& corner, CModuleConnection& connection,
                   CPlatform& platform)
{
    QMenu* pMenu = menuBar.addMenu(QStringLiteral("&Module"));
    QAction* pPort = pMenu->addAction(QStringLiteral("&Port\u2026"), &menuBar,
                                      [&menuBar, &connection, &platform]
                                      { ChoosePort(menuBar, connection, platform); });
    pMenu->addSeparator();
    QAction* pConnect = pMenu->addAction(QStringLiteral("&Connect"), &connection,
                                         [&connection] { (void)connection.Connect(); });
    QAction* pDisconnect = pMenu->addAction(QStringLiteral("&Disconnect"), &connection,
                                            [&connection] { (void)connection.Disconnect(); });
    // Makes the same call as Connect; the two items differ only in when they are enabled.
    QAction* pReconnect = pMenu->addAction(QStringLiteral("&Reconnect"), &connection,
                                           [&connection] { (void)connection.Connect(); });

    // Of a fixed width, since the bar lays its corner out once: a long
    // device is shortened in the middle, and told whole to a screen reader
    // and in the tooltip.
    auto* pState = new QLabel;
    pState->setObjectName(QStringLiteral("modulePort"));
    pState->setFixedWidth(pState->fontMetrics().averageCharWidth() * kStateChars);
    corner.insertWidget(0, pState);
    // The pointers are captured by value, because the function is kept by the connection below
    // after the local variables are gone.
    const auto show = [=, &connection]
    {
        const bool bIdle = connection.CanChange();
        pPort->setEnabled(bIdle);
        pConnect->setEnabled(bIdle && !connection.IsConnected());
        pDisconnect->setEnabled(bIdle && connection.IsConnected());
        pReconnect->setEnabled(bIdle && connection.IsConnected());
        const QString state = connection.StateText();
        // Measured against the fixed width set above, so the text can change without the bar being
        // laid out again.
        pState->setText(pState->fontMetrics().elidedText(state, Qt::ElideMiddle, pState->width()));
        pState->setAccessibleName(state);
        pState->setToolTip(connection.StateDetails());
    };
    // With pState as the context, the connection ends when the label is deleted.
    QObject::connect(&connection, &CModuleConnection::StateChanged, pState, show);
    // Sets the first state, since no signal may come before the menu is used.
    show();
}

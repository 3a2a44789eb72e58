#include "app/CVARNPainterApp.h"

#include "app/AppIcons.h"
#include "app/CStopSignalWatcher.h"
#include "app/CVARNPainterDlg.h"

CVARNPainterApp::CVARNPainterApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(kApplicationName));
    // Settings (the folder of the file dialogs) under ~/.config/glyphora/.
    setOrganizationName(QString::fromLatin1(kApplicationName));
    setApplicationVersion(QStringLiteral(GLYPHORA_VERSION));
    setDesktopFileName(QStringLiteral("glyphora"));
    setWindowIcon(MainIcon());
}

bool CVARNPainterApp::InitInstance(CPlatform& platform, const CPageSetup& pageSetup)
{
    CVARNPainterDlg dialog(platform, pageSetup);
    dialog.OnInitDialog();
    {
        const CStopSignalWatcher stopSignals([&dialog] { dialog.EndWhenIdle(); });
        dialog.exec();
    }
    return false;
}

#include "app/CVARNPainterApp.h"

#include "app/CStopSignalWatcher.h"
#include "app/CVARNPainterDlg.h"

#include <QEventLoop>
#include <QImageReader>

CVARNPainterApp::CVARNPainterApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(kApplicationName));
    // Settings (the folder of the file dialogs) under ~/.config/glyphora/.
    setOrganizationName(QString::fromLatin1(kApplicationName));
    setApplicationVersion(QStringLiteral(GLYPHORA_VERSION));
    setDesktopFileName(QStringLiteral("glyphora"));
    // Every picture reader of the toolkit is looked for and loaded at the
    // first picture read (the icons, the menu bar's own), which costs the
    // start as much as the fonts: on a thread of its own, while the window
    // is made.
    m_pictureReaders = std::thread([] { (void)QImageReader::supportedImageFormats(); });
}

CVARNPainterApp::~CVARNPainterApp()
{
    m_pictureReaders.join();
}

bool CVARNPainterApp::InitInstance(CPlatform& platform, const CPageSetup& pageSetup,
                                   QWidget* pModuleScreen)
{
    CVARNPainterDlg dialog(platform, pageSetup);
    dialog.SetModuleScreen(pModuleScreen);
    dialog.OnInitDialog();
    // The program's other windows show the main window's icon.
    setWindowIcon(dialog.BigIcon());
    {
        const CStopSignalWatcher stopSignals([&dialog] { dialog.EndWhenIdle(); });
        // Shown, not run modally: the desktop takes it for an ordinary main
        // window. It runs until it is closed, or a quit request ends every
        // loop.
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog.show();
        // The keys go to the window from the start, as they did to a modal one.
        dialog.activateWindow();
        loop.exec();
    }
    return false;
}

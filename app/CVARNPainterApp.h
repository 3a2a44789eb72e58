#pragma once

#include "app/CPictureReadersWarmUp.h"
#include "app/WindowSetup.h"

#include <QApplication>

class CPlatform;

// The application object: one per process.
class CVARNPainterApp final : public QApplication
{
public:
    CVARNPainterApp(int& argc, char** argv);

    // Creates the main window and runs it until it is closed or a quit
    // request arrives; then destroys it (the page closes the port). Returns
    // false: the program then ends without an event loop of its own. With
    // pModuleScreen (the virtual module's screen window), View has Module
    // screen.
    bool InitInstance(CPlatform& platform, const CPageSetup& pageSetup,
                      QWidget* pModuleScreen = nullptr);

private:
    CPictureReadersWarmUp m_pictureReaders;
};

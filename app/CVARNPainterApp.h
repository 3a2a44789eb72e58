#pragma once

#include "app/WindowSetup.h"

#include <QApplication>
#include <thread>

class CPlatform;

// The application object: one per process.
class CVARNPainterApp final : public QApplication
{
public:
    CVARNPainterApp(int& argc, char** argv);
    ~CVARNPainterApp() override;

    // Creates the main window and runs it until it is closed or a quit
    // request arrives; then destroys it (the page closes the port). Returns
    // false: the program then ends without an event loop of its own. With
    // pModuleScreen (the virtual module's screen window), View has Module
    // screen.
    bool InitInstance(CPlatform& platform, const CPageSetup& pageSetup,
                      QWidget* pModuleScreen = nullptr);

private:
    std::thread m_pictureReaders; // loads the toolkit's picture readers at start
};

#pragma once

#include "app/WindowSetup.h"

#include <QApplication>

class CPlatform;

// The application object: one per process.
class CVARNPainterApp final : public QApplication
{
public:
    CVARNPainterApp(int& argc, char** argv);

    // Creates the main window and runs it modally until it is closed or a
    // quit request arrives; then destroys it (the page closes the port).
    // Returns false: the program then ends without an event loop of its own.
    bool InitInstance(CPlatform& platform, const CPageSetup& pageSetup);
};

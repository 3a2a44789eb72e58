#pragma once

#include <memory>
#include <string>

class QWidget;

// The virtual module of --simulate, with the small window that shows its
// screen beside the main window once that is up.
class CSimulatedModule
{
public:
    virtual ~CSimulatedModule() = default;
    // The window that shows the module's screen (View > Module screen
    // shows and hides it).
    virtual QWidget* ScreenWindow() = 0;
};

// Starts the virtual module before the main window; the returned object
// keeps it and its screen window alive and must outlive the main window (and
// with it the port). No result, with the reason on standard error, when the
// module cannot start, or this build has none (on Windows: it answers on a
// pseudo-terminal). device is set to the device that the port opens.
std::unique_ptr<CSimulatedModule> StartSimulatedModule(std::string& device);

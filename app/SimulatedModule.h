#pragma once

#include <memory>
#include <string>

// The virtual module of --simulate, with the small window that shows its
// screen beside the main window once that is up. Started before the main
// window; the returned object keeps both alive and must outlive the window
// (and with it the port). No result, with the reason on standard error, when
// the module cannot start, or this build has none (on Windows: it answers on
// a pseudo-terminal). device is set to the device that the port opens.
std::shared_ptr<void> StartSimulatedModule(std::string& device);

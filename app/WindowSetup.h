#pragma once

#include "link/CCloseEvent.h"

#include <string>

class CLineTrace;

// Where the window finds its module, from the command line.
struct CPageSetup
{
    std::string device;                                     // the serial device to open
    std::string closeEventName = CCloseEvent::kDefaultName; // posted when the port closes
    bool bOffline = false; // open no port: painting and files only, no module commands
    // The module map's name (the Pages tab keeps what each page holds), and
    // whether the map begins empty, as the window's own virtual module does.
    std::string moduleName = "default";
    bool bFreshModuleMap = false;
    // Where the session's port records every byte on the line (--trace);
    // nullptr for nowhere. It outlives the window.
    CLineTrace* pTrace = nullptr;
};

#pragma once

#include "canvas/CanvasTypes.h"

class CCanvasRaster;

// What the window does for the canvas. The canvas holds the picture and the
// stroke state; the window only forwards pointer events to it and carries out
// these requests.
class CCanvasHost
{
public:
    virtual ~CCanvasHost() = default;

    // Shows the whole raster on the screen at canvasRect, one to one, before
    // returning (a change is never left to a later paint cycle).
    virtual void PresentRaster(const CCanvasRaster& raster, const RECT& canvasRect) = 0;

    // Sends every pointer event to the canvas's window until ReleasePointer.
    virtual void CapturePointer() = 0;

    // Keeps the cursor inside the canvas placeholder, whose place the window
    // reads afresh on every call.
    virtual void ConfineCursorToCanvas() = 0;

    // Releases the capture and lifts the confinement.
    virtual void ReleasePointer() = 0;
};

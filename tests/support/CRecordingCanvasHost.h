#pragma once

#include "canvas/CCanvasHost.h"

// A window for the canvas that records what it is asked to do.
class CRecordingCanvasHost : public CCanvasHost
{
public:
    void PresentRaster(const CCanvasRaster&, const RECT& canvasRect) override
    {
        ++m_presents;
        m_lastRect = canvasRect;
    }
    void CapturePointer() override { m_bCaptured = true; }
    void ConfineCursorToCanvas() override { m_bConfined = true; }
    void ReleasePointer() override
    {
        m_bCaptured = false;
        m_bConfined = false;
    }

    int m_presents = 0;
    RECT m_lastRect;
    bool m_bCaptured = false;
    bool m_bConfined = false;
};

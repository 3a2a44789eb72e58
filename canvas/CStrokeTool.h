#pragma once

#include <cstdint>

// What a stroke does at its points when a tool other than the plain pen is
// chosen. The canvas keeps the stroke's rules for every tool: a press inside
// the canvas begins it (pointer captured, cursor confined), every press and
// move while it lasts is one of its points, the button going up anywhere ends
// it.
class CStrokeTool
{
public:
    virtual ~CStrokeTool() = default;

    // A press inside the canvas began a stroke; its first point follows.
    virtual void OnStrokeBegin() = 0;

    // One point of the stroke, snapped as the pen snaps it: (x, y) is the
    // raster point where the pen square's top-left corner would go, a
    // multiple of the pen size that may lie outside the raster.
    virtual void OnStrokePoint(std::int32_t x, std::int32_t y) = 0;

    // The button went up: the stroke is over, capture and confinement lifted.
    virtual void OnStrokeEnd() = 0;
};

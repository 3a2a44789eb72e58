#pragma once

#include "drawing/CPictureEditor.h"

#include <QCursor>
#include <QKeySequence>
#include <QString>
#include <span>

// The drawing tools as the window offers them: each one's Draw menu item,
// its key, and the cursor over the canvas while it is chosen.
struct CDrawingToolItem
{
    DrawingTool tool;
    const char* menuText; // with its mnemonic
    QKeySequence key;
};

std::span<const CDrawingToolItem> DrawingToolItems();

// The tool's name as the window shows it beside the menus ("Filled rectangle").
QString DrawingToolName(DrawingTool tool);

// A cross whose centre is the point the tool takes, with the tool's key
// letter beside it, so that the cursor says which tool is chosen.
QCursor DrawingToolCursor(DrawingTool tool);

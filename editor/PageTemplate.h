#pragma once

#include <array>

// The editor page's controls in their template order, which is also the tab
// order. Places and sizes are in dialog units of the page's font.

enum class ControlKind
{
    GroupFrame,
    Placeholder, // an invisible static with a black frame
    PushButton,
    Label,
    Edit,
    RadioButton,
};

// Control ids; frames and labels share kNoId.
enum ControlId : int
{
    kNoId = -1,
    kIdCanvas = 1001,
    kIdDownload = 1002,
    kIdBurnImage = 1003,
    kIdPageNumber = 1004,
    kIdOpen = 1005,
    kIdSave = 1006,
    kIdClear = 1007,
    kIdDisplay = 1008,
    kIdBlack = 1009,
    kIdWhite = 1010,
    kIdClearScreen = 1011,
    kIdStatus = 1012,
    kIdErase = 1013,
    kIdStartPage = 1014,
    kIdEndPage = 1015,
};

struct CControlTemplate
{
    int id;
    ControlKind kind;
    const char* caption;
    int x, y, cx, cy;
    bool bVisible;
};

inline constexpr int kPageWidthDu = 522;
inline constexpr int kPageHeightDu = 237;
inline constexpr const char* kPageCaption = "Editor";

inline constexpr std::array<CControlTemplate, 23> kPageControls{{
    {kNoId, ControlKind::GroupFrame, "Canvas", 3, 2, 435, 210, true},
    {kIdCanvas, ControlKind::Placeholder, "", 8, 11, 20, 20, false},
    {kIdDownload, ControlKind::PushButton, "Download", 455, 195, 50, 14, false},
    {kIdBurnImage, ControlKind::PushButton, "Burn image", 455, 29, 50, 14, true},
    {kNoId, ControlKind::Label, "PAGE(0-511):", 445, 14, 45, 8, true},
    {kIdPageNumber, ControlKind::Edit, "", 493, 11, 23, 14, true},
    {kIdOpen, ControlKind::PushButton, "OPEN", 3, 217, 50, 14, true},
    {kIdSave, ControlKind::PushButton, "SAVE", 55, 217, 50, 14, true},
    {kIdClear, ControlKind::PushButton, "CLEAR", 108, 217, 50, 14, true},
    {kIdDisplay, ControlKind::PushButton, "Display", 455, 45, 50, 14, true},
    {kIdBlack, ControlKind::RadioButton, "Black", 187, 222, 32, 10, true},
    {kIdWhite, ControlKind::RadioButton, "White", 229, 222, 35, 10, true},
    {kNoId, ControlKind::GroupFrame, "Pen Color", 172, 213, 95, 23, true},
    {kIdClearScreen, ControlKind::PushButton, "Clear Screen", 455, 61, 50, 14, true},
    {kNoId, ControlKind::Label, "OLED Status:", 299, 221, 44, 8, true},
    {kIdStatus, ControlKind::Label, "", 349, 221, 149, 8, true},
    {kNoId, ControlKind::GroupFrame, "OLED control ", 442, 2, 77, 77, true},
    {kIdErase, ControlKind::PushButton, "Erase", 455, 149, 50, 14, true},
    {kNoId, ControlKind::GroupFrame, "OLED Erase Page", 441, 90, 77, 77, true},
    {kNoId, ControlKind::Label, "Start PAGE:", 445, 105, 39, 8, true},
    {kNoId, ControlKind::Label, "End PAGE:", 449, 124, 35, 8, true},
    {kIdStartPage, ControlKind::Edit, "", 489, 102, 23, 14, true},
    {kIdEndPage, ControlKind::Edit, "", 489, 121, 23, 14, true},
}};

// Where the command progress bar goes while Burn image or Erase runs, and
// beside it the Cancel button of the commands that can stop early: below the
// erase frame, clear of every control of the page.
inline constexpr int kProgressX = 441, kProgressY = 172, kProgressCx = 45, kProgressCy = 10;
inline constexpr int kCancelX = 488, kCancelY = 170, kCancelCx = 30, kCancelCy = 14;
inline constexpr const char* kCancelCaption = "Cancel";

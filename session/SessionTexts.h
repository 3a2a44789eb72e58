#pragma once

// The module's texts as the user sees them, each written here once: the
// editor's status line and message boxes and glyphora-cli print these. A %d
// stands for a page number in decimal.
namespace SessionTexts
{
// Connecting.
inline constexpr const char* kPortOpenFailed = "Open Com port failed.";
inline constexpr const char* kModuleNotFound =
    "Open Com port success. But can not find OLED Module.";

// A range whose end lies below its start, or a page outside 0-511.
inline constexpr const char* kPageNumberInvalid = "Please make sure the page number is valid.";

// Burn image.
inline constexpr const char* kEraseDone = "Erase page Done.";
inline constexpr const char* kEraseFailed = "Erase page Failed.";
inline constexpr const char* kWriting = "The page is under writing. Please wait...";
inline constexpr const char* kWriteDone = "Write page Done.";
inline constexpr const char* kWriteFailed = "Write page Failed.";

// Display and Clear Screen.
inline constexpr const char* kDisplayDone = "Display page Done.";
inline constexpr const char* kDisplayFailed = "Display page Failed.";
inline constexpr const char* kClearDone = "Clear Screen Done.";
inline constexpr const char* kClearFailed = "Clear Screen Failed.";

// Erase of a range, after each page, and when a cancel request ended it.
inline constexpr const char* kRangePageErased = "Erase page %d Done.";
inline constexpr const char* kRangePageFailed = "Erase page %d failed.";
inline constexpr const char* kRangeStopped = "Erase stopped after page %d.";
} // namespace SessionTexts

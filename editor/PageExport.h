#pragma once

#include "protocol/OledPageImage.h"

#include <QString>
#include <optional>
#include <span>

class CPlatform;
class QWidget;

// The window's export of pages into a file of the command line's formats:
// bin (the page images one after the other), C source (.c or .h) or, for one
// page, a BMP picture: the very bytes glyphora-cli writes for the same pages
// and file name.

// The save dialog's filter: one format a line; the BMP picture last, offered
// for one page.
inline constexpr const char* kPageFileFilter =
    "Page images (*.bin)|*.bin|C source (*.c)|*.c|C header (*.h)|*.h";
inline constexpr const char* kBmpPictureFilter = "|BMP picture (*.bmp)|*.bmp";

// Asks for the file with the save dialog (proposing proposedName) and writes
// the pages into it, in the format its name ends in (.bin, .c or .h, .bmp in
// any case), else in the format of the type chosen in the dialog, under the
// name as typed (as glyphora-cli's --format does). Refused with a message
// naming the file and the reason, the file left as it was: a file of the
// module maps' folder, the file of the picture open in the editor
// (openPicture, by any path or link; empty for none), several pages into a
// BMP picture, a file that cannot be written (the bytes go to a temporary
// file renamed over it). The path written; none when cancelled or refused.
std::optional<QString> ExportPagesToFile(CPlatform& platform, QWidget* pOwner,
                                         std::span<const OledPageImage> pages,
                                         const QString& proposedName, const QString& openPicture);

// What an export that succeeded says: "Pages 10 to 17 written to
// pages10-17.bin." for what ("Pages 10 to 17") and the file's path.
QString WrittenToFileText(const QString& what, const QString& path);

#pragma once

#include "protocol/OledPageImage.h"

#include <QString>
#include <optional>
#include <span>

class CPlatform;
class QWidget;

// The window's export of pages into a file of the command line's formats:
// bin (the page images one after the other) or C source (.c or .h), the
// very bytes glyphora-cli writes for the same pages and file name.

// The save dialog's filter: one format a line.
inline constexpr const char* kPageFileFilter =
    "Page images (*.bin)|*.bin|C source (*.c)|*.c|C header (*.h)|*.h";

// Asks for the file with the save dialog (proposing proposedName) and writes
// the pages into it, in the format its name ends in (.bin, .c or .h in any
// case), else in the format of the type chosen in the dialog, under the name
// as typed (as glyphora-cli's --format does). A file of the module maps'
// folder or a file that cannot be written is refused with a message naming
// the file and the reason, and the file is left as it was: the bytes go to a
// temporary file renamed over it. The path written; none when cancelled or
// refused.
std::optional<QString> ExportPagesToFile(CPlatform& platform, QWidget* pOwner,
                                         std::span<const OledPageImage> pages,
                                         const QString& proposedName);

#pragma once

#include <QString>

// The folder that the file dialogs open in: the folder of the file last
// opened or written through one of them, kept in the application's QSettings
// (files/lastFolder). A file that could not be opened or written changes
// nothing, so a folder such as /proc, where nothing can be written, is not
// kept.

// The folder kept, when it is still one that the dialogs may open in
// (IsFolderForFiles); else empty.
QString RememberedFolder();
// Keeps path's folder. Called once the file chosen in a file dialog was
// opened or written.
void RememberFolderOf(const QString& path);

// The folder of files: it exists, is a folder and is on no file system of
// the kernel's (/proc, /sys, /dev and the like), whose entries are no files
// to open and may block whoever reads them (/proc/kmsg waits for the
// kernel's next message).
bool IsFolderForFiles(const QString& folder);

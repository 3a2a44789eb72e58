#pragma once

#include <QString>
#include <QStringList>

// The pictures last opened or saved, newest first, at most kMaxRecentFiles,
// kept in the program's settings (QSettings) so that the next start lists
// them too.
constexpr int kMaxRecentFiles = 8;

QStringList RecentFiles();
// Puts path first (once), dropping the oldest beyond the limit.
void AddRecentFile(const QString& path);

/*
 * Keeps the recent pictures as one string list in QSettings, read afresh on each call.
 */
#include "editor/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace
{
constexpr const char* kRecentFilesKey = "recentFiles";
}

QStringList RecentFiles()
{
    return QSettings().value(QString::fromLatin1(kRecentFilesKey)).toStringList();
}

void AddRecentFile(const QString& path)
{
    // Absolute paths let a relative spelling match its stored entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    // Removing first moves a known path instead of duplicating it.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxRecentFiles)
    {
        files.removeLast();
    }
    QSettings().setValue(QString::fromLatin1(kRecentFilesKey), files);
}

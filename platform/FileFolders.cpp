/*
 * Stores the folder of the last file used and decides whether a folder is fit for the file
 * dialogs. RememberFolderOf stores without checking; RememberedFolder checks on reading, since the
 * folder may have been deleted or unmounted since.
 */
#include "platform/FileFolders.h"

#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>
#include <array>

namespace
{
constexpr const char* kFolderSetting = "files/lastFolder";

// Where Linux mounts its file systems of the kernel, and their types there.
constexpr std::array kKernelFolders{"/proc", "/sys", "/dev"};
constexpr std::array kKernelFileSystems{
    "proc",       "sysfs",   "devtmpfs", "devpts",    "debugfs",     "tracefs",
    "securityfs", "cgroup",  "cgroup2",  "configfs",  "pstore",      "bpf",
    "efivarfs",   "fusectl", "mqueue",   "hugetlbfs", "binfmt_misc",
};

bool IsUnder(const QString& path, const char* folder)
{
    const QString top = QString::fromLatin1(folder);
    // The slash keeps a sibling such as "/process" from counting as part of "/proc".
    return path == top || path.startsWith(top + QLatin1Char('/'));
}
} // namespace

bool IsFolderForFiles(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
    {
        return false;
    }
    // Symbolic links are resolved first, so a link that leads into /proc is refused as well.
    const QString path = info.canonicalFilePath();
    for (const char* kernelFolder : kKernelFolders)
    {
        if (IsUnder(path, kernelFolder))
        {
            return false;
        }
    }
    // Catches kernel file systems mounted outside the listed folders, for example a second proc
    // inside a chroot.
    const QByteArray type = QStorageInfo(path).fileSystemType();
    for (const char* kernelType : kKernelFileSystems)
    {
        if (type == kernelType)
        {
            return false;
        }
    }
    return true;
}

QString RememberedFolder()
{
    const QString folder = QSettings().value(QString::fromLatin1(kFolderSetting)).toString();
    return IsFolderForFiles(folder) ? folder : QString();
}

void RememberFolderOf(const QString& path)
{
    QSettings().setValue(QString::fromLatin1(kFolderSetting), QFileInfo(path).absolutePath());
}

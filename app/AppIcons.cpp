#include "app/AppIcons.h"

namespace
{
void AddSizes(QIcon& icon, const char* name, std::initializer_list<int> sizes)
{
    for (int size : sizes)
    {
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(name)).arg(size),
                     QSize(size, size));
    }
}
} // namespace

QIcon MainIcon()
{
    QIcon icon;
    AddSizes(icon, "icon128", {16, 24, 32, 48, 256});
    return icon;
}

QIcon WindowIcon()
{
    QIcon icon;
    AddSizes(icon, "icon129", {16, 24});
    AddSizes(icon, "icon128", {32, 48, 256});
    return icon;
}

#include "app/AppIcons.h"

// The icon pictures are compiled into this library (res/icons.qrc). A
// static library's resources register only when something refers to them,
// and nothing else does: without this the program starts with an empty
// :/icons and shows the toolkit's generic icon instead of its own.
static void RegisterIconResources()
{
    static const bool s_bRegistered = []
    {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)s_bRegistered;
}

namespace
{
void AddSizes(QIcon& icon, const char* name, std::initializer_list<int> sizes)
{
    RegisterIconResources();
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

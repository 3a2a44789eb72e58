#include "app/LegalTexts.h"

#include <QFile>

// As the icons (AppIcons.cpp): a static library's resources register only
// when something refers to them. Outside the unnamed namespace, where
// Q_INIT_RESOURCE declares the resources' function.
static void RegisterLegalResources()
{
    static const bool s_bRegistered = []
    {
        Q_INIT_RESOURCE(legal);
        return true;
    }();
    (void)s_bRegistered;
}

namespace
{
const char* ResourceOf(ELegalText text)
{
    switch (text)
    {
    case ELegalText::Licence:
        return ":/legal/LICENSE";
    case ELegalText::QtNotice:
        return ":/legal/Qt-NOTICE.txt";
    case ELegalText::Lgpl3:
        return ":/legal/LGPL-3.0.txt";
    case ELegalText::Gpl3:
        break;
    }
    return ":/legal/GPL-3.0.txt";
}
} // namespace

QString LegalText(ELegalText text)
{
    RegisterLegalResources();
    QFile file(QString::fromLatin1(ResourceOf(text)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

#include "app/HelpMenu.h"

#include "app/AppIcons.h"
#include "app/LegalTexts.h"
#include "app/UserManual.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <memory>

// The manual's resource, in the library's own file: linked only when named.
static void InitManualResource()
{
    Q_INIT_RESOURCE(help);
}

namespace
{
constexpr const char* kManualResource = ":/help/manual.md";

void ShowManual(QWidget& window, QPointer<QTextBrowser>& pManual)
{
    if (pManual == nullptr)
    {
        pManual = new QTextBrowser(&window);
        pManual->setWindowFlag(Qt::Window);
        pManual->setAttribute(Qt::WA_DeleteOnClose);
        pManual->setObjectName(QStringLiteral("userManual"));
        pManual->setWindowTitle(QStringLiteral("Glyphora user manual"));
        pManual->setOpenExternalLinks(true);
        InitManualResource();
        QFile file(QString::fromLatin1(kManualResource));
        if (file.open(QIODevice::ReadOnly))
        {
            pManual->setMarkdown(UserManualMarkdown(QString::fromUtf8(file.readAll())));
            NameManualHeadings(*pManual->document());
        }
        pManual->resize(760, 640);
    }
    pManual->show();
    pManual->raise();
    pManual->activateWindow();
}
} // namespace

QString AboutText()
{
    return QStringLiteral("<p><b>Glyphora %1</b></p>"
                          "<p>Pictures for a 128 &times; 64 monochrome OLED display module: paint, "
                          "import and burn them into its 512 picture pages.</p>"
                          "<p>Licence: %4 (the file LICENSE that comes with the program).<br>"
                          "Built with Qt %2, running on Qt %3, under the GNU LGPL 3.0.</p>")
        .arg(QStringLiteral(GLYPHORA_VERSION), QStringLiteral(QT_VERSION_STR),
             QString::fromLatin1(qVersion()), QLatin1String(kLicenceName));
}

void AddHelpMenu(QMenuBar& menuBar, QWidget& window)
{
    QMenu* pMenu = menuBar.addMenu(QStringLiteral("&Help"));
    auto pManual = std::make_shared<QPointer<QTextBrowser>>();
    pMenu->addAction(QStringLiteral("User &manual"), QKeySequence(Qt::Key_F1), &window,
                     [&window, pManual] { ShowManual(window, *pManual); });
    pMenu->addAction(QStringLiteral("&About Glyphora"), &window,
                     [&window]
                     {
                         QMessageBox box(QMessageBox::NoIcon, QStringLiteral("About Glyphora"),
                                         AboutText(), QMessageBox::Ok, &window);
                         box.setIconPixmap(MainIcon().pixmap(64, 64));
                         // The licences in full behind "Show Details...".
                         box.setDetailedText(LegalText(ELegalText::Licence) + QLatin1Char('\n') +
                                             LegalText(ELegalText::QtNotice));
                         box.setObjectName(QStringLiteral("aboutBox"));
                         box.exec();
                     });
}

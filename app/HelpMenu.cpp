/*
 * Fills the Help menu with a manual window and an About box. The manual is a compiled-in Markdown
 * resource, which the browser's own loader turns into HTML whenever the page is asked for. A menu
 * bar has at most one manual window: the menu action holds a guarded pointer, which becomes null
 * when the closed window is deleted, and the next F1 then makes a new one. The About box is modal
 * and lives only while it is open.
 */
#include "app/HelpMenu.h"

#include "app/AppIcons.h"
#include "app/LegalTexts.h"
#include "app/UserManual.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <memory>

// The manual's resource, in the library's own file: linked only when named.
static void InitManualResource()
{
    // The macro declares a function at this scope, so the call must stay outside the unnamed
    // namespace.
    Q_INIT_RESOURCE(help);
}

namespace
{
constexpr const char* kManualSource = "qrc:/help/manual.md";

// The user manual in a window of its own. Its text comes in as the
// browser's source, so that every link followed makes a step of history
// to go back and forward on.
class CManualBrowser final : public QTextBrowser
{
public:
    explicit CManualBrowser(QWidget* pParent) : QTextBrowser(pParent)
    {
        // A widget with a parent would otherwise be drawn inside it; as a window it stands alone,
        // yet is still deleted with the parent.
        setWindowFlag(Qt::Window);
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("userManual"));
        setWindowTitle(QStringLiteral("Glyphora user manual"));
        setOpenExternalLinks(true);
        // act is auto because the member functions passed in differ in type: close returns bool,
        // the browser's steps return nothing.
        const auto addKeys = [this](std::initializer_list<QKeySequence> keys, auto act)
        {
            for (const QKeySequence& key : keys)
            {
                new QShortcut(key, this, this, act);
            }
        };
        addKeys({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)},
                &QWidget::close);
        addKeys({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)},
                &QTextBrowser::backward);
        addKeys({QKeySequence(Qt::ALT | Qt::Key_Right)}, &QTextBrowser::forward);
        // Must come before setSource, which loads the page at once through loadResource.
        InitManualResource();
        // The type is given because Qt would go by the ending .md and read the text as Markdown,
        // while loadResource returns HTML.
        setSource(QUrl(QString::fromLatin1(kManualSource)), QTextDocument::HtmlResource);
        resize(760, 640);
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        // The fragment is dropped for the comparison, so "qrc:/help/manual.md#part" counts as the
        // manual too; other resources go to the base class.
        if (name.adjusted(QUrl::RemoveFragment) != QUrl(QString::fromLatin1(kManualSource)))
        {
            return QTextBrowser::loadResource(type, name);
        }
        // The URL's path is "/help/manual.md"; with the colon in front it is the resource path
        // that QFile opens.
        QFile file(QLatin1Char(':') + name.path());
        if (!file.open(QIODevice::ReadOnly))
        {
            return {};
        }
        // With the headings named in it, for the links of the contents: the
        // browser loads it anew for some links.
        QTextDocument manual;
        manual.setMarkdown(UserManualMarkdown(QString::fromUtf8(file.readAll())));
        NameManualHeadings(manual);
        return manual.toHtml();
    }
};

void ShowManual(QWidget& window, QPointer<QTextBrowser>& pManual)
{
    if (pManual == nullptr)
    {
        pManual = new CManualBrowser(&window);
    }
    pManual->show();
    pManual->raise();
    pManual->activateWindow();
}
} // namespace

QString AboutText()
{
    // The markers are filled by number, not by their place in the text: %2 is the Qt version
    // compiled against, %3 the one running, %4 the licence.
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
    // Shared, since the action's lambda outlives this function and has to find the same pointer at
    // each call.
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

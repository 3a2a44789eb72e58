#include "platform/CCursorConfinement.h"
#include "platform/FileFolders.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QWidget>

Q_LOGGING_CATEGORY(lcGlyphoraDebug, "glyphora", QtWarningMsg)

namespace
{
// The file dialogs' icons and types from the names alone. Qt's own provider
// reads the start of every file shown for its type, which blocks the window
// on a file that never ends or waits (/proc/kmsg).
class CNameIconProvider final : public QFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override
    {
        return icon(info.isRoot() ? Drive : info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
        {
            return QStringLiteral("Folder");
        }
        const QMimeType mime = m_mimeTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase m_mimeTypes;
};

// The folder a file dialog opens in: the one last used when it still holds
// files, else the current folder, else the home folder. Given to the dialog
// from the start, so that it never begins to read the folder that Qt
// remembers of its own.
QString StartFolder()
{
    const QString remembered = RememberedFolder();
    if (!remembered.isEmpty())
    {
        return remembered;
    }
    return IsFolderForFiles(QDir::currentPath()) ? QDir::currentPath() : QDir::homePath();
}

class CQtPlatform final : public CPlatform
{
public:
    static QMessageBox::StandardButtons StandardButtons(MessageButtons buttons)
    {
        switch (buttons)
        {
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::SaveDiscardCancel:
            return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
        }
        return QMessageBox::Ok;
    }

    MessageAnswer ShowMessage(QWidget* pOwner, const QString& text, const QString& caption,
                              MessageButtons buttons, MessageIcon icon,
                              const QString& details) override
    {
        QMessageBox box(icon == MessageIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon,
                        caption.isEmpty() ? QString(kApplicationName) : caption, text,
                        StandardButtons(buttons), pOwner);
        box.setDetailedText(details);
        if (buttons == MessageButtons::YesNo)
        {
            box.setEscapeButton(QMessageBox::No);
        }
        if (buttons == MessageButtons::SaveDiscardCancel)
        {
            // Alt and the underlined letter on every desktop: the toolkit's
            // own texts have no mnemonics on some.
            box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
            box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
            box.setDefaultButton(QMessageBox::Save);
            box.setEscapeButton(QMessageBox::Cancel);
        }
        switch (box.exec())
        {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Save:
            return MessageAnswer::Save;
        case QMessageBox::Discard:
            return MessageAnswer::Discard;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            return buttons == MessageButtons::YesNo               ? MessageAnswer::No
                   : buttons == MessageButtons::SaveDiscardCancel ? MessageAnswer::Cancel
                                                                  : MessageAnswer::Ok;
        }
    }

    std::optional<QString> ChooseOpenFile(QWidget* pOwner, const QString& filter) override
    {
        QFileDialog dialog(pOwner, QString(), StartFolder());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name that does not exist is handed on, and refused when read.
        dialog.setFileMode(QFileDialog::AnyFile);
        return RunFileDialog(dialog, filter);
    }

    std::vector<QString> ChooseOpenFiles(QWidget* pOwner, const QString& filter) override
    {
        QFileDialog dialog(pOwner, QString(), StartFolder());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (!RunFileDialog(dialog, filter))
        {
            return {};
        }
        const QStringList files = dialog.selectedFiles();
        return std::vector<QString>(files.begin(), files.end());
    }

    std::optional<QString> ChooseSaveFile(QWidget* pOwner, const QString& filter,
                                          const QString& proposedName) override
    {
        const std::optional<CSavedFile> file = ChooseSaveFileOfType(pOwner, filter, proposedName);
        return file ? std::optional(file->path) : std::nullopt;
    }

    std::optional<CSavedFile> ChooseSaveFileOfType(QWidget* pOwner, const QString& filter,
                                                   const QString& proposedName) override
    {
        QFileDialog dialog(pOwner, QString(), StartFolder());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const std::optional<QString> path = RunFileDialog(dialog, filter, proposedName);
        if (!path)
        {
            return std::nullopt;
        }
        const int type = int(QtNameFilters(filter).indexOf(dialog.selectedNameFilter()));
        return CSavedFile{*path, std::max(type, 0)};
    }

    bool ExecDialog(QDialog& dialog) override { return dialog.exec() == QDialog::Accepted; }

    void PostQuitRequest(int exitCode) override
    {
        QMetaObject::invokeMethod(
            qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    }

    void DebugOutput(const QString& text) override { qCDebug(lcGlyphoraDebug).noquote() << text; }

    void CapturePointer(QWidget* pWidget) override { pWidget->grabMouse(); }
    void ConfineCursor(QWidget* pArea) override { m_confinement.Confine(pArea); }
    void ReleasePointer(QWidget* pWidget) override
    {
        m_confinement.Lift();
        pWidget->releaseMouse();
    }

private:
    // Runs the dialog (made in StartFolder()) with proposedName, when given,
    // in it. The folder is remembered by the caller once the file was opened
    // or written (RememberFolderOf).
    std::optional<QString> RunFileDialog(QFileDialog& dialog, const QString& filter,
                                         const QString& proposedName = {})
    {
        // Qt's own dialog on every desktop, so that no default suffix is ever
        // added and replacing a file is always confirmed.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setIconProvider(&m_iconProvider);
        dialog.setNameFilters(QtNameFilters(filter));
        dialog.setDefaultSuffix(QString());
        if (!proposedName.isEmpty())
        {
            dialog.selectFile(proposedName);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        {
            return std::nullopt;
        }
        return dialog.selectedFiles().front();
    }

    CCursorConfinement m_confinement;
    CNameIconProvider m_iconProvider;
};
} // namespace

std::unique_ptr<CPlatform> CreateQtPlatform()
{
    return std::make_unique<CQtPlatform>();
}

QStringList QtNameFilters(const QString& barFilter)
{
    QStringList filters;
    const QStringList parts = barFilter.split(u'|', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    {
        const QString& label = parts[i];
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        const QString shown = QLatin1Char('(') + patterns + QLatin1Char(')');
        filters << (label.endsWith(shown) ? label : label + QLatin1Char(' ') + shown);
    }
    return filters;
}

#include "platform/CCursorConfinement.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QWidget>

Q_LOGGING_CATEGORY(lcGlyphoraDebug, "glyphora", QtWarningMsg)

namespace
{
// Where the file dialogs last went; they open there the next time.
constexpr const char* kFolderSetting = "files/lastFolder";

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
        QFileDialog dialog(pOwner);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name that does not exist is handed on, and refused when read.
        dialog.setFileMode(QFileDialog::AnyFile);
        return RunFileDialog(dialog, filter);
    }

    std::vector<QString> ChooseOpenFiles(QWidget* pOwner, const QString& filter) override
    {
        QFileDialog dialog(pOwner);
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
        QFileDialog dialog(pOwner);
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
    // Opens in the folder last chosen, with proposedName (when given) in it.
    static std::optional<QString> RunFileDialog(QFileDialog& dialog, const QString& filter,
                                                const QString& proposedName = {})
    {
        // Qt's own dialog on every desktop, so that no default suffix is ever
        // added and replacing a file is always confirmed.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilters(QtNameFilters(filter));
        dialog.setDefaultSuffix(QString());
        QSettings settings;
        const QString folder = settings.value(QString::fromLatin1(kFolderSetting)).toString();
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
        {
            dialog.setDirectory(folder);
        }
        if (!proposedName.isEmpty())
        {
            dialog.selectFile(proposedName);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        {
            return std::nullopt;
        }
        const QString path = dialog.selectedFiles().front();
        settings.setValue(QString::fromLatin1(kFolderSetting), QFileInfo(path).absolutePath());
        return path;
    }

    CCursorConfinement m_confinement;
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

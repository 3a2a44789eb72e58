#pragma once

#include <QFont>
#include <QLoggingCategory>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

// What the window needs from the desktop: everything modal (message boxes,
// file dialogs), the quit request, debug output, pointer capture and cursor
// confinement, and the exchange of numbers and texts with controls. The window
// reaches all of it through CPlatform, so that tests can answer the modal
// parts with a scripted stand-in instead of a person.

// The program's debug output, the category "glyphora". Its debug messages are
// off unless enabled, for example with
// QT_LOGGING_RULES="glyphora.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcGlyphoraDebug)

// The caption of a message box that names none of its own: the program's
// file name, as the desktop shows it for a program that sets no title.
inline constexpr const char* kApplicationName = "glyphora";
// The program's name as people read it: the caption of the questions and
// messages that the program adds beside the editor page's own.
inline constexpr const char* kProgramCaption = "Glyphora";
inline QString ProgramCaption()
{
    return QString::fromLatin1(kProgramCaption);
}

// The filter of the picture file dialogs, in the bar-separated form: pairs of
// a label and its patterns (several patterns separated by ';').
inline constexpr const char* kBmpFileFilter = "BMP (*.bmp)|*.bmp";

enum class MessageButtons
{
    Ok,
    YesNo,
    SaveDiscardCancel, // &Save the default button, &Discard, Cancel also by Esc
};

enum class MessageIcon
{
    None,
    Question,
};

enum class MessageAnswer
{
    Ok,
    Yes,
    No,
    Save,
    Discard,
    Cancel,
};

class CPlatform
{
public:
    virtual ~CPlatform() = default;

    // Shows a message box modal over pOwner's window and returns the button
    // that was pressed. An empty caption shows kApplicationName. Details, when
    // given, are shown on request below the text. Closing a Yes/No box without
    // choosing answers No; an OK box always answers Ok.
    virtual MessageAnswer ShowMessage(QWidget* pOwner, const QString& text,
                                      const QString& caption = {},
                                      MessageButtons buttons = MessageButtons::Ok,
                                      MessageIcon icon = MessageIcon::None,
                                      const QString& details = {}) = 0;

    // Modal file dialogs with a bar-separated filter. Nothing is appended to
    // a name the user types. The save dialog proposes proposedName and asks
    // before an existing file is replaced. Every file dialog opens in the
    // folder of the file last opened or written through one
    // (platform/FileFolders.h: the caller remembers it once that succeeded).
    // The full path on OK; no result when the user cancels.
    virtual std::optional<QString> ChooseOpenFile(QWidget* pOwner, const QString& filter) = 0;
    // A modal dialog for choosing one or more files that exist; their full
    // paths, none when the user cancels.
    virtual std::vector<QString> ChooseOpenFiles(QWidget* pOwner, const QString& filter) = 0;
    virtual std::optional<QString> ChooseSaveFile(QWidget* pOwner, const QString& filter,
                                                  const QString& proposedName) = 0;
    // The save dialog of ChooseSaveFile, telling also which of the filter's
    // types was chosen (0 for the first).
    struct CSavedFile
    {
        QString path;
        int type = 0;
    };
    virtual std::optional<CSavedFile> ChooseSaveFileOfType(QWidget* pOwner, const QString& filter,
                                                           const QString& proposedName) = 0;

    // Runs one of the program's own dialogs modally over its parent; true
    // when it was accepted (OK), false when it was cancelled or closed.
    virtual bool ExecDialog(QDialog& dialog) = 0;

    // Ends the main window's modal run with exitCode when events are next
    // processed: a request made during start-up ends the run as soon as it
    // begins.
    virtual void PostQuitRequest(int exitCode) = 0;

    // Writes the text unchanged to the debug output.
    virtual void DebugOutput(const QString& text) = 0;

    // Sends every pointer event to pWidget until ReleasePointer.
    virtual void CapturePointer(QWidget* pWidget) = 0;
    // Keeps the cursor inside pArea's rectangle as it is on the screen now
    // (pArea may be hidden: only its place counts). A new call replaces the
    // earlier confinement.
    virtual void ConfineCursor(QWidget* pArea) = 0;
    // Releases the capture and lifts the confinement.
    virtual void ReleasePointer(QWidget* pWidget) = 0;
};

// The desktop's own platform on Qt Widgets.
std::unique_ptr<CPlatform> CreateQtPlatform();

// The bar-separated filter as the name filters of a Qt file dialog:
// "BMP (*.bmp)|*.bmp" gives "BMP (*.bmp)"; a label that does not show its
// patterns gets them appended in parentheses.
QStringList QtNameFilters(const QString& barFilter);

// The font of the window's dialogs: Tahoma at 8 points as on a 96-dpi
// desktop (11 pixels), loaded from Wine's free Tahoma when fontconfig does not
// know it, else the system's sans-serif at the same size.
QFont DialogFont();

// The dialog manager's conversion of dialog units to pixels: a horizontal
// unit is a quarter of the font's average character width, a vertical one an
// eighth of its height, rounded to the nearest pixel.
struct CDialogBaseUnits
{
    int x = 0; // average width of "A".."Z", "a".."z", rounded
    int y = 0; // ascent + descent

    static CDialogBaseUnits ForFont(const QFont& font);

    int MapX(int dialogUnits) const;
    int MapY(int dialogUnits) const;
    QRect MapRect(int left, int top, int width, int height) const;
};

// A signed decimal integer: optional blanks, an optional sign, digits,
// optional blanks. No result for anything else, or outside 32 bits.
std::optional<std::int32_t> ParseSignedDecimal(const QString& text);

// Copies fields to controls (writing) or controls to fields (reading). A
// failed read shows its message through the platform, puts the focus on the
// control and returns false; the caller stops reading there.
class CDataExchange
{
public:
    static constexpr const char* kNotAnIntegerText = "Please enter an integer.";

    CDataExchange(CPlatform& platform, QWidget* pOwner, bool bSaveAndValidate)
        : m_platform(platform), m_pOwner(pOwner), m_bSaveAndValidate(bSaveAndValidate)
    {
    }

    // Writing puts value into the edit in decimal. Reading stores the edit's
    // number in value; a text that is no number leaves value as it was.
    bool ExchangeNumber(QLineEdit* pEdit, std::int32_t& value);
    // Reading only: fails unless minimum <= value <= maximum. value is kept.
    bool CheckRange(QLineEdit* pEdit, std::int32_t value, std::int32_t minimum,
                    std::int32_t maximum);
    bool ExchangeText(QLabel* pLabel, QString& text);

private:
    bool Fail(QLineEdit* pEdit, const QString& message);

    CPlatform& m_platform;
    QWidget* m_pOwner;
    bool m_bSaveAndValidate;
};

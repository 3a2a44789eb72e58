// The program's own questions and messages: the close question's keys on the
// desktop's real message box, and which boxes carry the program's name as
// their caption and which the editor page's empty one.

#include "editor/PageTemplate.h"
#include "platform/Platform.h"
#include "tests/editor/CWindowUnderTest.h"
#include "tests/editor/TestPrinting.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace
{
struct CloseKeyCase
{
    const char* name;
    friend void PrintTo(const CloseKeyCase& test, std::ostream* pStream) { *pStream << test.name; }
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    MessageAnswer answer;
};

// Save is the default, so Return keeps the work; Esc calls the close off;
// each of Save and Discard has its letter with Alt.
const CloseKeyCase kCloseKeyCases[] = {
    {"AltSSaves", Qt::Key_S, Qt::AltModifier, MessageAnswer::Save},
    {"AltDDiscards", Qt::Key_D, Qt::AltModifier, MessageAnswer::Discard},
    {"ReturnSaves", Qt::Key_Return, Qt::NoModifier, MessageAnswer::Save},
    {"EscapeCancels", Qt::Key_Escape, Qt::NoModifier, MessageAnswer::Cancel},
};

class CloseQuestionKeyTest : public ::testing::TestWithParam<CloseKeyCase>
{
};

// The desktop's message box, not the scripted one: the key goes to the box
// once it is the active modal window.
TEST_P(CloseQuestionKeyTest, AnswersAsTheKeySays)
{
    const CloseKeyCase& test = GetParam();
    const std::unique_ptr<CPlatform> pPlatform = CreateQtPlatform();
    QWidget owner;
    owner.show();
    QStringList buttonTexts;
    QString defaultText;
    QString escapeText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (pBox == nullptr || !pBox->isActiveWindow())
                         {
                             return;
                         }
                         poll.stop();
                         for (QAbstractButton* pButton : pBox->buttons())
                         {
                             buttonTexts << pButton->text();
                         }
                         defaultText = pBox->defaultButton() ? pBox->defaultButton()->text() : "";
                         escapeText = pBox->escapeButton() ? pBox->escapeButton()->text() : "";
                         QTest::keyClick(pBox, test.key, test.modifiers);
                     });
    poll.start(5);
    // A box still open after a generous while is closed, answering Cancel.
    QTimer::singleShot(30000, &owner,
                       []
                       {
                           if (QWidget* pBox = QApplication::activeModalWidget())
                           {
                               pBox->close();
                           }
                       });
    const MessageAnswer answer =
        pPlatform->ShowMessage(&owner, "Save them?", ProgramCaption(),
                               MessageButtons::SaveDiscardCancel, MessageIcon::Question);
    buttonTexts.sort();
    EXPECT_EQ(buttonTexts, QStringList({"&Discard", "&Save", "Cancel"}));
    EXPECT_EQ(defaultText, "&Save");
    EXPECT_EQ(escapeText, "Cancel");
    EXPECT_EQ(answer, test.answer);
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseQuestionKeyTest, ::testing::ValuesIn(kCloseKeyCases),
                         CaseName());

// What a case works with: the window, its platform and pointer, and a
// folder for any file it needs.
struct CBoxScene
{
    CVARNPainterDlg& window;
    CScriptedPlatform& platform;
    CPagePointer& pointer;
    const CTempFolder& folder;
};

struct CaptionCase
{
    const char* name;
    friend void PrintTo(const CaptionCase& test, std::ostream* pStream) { *pStream << test.name; }
    std::function<void(CBoxScene&)> provoke; // makes the window show one box
    const char* textStart;                   // the box's text begins so
    const char* caption;                     // "" for the page's boxes, which name no caption
};

void WriteText(const std::filesystem::path& path, const char* text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void Click(CBoxScene& scene, int id)
{
    static_cast<QAbstractButton*>(scene.window.Page()->Control(id))->click();
}

QString PathIn(const CTempFolder& folder, const char* name)
{
    return QString::fromStdString((folder / name).string());
}

// The boxes the program added are captioned with its name; those of the
// editor page as it always was keep no caption of their own, so that the
// desktop shows the program's file name.
const CaptionCase kCaptionCases[] = {
    {"CloseQuestionOverChanges",
     [](CBoxScene& scene)
     {
         scene.platform.m_answers = {MessageAnswer::Cancel};
         scene.pointer.ClickCell(3, 3);
         scene.window.close();
     },
     "The picture has changes that are not saved.", kProgramCaption},
    {"ImportRefusal",
     [](CBoxScene& scene)
     {
         WriteText(scene.folder / "bogus.png", "no picture at all");
         scene.window.Page()->ImportPictureFile(PathIn(scene.folder, "bogus.png"));
     },
     "bogus.png: ", kProgramCaption},
    {"SaveThatFails",
     [](CBoxScene& scene)
     {
         scene.platform.m_files = {PathIn(scene.folder, "no-such-folder/a.bmp")};
         Click(scene, kIdSave);
     },
     "The picture could not be saved.", kProgramCaption},
    {"OpenOfAFileThatIsNoBmp",
     [](CBoxScene& scene)
     {
         WriteText(scene.folder / "notes.bmp", "no picture at all");
         scene.platform.m_files = {PathIn(scene.folder, "notes.bmp")};
         Click(scene, kIdOpen);
     },
     "Please make sure the image is 128 * 64 24-bit BMP.", ""},
    {"EraseOfAWrongRange",
     [](CBoxScene& scene)
     {
         static_cast<QLineEdit*>(scene.window.Page()->Control(kIdStartPage))->setText("9");
         static_cast<QLineEdit*>(scene.window.Page()->Control(kIdEndPage))->setText("3");
         Click(scene, kIdErase);
     },
     "Please make sure the page number is valid.", ""},
};

class BoxCaptionTest : public CWindowUnderTest, public ::testing::WithParamInterface<CaptionCase>
{
};

TEST_P(BoxCaptionTest, NamesTheProgramWhereTheBoxIsTheProgramsOwn)
{
    const CaptionCase& test = GetParam();
    const CTempFolder folder;
    CBoxScene scene{*m_pDialog, m_platform, m_pointer, folder};
    test.provoke(scene);
    ASSERT_EQ(m_platform.m_messages.size(), 1u);
    const CScriptedPlatform::CMessage& message = m_platform.m_messages[0];
    EXPECT_TRUE(message.text.startsWith(test.textStart)) << message.text.toStdString();
    EXPECT_EQ(message.caption, test.caption);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxCaptionTest, ::testing::ValuesIn(kCaptionCases), CaseName());
} // namespace

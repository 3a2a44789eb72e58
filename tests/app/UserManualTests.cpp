// Help > User manual: the user's part of the README with its contents, the
// links of the contents leading to their headings.

#include "app/UserManual.h"
#include "tests/editor/CWindowUnderTest.h"
#include "tests/editor/MenuItems.h"
#include "tests/support/CaseName.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace
{
// Tests the user manual in three stages: the anchor made from a heading, the Markdown cut from a
// small README, and the manual's window opened from the Help menu. The first two pass text to a
// function and compare the text that comes back. The window tests share OpenManual and ClickLink
// and keep one order: open the manual, click a link of its contents, then look at the scroll
// position. ManualKeyTest presses keys between the click and the look, which tells going back from
// staying.
struct AnchorCase
{
    const char* name;
    // googletest finds this friend by the type of its argument, so a failure prints the case's
    // name instead of the struct's raw bytes.
    friend void PrintTo(const AnchorCase& test, std::ostream* pStream) { *pStream << test.name; }
    const char* heading;
    const char* anchor;
};

// Capitals become small, commas, colons, brackets and backquotes vanish, and hyphens already in
// the heading stay. The two spaces in CodeMarks give a single hyphen.
const AnchorCase kAnchorCases[] = {
    {"Words", "The window", "the-window"},
    {"Punctuation", "Many pages: runs of burns, the module map, playing",
     "many-pages-runs-of-burns-the-module-map-playing"},
    {"BracketsAndHyphens", "Installing it (Windows 10 or 11, 64-bit)",
     "installing-it-windows-10-or-11-64-bit"},
    {"CodeMarks", "`glyphora-cli` and  the module", "glyphora-cli-and-the-module"},
    {"Letters", "Ünïcode Überschrift", "ünïcode-überschrift"},
};

class ManualAnchorTest : public ::testing::TestWithParam<AnchorCase>
{
};

TEST_P(ManualAnchorTest, NamesTheHeadingByItsWords)
{
    // The table's strings are UTF-8. Read as Latin-1, the two bytes of a letter such as ü would
    // become two characters.
    EXPECT_EQ(ManualAnchor(QString::fromUtf8(GetParam().heading)),
              QString::fromUtf8(GetParam().anchor));
}

INSTANTIATE_TEST_SUITE_P(Headings, ManualAnchorTest, ::testing::ValuesIn(kAnchorCases), CaseName());

// Holds traps besides plain sections: an indented line that starts with # but is code, a heading
// that jumps from ## to ####, and a section to leave out between two to keep, so that leaving out
// has to end at the next heading.
const char* const kReadme = "# Tool\n"
                            "\n"
                            "What the tool does.\n"
                            "\n"
                            "## Set-up on a fresh machine\n"
                            "\n"
                            "bash build.sh\n"
                            "\n"
                            "## The window\n"
                            "\n"
                            "The window's text.\n"
                            "\n"
                            "### Drawing and editing\n"
                            "\n"
                            "    # not a heading: an example's comment\n"
                            "\n"
                            "## The command-line tool\n"
                            "\n"
                            "#### Reporting a problem\n"
                            "\n"
                            "## Licence\n"
                            "\n"
                            "The licence's text.\n"
                            "\n"
                            "## The virtual module\n"
                            "\n"
                            "The module's text.\n"
                            "\n"
                            "## For developers\n"
                            "\n"
                            "The developers' text.\n";

// The opening, then the contents, then the user's sections in their order;
// building, the licence and developing are left out.
TEST(UserManual, HoldsTheOpeningTheContentsAndTheUsersSections)
{
    const QString manual = UserManualMarkdown(QString::fromLatin1(kReadme));
    // The contents indent by two spaces for each level below ##, so ### gets two and #### gets
    // four, although no ### comes before it in its section.
    const QStringList expectedInOrder = {
        "# Tool",
        "What the tool does.",
        "## Contents",
        "- [The window](#the-window)",
        "  - [Drawing and editing](#drawing-and-editing)",
        "- [The command-line tool](#the-command-line-tool)",
        "    - [Reporting a problem](#reporting-a-problem)",
        "- [The virtual module](#the-virtual-module)",
        "## The window",
        "The window's text.",
        "### Drawing and editing",
        "    # not a heading: an example's comment",
        "## The command-line tool",
        "#### Reporting a problem",
        "## The virtual module",
        "The module's text.",
    };
    qsizetype from = 0;
    for (const QString& part : expectedInOrder)
    {
        // Each search starts where the last part was found, so a part that stands only further up
        // counts as missing.
        const qsizetype at = manual.indexOf(part, from);
        EXPECT_GE(at, from) << part.toStdString() << " missing or out of order in\n"
                            << manual.toStdString();
        // A part not found gives -1. The maximum then keeps the last good position, and the
        // remaining parts are still checked in order.
        from = std::max(from, at);
    }
    // The search minds capitals, so the heading and the text of the licence need an entry each.
    // The entry an-example would turn up in the contents if the indented code line were taken for
    // a heading.
    for (const char* leftOut :
         {"Set-up", "bash build.sh", "Licence", "licence's text", "developers", "an-example"})
    {
        EXPECT_FALSE(manual.contains(QLatin1String(leftOut))) << leftOut;
    }
}

class ManualWindowTest : public CWindowUnderTest
{
protected:
    // Clicks the manual's first link to #anchor with the pointer.
    static void ClickLink(QTextBrowser& manual, const QString& anchor)
    {
        for (QTextBlock block = manual.document()->begin(); block.isValid(); block = block.next())
        {
            // A fragment is a run of text in one character format, so a link's text is apart from
            // the plain text around it.
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                if (it.fragment().charFormat().anchorHref() == u'#' + anchor)
                {
                    QTextCursor cursor(manual.document());
                    // One character into the link, the cursor's rectangle lies on its text and not
                    // at its edge. The rectangle is in the viewport's coordinates, hence the click
                    // on the viewport. Nothing scrolls first, so the link has to be in view.
                    cursor.setPosition(it.fragment().position() + 1);
                    QTest::mouseClick(manual.viewport(), Qt::LeftButton, {},
                                      manual.cursorRect(cursor).center());
                    return;
                }
            }
        }
        // Does not stop the caller, which goes on to its own check of the scroll position.
        ADD_FAILURE() << "no link to " << anchor.toStdString();
    }

    QTextBrowser* OpenManual()
    {
        QAction* pItem = FindItem(*m_pDialog->MenuBar(), "&Help", "User &manual");
        // ASSERT_NE can't stand in a function that returns a value. A missing menu item is
        // recorded here, and the callers stop on a null result.
        EXPECT_NE(pItem, nullptr);
        if (pItem != nullptr)
        {
            pItem->trigger();
        }
        return m_pDialog->findChild<QTextBrowser*>("userManual");
    }
};

// The program's own README: the window and the command-line tool are there,
// set-up and packaging are not, and every link of the contents has its
// heading and leads there.
TEST_F(ManualWindowTest, F1ShowsTheUsersPartWithContentsThatLeadToTheirHeadings)
{
    QTextBrowser* pManual = OpenManual();
    ASSERT_NE(pManual, nullptr);
    const QString text = pManual->toPlainText();
    EXPECT_TRUE(text.contains("Contents"));
    EXPECT_TRUE(text.contains("Drawing and editing"));
    EXPECT_TRUE(text.contains("Driving the module"));
    EXPECT_FALSE(text.contains("Set-up on a fresh Debian 12 machine"));
    EXPECT_FALSE(text.contains("For developers"));

    QStringList links;
    QStringList headings;
    for (QTextBlock block = pManual->document()->begin(); block.isValid(); block = block.next())
    {
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.anchorHref().startsWith('#'))
            {
                links << format.anchorHref().mid(1);
            }
            if (block.blockFormat().headingLevel() > 0)
            {
                // A heading made of several fragments adds its names more than once. That does no
                // harm, as the list is only asked whether it contains a link.
                headings << format.anchorNames();
            }
        }
    }
    // Without a least number, the loop below would pass on a manual with no links at all.
    EXPECT_GE(links.size(), 10);
    for (const QString& link : links)
    {
        EXPECT_TRUE(headings.contains(link)) << link.toStdString() << ": no such heading";
    }
    // A link followed keeps the manual and scrolls down to its heading.
    QScrollBar* pScroll = pManual->verticalScrollBar();
    ClickLink(*pManual, "the-virtual-module");
    EXPECT_TRUE(pManual->toPlainText().contains("Drawing and editing"));
    EXPECT_GT(pScroll->value(), 0);
}

struct ManualKeyCase
{
    const char* name;
    friend void PrintTo(const ManualKeyCase& test, std::ostream* pStream) { *pStream << test.name; }
    std::vector<QKeyCombination> keys; // pressed after a link of the contents
    bool bOpen;                        // the manual is still open after them
    // Read only when bOpen is true; in the rows that close the manual it has no effect.
    bool bAtTheLink;                   // and shows the link's heading, not the top
};

// NothingPressed is the control: it shows that the click alone leaves the manual at the heading,
// so a return to the top in the other rows comes from the keys.
const ManualKeyCase kManualKeyCases[] = {
    {"EscCloses", {Qt::Key_Escape}, false, false},
    {"CtrlWCloses", {Qt::CTRL | Qt::Key_W}, false, false},
    {"AltLeftGoesBack", {Qt::ALT | Qt::Key_Left}, true, false},
    {"BackspaceGoesBack", {Qt::Key_Backspace}, true, false},
    {"AltRightGoesForwardAgain", {Qt::ALT | Qt::Key_Left, Qt::ALT | Qt::Key_Right}, true, true},
    {"NothingPressed", {}, true, true},
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test beside the one ManualWindowTest already has.
class ManualKeyTest : public ManualWindowTest, public ::testing::WithParamInterface<ManualKeyCase>
{
};

TEST_P(ManualKeyTest, CloseAndGoBackAndForwardAfterALink)
{
    // Turns null if closing deletes the browser, so the check after the keys works whether the
    // manual is deleted or just hidden.
    QPointer<QTextBrowser> pManual = OpenManual();
    ASSERT_NE(pManual, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pManual));
    QScrollBar* pScroll = pManual->verticalScrollBar();
    // Starting at the top makes a position above 0 after the click the link's doing.
    ASSERT_EQ(pScroll->value(), 0);
    ClickLink(*pManual, "the-virtual-module");
    ASSERT_GT(pScroll->value(), 0);
    for (const QKeyCombination key : GetParam().keys)
    {
        QTest::keyClick(pManual, key.key(), key.keyboardModifiers());
    }
    ASSERT_EQ(pManual != nullptr && pManual->isVisible(), GetParam().bOpen);
    // The scroll bar belongs to the browser and may be gone with it, so it is read only while the
    // manual is open.
    if (GetParam().bOpen)
    {
        EXPECT_EQ(pScroll->value() > 0, GetParam().bAtTheLink);
        EXPECT_TRUE(pManual->toPlainText().contains("Drawing and editing"));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ManualKeyTest, ::testing::ValuesIn(kManualKeyCases), CaseName());
} // namespace

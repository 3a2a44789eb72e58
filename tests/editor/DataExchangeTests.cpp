/*
 * Checks how numbers and the status line travel between the page's controls and its stored values.
 * The text parser is tested alone first. UpdateData(true) then runs on a page with a virtual
 * module, reading page, start and end in that order and stopping at the first failure with one
 * message. The last tests cover the way back, where setting the status rewrites the number fields,
 * and the reading of the status label.
 */
#include "editor/PageTemplate.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/TestPrinting.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{
constexpr const char* kNotAnInteger = "Please enter an integer.";
constexpr const char* kOutOfRange = "Please enter an integer between 0 and 511.";

struct ParseCase
{
    const char* name;
    // gtest finds this friend through its argument type and prints the case's name in place of the
    // raw bytes.
    friend void PrintTo(const ParseCase& test, std::ostream* pStream) { *pStream << test.name; }
    const char* text;
    std::optional<std::int32_t> value;
};

// Both ends of the 32-bit range are tested from each side: 2147483647 is read, 2147483648 gives
// nullopt rather than a wrapped value.
const ParseCase kParseCases[] = {
    {"Zero", "0", 0},
    {"Plain", "511", 511},
    {"Negative", "-1", -1},
    {"PlusSign", "+5", 5},
    {"Blanks", "  7 ", 7},
    {"LeadingZeros", "007", 7},
    {"Lowest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"Highest", "2147483647", std::numeric_limits<std::int32_t>::max()},
    {"Empty", "", std::nullopt},
    {"OnlyBlanks", "   ", std::nullopt},
    {"OnlySign", "-", std::nullopt},
    {"Letters", "abc", std::nullopt},
    {"TrailingLetter", "5x", std::nullopt},
    {"InnerBlank", "1 2", std::nullopt},
    {"Decimal", "1.5", std::nullopt},
    {"Hexadecimal", "0x10", std::nullopt},
    {"TooHigh", "2147483648", std::nullopt},
    {"TooLow", "-2147483649", std::nullopt},
    {"FullWidthDigit", "\xEF\xBC\x95", std::nullopt},
};

class ParseSignedDecimalTest : public ::testing::TestWithParam<ParseCase>
{
};
} // namespace

TEST_P(ParseSignedDecimalTest, ReadsSignedDecimalsOnly)
{
    EXPECT_EQ(ParseSignedDecimal(QString::fromUtf8(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseSignedDecimalTest, ::testing::ValuesIn(kParseCases),
                         CaseName());

namespace
{
// Fields before the read, the texts typed, and what the read leaves.
struct ReadCase
{
    const char* name;
    friend void PrintTo(const ReadCase& test, std::ostream* pStream) { *pStream << test.name; }
    const char* pageText;
    const char* startText;
    const char* endText;
    bool bResult;
    std::vector<QString> messages;
    // Stored values expected after the read. A number out of range is stored even though the read
    // fails, so 512 leaves 512, but a text that is no number leaves the earlier value, so "abc"
    // leaves 7.
    std::int32_t pageNumber, startPage, endPage;
};

// Each read starts from the fields page 7, start 8, end 9.
const ReadCase kReadCases[] = {
    {"AllValid", "1", "2", "3", true, {}, 1, 2, 3},
    {"PageOutOfRangeKeepsTheNumberAndStops", "512", "2", "3", false, {kOutOfRange}, 512, 8, 9},
    {"NegativePage", "-1", "2", "3", false, {kOutOfRange}, -1, 8, 9},
    {"PageNoNumberKeepsTheOldValue", "abc", "2", "3", false, {kNotAnInteger}, 7, 8, 9},
    {"EmptyPage", "", "2", "3", false, {kNotAnInteger}, 7, 8, 9},
    {"StartNoNumberStopsBeforeEnd", "5", "x", "3", false, {kNotAnInteger}, 5, 8, 9},
    {"EndOutOfRange", "5", "6", "600", false, {kOutOfRange}, 5, 6, 600},
};

class PageReadTest : public ::testing::TestWithParam<ReadCase>
{
};

QLineEdit* Edit(CPainterPage& page, int id)
{
    // The cast is unchecked, so id must belong to a line edit.
    return static_cast<QLineEdit*>(page.Control(id));
}
} // namespace

TEST_P(PageReadTest, StopsAtTheFirstFailure)
{
    const ReadCase& test = GetParam();
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    CPainterPage& p = page.Page();
    Edit(p, kIdPageNumber)->setText("7");
    Edit(p, kIdStartPage)->setText("8");
    Edit(p, kIdEndPage)->setText("9");
    // Stores 7, 8 and 9, so a field the second read never reaches can be told from one it sets.
    // This read must show no message, because the platform keeps the messages of both reads.
    ASSERT_TRUE(p.UpdateData(true));

    Edit(p, kIdPageNumber)->setText(test.pageText);
    Edit(p, kIdStartPage)->setText(test.startText);
    Edit(p, kIdEndPage)->setText(test.endText);
    EXPECT_EQ(p.UpdateData(true), test.bResult);
    EXPECT_EQ(page.m_platform.MessageTexts(), test.messages);
    EXPECT_EQ(p.PageNumber(), test.pageNumber);
    EXPECT_EQ(p.StartPage(), test.startPage);
    EXPECT_EQ(p.EndPage(), test.endPage);
}

INSTANTIATE_TEST_SUITE_P(Texts, PageReadTest, ::testing::ValuesIn(kReadCases), CaseName());

TEST(PageWrite, ReplacesTypedTextWithTheStoredNumbers)
{
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    CPainterPage& p = page.Page();
    Edit(p, kIdPageNumber)->setText("42");
    Edit(p, kIdStartPage)->setText("abc");
    // Stores 42, then stops at "abc", so start and end keep their 0.
    ASSERT_FALSE(p.UpdateData(true));
    // Typed after the failed read, so 9 is never stored and the write replaces it with 0.
    Edit(p, kIdEndPage)->setText("9");
    p.SetStatus("Done.");
    EXPECT_EQ(Edit(p, kIdPageNumber)->text(), "42");
    EXPECT_EQ(Edit(p, kIdStartPage)->text(), "0");
    EXPECT_EQ(Edit(p, kIdEndPage)->text(), "0");
    EXPECT_EQ(p.Status(), "Done.");
}

TEST(PageRead, TakesTheStatusLineBack)
{
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    CPainterPage& p = page.Page();
    // Set on the label itself, not through SetStatus, so the stored status can only come from the
    // read.
    static_cast<QLabel*>(p.Control(kIdStatus))->setText("Erase page 3 Done.");
    ASSERT_TRUE(p.UpdateData(true));
    EXPECT_EQ(p.Status(), "Erase page 3 Done.");
}

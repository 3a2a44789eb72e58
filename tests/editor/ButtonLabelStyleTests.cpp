#include "platform/CButtonLabelStyle.h"
#include "platform/Platform.h"
#include "tests/support/CaseName.h"

#include <QCommonStyle>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <gtest/gtest.h>
#include <string>

namespace
{
// A style that keeps the room its push button label was given.
class CRecordingStyle : public QCommonStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget) const override
    {
        if (element == CE_PushButtonLabel)
        {
            m_labelRoom = pOption->rect;
        }
        QCommonStyle::drawControl(element, pOption, pPainter, pWidget);
    }
    mutable QRect m_labelRoom;
};

// A push button's label "Clear Screen" whose room, as the base style gives
// it, is the text's width less over pixels, with margin pixels on each side
// of it inside the button.
struct CLabelCase
{
    std::string name;
    int over = 0;   // how much wider the text is than its room (negative: narrower)
    int margin = 0; // between the room and the button's edge, on each side
    bool bIcon = false;
    int widening = 0; // expected: pixels the room grows on each side
};

class ButtonLabelStyle : public ::testing::TestWithParam<CLabelCase>
{
};

TEST_P(ButtonLabelStyle, WidensTheRoomOfALabelThatDoesNotFitUpToTheFrame)
{
    const CLabelCase& c = GetParam();
    auto* pBase = new CRecordingStyle;
    CButtonLabelStyle style(QStringLiteral("Fusion"));
    style.setBaseStyle(pBase);
    const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth);
    ASSERT_EQ(frame, 2) << "QCommonStyle's frame, which the margins below assume";

    QPushButton button(QStringLiteral("Clear Screen"));
    button.setFont(DialogFont());
    const QFontMetrics metrics(button.font());
    const int textWidth = metrics.size(Qt::TextShowMnemonic, button.text()).width();
    const int roomWidth = textWidth - c.over;
    button.resize(roomWidth + 2 * c.margin, 23);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.rect = QRect(c.margin, 4, roomWidth, 15);
    if (c.bIcon)
    {
        QPixmap icon(8, 8);
        icon.fill(Qt::black);
        option.icon = QIcon(icon);
        option.iconSize = QSize(8, 8);
    }
    QImage image(button.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_PushButtonLabel, &option, &painter, &button);

    EXPECT_EQ(pBase->m_labelRoom, option.rect.adjusted(-c.widening, 0, c.widening, 0))
        << "text " << textWidth << " px, room " << roomWidth << " px";
    EXPECT_GE(pBase->m_labelRoom.left(), frame);
    EXPECT_LE(pBase->m_labelRoom.right(), button.width() - 1 - frame);
}

// The button's frame is 2 pixels; a margin of 5 leaves 3 to take on each side.
INSTANTIATE_TEST_SUITE_P(
    Labels, ButtonLabelStyle,
    ::testing::Values(CLabelCase{"AFittingLabelKeepsItsRoom", -6, 5, false, 0},
                      CLabelCase{"ALabelAsWideAsItsRoomKeepsIt", 0, 5, false, 0},
                      CLabelCase{"TwoPixelsOverTakeOneOnEachSide", 2, 5, false, 1},
                      CLabelCase{"ThreePixelsOverTakeTwoOnEachSide", 3, 5, false, 2},
                      CLabelCase{"MoreThanTheMarginsHoldStopsAtTheFrame", 12, 5, false, 3},
                      CLabelCase{"NoMarginBeyondTheFrameKeepsItsRoom", 4, 2, false, 0},
                      CLabelCase{"AButtonWithAnIconKeepsItsRoom", 4, 5, true, 0}),
    CaseName());
} // namespace

/*
 * Draws plain push button labels in a rectangle widened into the button's margins when the text
 * needs it. Other elements, and buttons with an icon or a menu, go to the base style unchanged.
 */
#include "platform/CButtonLabelStyle.h"

#include <QStyleOptionButton>
#include <algorithm>

CButtonLabelStyle::CButtonLabelStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

void CButtonLabelStyle::drawControl(ControlElement element, const QStyleOption* pOption,
                                    QPainter* pPainter, const QWidget* pWidget) const
{
    const auto* pButton = qstyleoption_cast<const QStyleOptionButton*>(pOption);
    if (element != CE_PushButtonLabel || pButton == nullptr || pWidget == nullptr ||
        !pButton->icon.isNull() || (pButton->features & QStyleOptionButton::HasMenu))
    {
        QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
        return;
    }
    // The label's room as the style gave it, widened on both sides alike
    // to the text's width, but not over the button's frame.
    QStyleOptionButton label = *pButton;
    const int textWidth = label.fontMetrics.size(Qt::TextShowMnemonic, label.text).width();
    const int frame = pixelMetric(PM_DefaultFrameWidth, pButton, pWidget);
    const QRect inside = pWidget->rect().adjusted(frame, 0, -frame, 0);
    // Half the missing width, rounded up, limited by the smaller free margin. Text of 60 pixels in
    // a room of 53 asks for 4 a side; with only 3 free to the left, both sides get 3, which keeps
    // the label centred. Text that fits gives zero or less.
    const int widening =
        std::min((textWidth - label.rect.width() + 1) / 2,
                 std::min(label.rect.left() - inside.left(), inside.right() - label.rect.right()));
    if (widening > 0)
    {
        label.rect.adjust(-widening, 0, widening, 0);
    }
    QProxyStyle::drawControl(element, &label, pPainter, pWidget);
}

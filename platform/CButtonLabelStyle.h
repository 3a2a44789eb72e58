#pragma once

#include <QProxyStyle>

// The application's style with one change: a push button's label that is
// wider than the room the style leaves it inside the button's margins takes
// from those margins what it needs, up to the button's frame, so that it is
// not clipped. A font whose text is a few pixels wider than the one the page
// was laid out for (Wine's Tahoma in the Windows style's 3-pixel margins) then
// still shows "Clear Screen" whole, in the button's own size; a label that
// fits is drawn as before.
class CButtonLabelStyle : public QProxyStyle
{
public:
    // Over the style named (QStyle::name()), or the application's when no
    // style has that name.
    explicit CButtonLabelStyle(const QString& baseStyleName);

    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget = nullptr) const override;
};

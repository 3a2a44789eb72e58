#pragma once

#include <QWidget>

// A group frame drawn as the dialog manager draws one: an etched line whose
// top runs through the middle of the title, and nothing inside, so that what
// the page paints within the frame (the canvas) stays as it is. It takes no
// pointer input.
class CGroupFrame final : public QWidget
{
public:
    CGroupFrame(const QString& title, QWidget* pParent);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QString m_title;
};

#pragma once

#include "protocol/OledPageImage.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

class CVirtualModule;

// A small window that shows what the virtual module's screen shows: its
// 128 x 64 pixels in the module's colours (editor/PageQImage.h), each
// pixel a square of scale x scale screen pixels. It follows every change of
// the screen (display, clear) as the module reports it.
class CModuleScreenView : public QWidget
{
public:
    static constexpr int kDefaultScale = 4;

    // Shows the module's screen as it is now and from then on. The module
    // must outlive the view; the view takes over the module's screen-changed
    // handler until it is destroyed.
    explicit CModuleScreenView(CVirtualModule& module, int scale = kDefaultScale,
                               QWidget* pParent = nullptr);
    ~CModuleScreenView() override; // gives the module's handler back (empty)

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    struct CRelay;

    // On the GUI thread: takes the module's screen and repaints.
    void RefreshFromModule();

    CVirtualModule& m_module;
    int m_scale;
    QImage m_screen; // 128 x 64, one pixel per module pixel
    std::shared_ptr<CRelay> m_pRelay;
};

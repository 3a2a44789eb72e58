#include "app/CModuleScreenView.h"

#include "editor/PageQImage.h"
#include "sim/CVirtualModule.h"

#include <QMetaObject>
#include <QPainter>
#include <mutex>

// The module reports changes on its own thread. The relay hands them to the
// GUI thread as queued calls, and stops doing so, under its lock, the moment
// the view begins to go away, so no call can reach a view being destroyed.
struct CModuleScreenView::CRelay
{
    std::mutex mutex;
    CModuleScreenView* pView = nullptr;
};

CModuleScreenView::CModuleScreenView(CVirtualModule& module, int scale, QWidget* pParent)
    : QWidget(pParent), m_module(module), m_scale(scale), m_pRelay(std::make_shared<CRelay>())
{
    setWindowTitle(QStringLiteral("Virtual module screen"));
    setFixedSize(kPageColumns * m_scale, kPageRows * m_scale);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pRelay->pView = this;
    m_module.SetScreenChangedHandler(
        [pRelay = m_pRelay]
        {
            std::lock_guard lock(pRelay->mutex);
            if (pRelay->pView != nullptr)
            {
                CModuleScreenView* pView = pRelay->pView;
                QMetaObject::invokeMethod(
                    pView, [pView] { pView->RefreshFromModule(); }, Qt::QueuedConnection);
            }
        });
    RefreshFromModule();
}

CModuleScreenView::~CModuleScreenView()
{
    {
        std::lock_guard lock(m_pRelay->mutex);
        m_pRelay->pView = nullptr;
    }
    m_module.SetScreenChangedHandler({});
}

void CModuleScreenView::RefreshFromModule()
{
    m_screen = PageToQImage(m_module.Screen());
    update();
}

void CModuleScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_screen);
}

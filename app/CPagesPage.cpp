#include "app/CPagesPage.h"

#include "app/CPageGrid.h"
#include "modulemap/PageRecordText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

CPagesPage::CPagesPage(QWidget* pParent)
    : QWidget(pParent), m_pGrid(new CPageGrid), m_pRecordLabel(new QLabel),
      m_pLoadButton(new QPushButton(QStringLiteral("&Load into editor"))),
      m_pDisplayButton(new QPushButton(QStringLiteral("&Display"))),
      m_pBurnCanvasButton(new QPushButton(QStringLiteral("Burn the &canvas here"))),
      m_pEraseButton(new QPushButton(QStringLiteral("&Erase"))),
      m_pBurnPicturesButton(new QPushButton(QStringLiteral("Burn &pictures…"))),
      m_pFpsBox(new QSpinBox), m_pLoopBox(new QCheckBox(QStringLiteral("L&oop"))),
      m_pPlayButton(new QPushButton(QStringLiteral("Pl&ay"))),
      m_pStopButton(new QPushButton(QStringLiteral("S&top"))), m_pStatusLabel(new QLabel),
      m_pProgress(new QProgressBar), m_pCancelButton(new QPushButton(QStringLiteral("Cancel")))
{
    setWindowTitle(QString::fromLatin1(kCaption));

    auto* pScroll = new QScrollArea;
    pScroll->setWidget(m_pGrid);
    pScroll->setWidgetResizable(true);
    pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pScroll->setFocusPolicy(Qt::NoFocus);

    m_pFpsBox->setRange(0, 7);
    m_pFpsBox->setValue(0);
    m_pFpsBox->setSpecialValueText(QStringLiteral("as recorded"));
    m_pFpsBox->setToolTip(QStringLiteral(
        "Frames a second (1-7), or the frame delays recorded with the pages (5 a second "
        "for a page without one)"));
    m_pLoopBox->setChecked(true);
    m_pLoopBox->setToolTip(QStringLiteral("Play the pages over and over until Stop"));

    auto* pActions = new QVBoxLayout;
    for (QPushButton* pButton : {m_pLoadButton, m_pDisplayButton, m_pBurnCanvasButton,
                                 m_pEraseButton, m_pBurnPicturesButton})
    {
        pActions->addWidget(pButton);
    }
    pActions->addSpacing(8);
    auto* pFps = new QFormLayout;
    pFps->setContentsMargins(0, 0, 0, 0);
    auto* pFpsLabel = new QLabel(QStringLiteral("&Frames a second:"));
    pFpsLabel->setBuddy(m_pFpsBox);
    pFps->addRow(pFpsLabel);
    pFps->addRow(m_pFpsBox);
    pActions->addLayout(pFps);
    pActions->addWidget(m_pLoopBox);
    auto* pPlay = new QHBoxLayout;
    pPlay->addWidget(m_pPlayButton);
    pPlay->addWidget(m_pStopButton);
    pActions->addLayout(pPlay);
    pActions->addStretch();

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pScroll, 1);
    pTop->addLayout(pActions);

    m_pRecordLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(m_pStatusLabel, 1);
    pBottom->addWidget(m_pProgress);
    pBottom->addWidget(m_pCancelButton);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop, 1);
    pLayout->addWidget(m_pRecordLabel);
    pLayout->addLayout(pBottom);

    m_pProgress->hide();
    m_pCancelButton->hide();

    connect(m_pGrid, &CPageGrid::SelectionChanged, this,
            [this]
            {
                UpdateActions();
                ShowSelectionRecord();
            });
    connect(m_pGrid, &CPageGrid::CurrentPageMoved, pScroll,
            [pScroll](const QRect& cell)
            {
                pScroll->ensureVisible(cell.center().x(), cell.center().y(),
                                       cell.width() / 2 + CPageGrid::kGap,
                                       cell.height() / 2 + CPageGrid::kGap);
            });
    connect(m_pGrid, &CPageGrid::PageActivated, this,
            [this](std::int32_t page)
            {
                if (m_pLoadButton->isEnabled())
                {
                    Q_EMIT LoadIntoEditorRequested(page);
                }
            });
    connect(m_pLoadButton, &QPushButton::clicked, this,
            [this] { Q_EMIT LoadIntoEditorRequested(SelectionFirst()); });
    connect(m_pDisplayButton, &QPushButton::clicked, this,
            [this] { Q_EMIT DisplayRequested(SelectionFirst()); });
    connect(m_pBurnCanvasButton, &QPushButton::clicked, this,
            [this] { Q_EMIT BurnCanvasRequested(SelectionFirst()); });
    connect(m_pEraseButton, &QPushButton::clicked, this,
            [this] { Q_EMIT EraseRequested(SelectionFirst(), SelectionLast()); });
    connect(m_pBurnPicturesButton, &QPushButton::clicked, this,
            [this] { Q_EMIT BurnPicturesRequested(SelectionFirst()); });
    connect(m_pPlayButton, &QPushButton::clicked, this,
            [this] {
                Q_EMIT PlayRequested(SelectionFirst(), SelectionLast(), FramesPerSecond(),
                                     IsLooping());
            });
    connect(m_pStopButton, &QPushButton::clicked, this, [this] { Q_EMIT StopRequested(); });
    connect(m_pCancelButton, &QPushButton::clicked, this, [this] { Q_EMIT CancelRequested(); });

    UpdateActions();
    ShowSelectionRecord();
}

void CPagesPage::SetMap(const CPageMap& map)
{
    m_pGrid->SetMap(map);
    UpdateActions();
    ShowSelectionRecord();
}

const CPageMap& CPagesPage::Map() const
{
    return m_pGrid->Map();
}

std::int32_t CPagesPage::SelectionFirst() const
{
    return m_pGrid->SelectionFirst();
}

std::int32_t CPagesPage::SelectionLast() const
{
    return m_pGrid->SelectionLast();
}

std::optional<int> CPagesPage::FramesPerSecond() const
{
    return m_pFpsBox->value() == 0 ? std::nullopt : std::optional<int>(m_pFpsBox->value());
}

bool CPagesPage::IsLooping() const
{
    return m_pLoopBox->isChecked();
}

void CPagesPage::SetActivity(Activity activity)
{
    m_activity = activity;
    m_pCancelButton->setVisible(activity == Activity::CancellableRun);
    m_pCancelButton->setEnabled(true); // until pressed
    if (activity == Activity::Idle)
    {
        SetProgress(0, 0);
    }
    UpdateActions();
}

void CPagesPage::SetModuleAvailable(bool bAvailable)
{
    m_bModuleAvailable = bAvailable;
    UpdateActions();
}

void CPagesPage::SetStatus(const QString& text)
{
    m_pStatusLabel->setText(text);
}

void CPagesPage::SetProgress(int done, int total)
{
    m_pProgress->setVisible(total > 0);
    if (total > 0)
    {
        m_pProgress->setRange(0, total);
        m_pProgress->setValue(done);
    }
}

void CPagesPage::UpdateActions()
{
    const bool bIdle = m_activity == Activity::Idle;
    const bool bModule = bIdle && m_bModuleAvailable;
    const bool bOnePage = SelectionFirst() == SelectionLast();
    m_pLoadButton->setEnabled(bIdle && bOnePage &&
                              Map().Page(SelectionFirst()).state == PageState::Written);
    m_pDisplayButton->setEnabled(bModule && bOnePage);
    m_pBurnCanvasButton->setEnabled(bModule && bOnePage);
    m_pEraseButton->setEnabled(bModule);
    m_pBurnPicturesButton->setEnabled(bModule);
    m_pPlayButton->setEnabled(bModule);
    m_pFpsBox->setEnabled(bIdle);
    m_pLoopBox->setEnabled(bIdle);
    m_pStopButton->setEnabled(m_activity == Activity::Playing);
}

void CPagesPage::ShowSelectionRecord()
{
    const std::int32_t first = SelectionFirst();
    const std::int32_t last = SelectionLast();
    if (first != last)
    {
        int written = 0;
        QStringList entries;
        for (std::int32_t page = first; page <= last; ++page)
        {
            written += Map().Page(page).state == PageState::Written ? 1 : 0;
            const QString entry = QString::fromStdString(PageEntryText(Map().Page(page)));
            if (!entry.isEmpty() && !entries.contains(entry))
            {
                entries.append(entry);
            }
        }
        QString text = QStringLiteral("Pages %1 to %2: %3 of %4 written")
                           .arg(first)
                           .arg(last)
                           .arg(written)
                           .arg(last - first + 1);
        if (!entries.isEmpty())
        {
            text +=
                (entries.size() == 1 ? QStringLiteral("; entry ") : QStringLiteral("; entries ")) +
                entries.join(QStringLiteral(", "));
        }
        m_pRecordLabel->setText(text);
        return;
    }
    m_pRecordLabel->setText(
        PageRecordTooltip(first, Map().Page(first)).replace(QChar(u'\n'), QStringLiteral("; ")));
}

void CPagesPage::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape && m_activity == Activity::CancellableRun)
    {
        Q_EMIT CancelRequested();
        pEvent->accept();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

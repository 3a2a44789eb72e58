/*
 * Lays out the Pages tab and turns its clicks and keys into request signals; it sends nothing to
 * the module itself. The grid holds the map and the selection, and this page reads both from
 * there. Which actions are enabled follows from the activity, the module's availability, the
 * selection and the map, so UpdateActions runs after a change of any of these. Whoever carries out
 * the requests reports back through SetActivity, SetProgress, SetStatus and SetMap.
 */
#include "app/CPagesPage.h"

#include "app/CPageGrid.h"
#include "modulemap/PageRecordText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

// The widgets are made without a parent and get one when their layouts, or the scroll area for the
// grid, come under this page. A new widget therefore has to be put into a layout, or nothing owns
// it.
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
      m_pProgress(new QProgressBar), m_pCancelButton(new QPushButton(QStringLiteral("Cancel"))),
      m_pExportButton(new QPushButton(QStringLiteral("E&xport pages\u2026"))),
      m_pGoToField(new QLineEdit), m_pZoomBox(new QComboBox)
{
    setWindowTitle(QString::fromLatin1(kCaption));

    auto* pScroll = new QScrollArea;
    pScroll->setWidget(m_pGrid);
    // The grid takes the width of the view and arranges its columns to fit, so only the vertical
    // scroll bar is needed.
    pScroll->setWidgetResizable(true);
    pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area stays out of the focus order, so that the keys go to the grid.
    pScroll->setFocusPolicy(Qt::NoFocus);

    // The special text stands for the lowest value only, so the range has to start at 0, which
    // FramesPerSecond gives back as no rate.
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
    // Set by hand for Alt+F to reach the box: a form layout makes the label a buddy only when it
    // is given the label's text together with the field.
    pFpsLabel->setBuddy(m_pFpsBox);
    pFps->addRow(pFpsLabel);
    pFps->addRow(m_pFpsBox);
    pActions->addLayout(pFps);
    pActions->addWidget(m_pLoopBox);
    auto* pPlay = new QHBoxLayout;
    pPlay->addWidget(m_pPlayButton);
    pPlay->addWidget(m_pStopButton);
    pActions->addLayout(pPlay);
    pActions->addSpacing(8);
    pActions->addWidget(m_pExportButton);
    // Takes up the spare height, which keeps the page number and zoom fields at the bottom of the
    // column.
    pActions->addStretch();
    pActions->addLayout(CreateFinding());

    auto* pTop = new QHBoxLayout;
    // The stretch gives the grid all the width that the buttons do not need.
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

    // Hidden until SetProgress gets a total and SetActivity a run that can be cancelled.
    m_pProgress->hide();
    m_pCancelButton->hide();
    // The row keeps its height with or without a run, so that nothing above
    // it moves or shrinks when one starts.
    m_pStatusLabel->setMinimumHeight(
        std::max(m_pProgress->sizeHint().height(), m_pCancelButton->sizeHint().height()));

    // Both depend on the selection: whether it is one page or a range, and what is recorded there.
    connect(m_pGrid, &CPageGrid::SelectionChanged, this,
            [this]
            {
                UpdateActions();
                ShowSelectionRecord();
            });
    connect(m_pGrid, &CPageGrid::CurrentPageMoved, pScroll,
            [this, pScroll](const QRect& cell)
            {
                // Asks for the middle of the cell with half its size and a gap around it, which
                // brings the whole cell into view. A cell 256 wide gets a margin of 128 plus the
                // gap on either side.
                pScroll->ensureVisible(cell.center().x(), cell.center().y(),
                                       cell.width() / 2 + m_pGrid->Gap(),
                                       cell.height() / 2 + m_pGrid->Gap());
            });
    connect(m_pGrid, &CPageGrid::PageActivated, this,
            [this](std::int32_t page)
            {
                // A double click obeys the button's conditions: no command running, one page
                // selected and that page written.
                if (m_pLoadButton->isEnabled())
                {
                    Q_EMIT LoadIntoEditorRequested(page);
                }
            });
    connect(m_pLoadButton, &QPushButton::clicked, this,
            [this] { Q_EMIT LoadIntoEditorRequested(SelectionFirst()); });
    // The first page stands for the whole selection here, as the button is enabled only for a
    // single page.
    connect(m_pDisplayButton, &QPushButton::clicked, this,
            [this] { Q_EMIT DisplayRequested(SelectionFirst()); });
    connect(m_pBurnCanvasButton, &QPushButton::clicked, this,
            [this] { Q_EMIT BurnCanvasRequested(SelectionFirst()); });
    connect(m_pEraseButton, &QPushButton::clicked, this,
            [this] { Q_EMIT EraseRequested(SelectionFirst(), SelectionLast()); });
    // Works with a range too, but only its first page counts: the number of frames decides how
    // many pages follow.
    connect(m_pBurnPicturesButton, &QPushButton::clicked, this,
            [this] { Q_EMIT BurnPicturesRequested(SelectionFirst()); });
    connect(m_pPlayButton, &QPushButton::clicked, this,
            [this] {
                // The rate and the loop are read at the click and hold for the whole play.
                Q_EMIT PlayRequested(SelectionFirst(), SelectionLast(), FramesPerSecond(),
                                     IsLooping());
            });
    connect(m_pStopButton, &QPushButton::clicked, this, [this] { Q_EMIT StopRequested(); });
    connect(m_pCancelButton, &QPushButton::clicked, this, [this] { Q_EMIT CancelRequested(); });
    connect(m_pExportButton, &QPushButton::clicked, this,
            [this] { Q_EMIT ExportPagesRequested(SelectionFirst(), SelectionLast()); });

    SetToolTips();
    // The grid had its first selection before anything was connected, so the buttons and the
    // record are brought up to date by hand.
    UpdateActions();
    ShowSelectionRecord();
}

// Makes the page number field and the zoom box and connects them to the grid. The layout comes
// back without a parent; the caller has to add it to one that this page owns.
QLayout* CPagesPage::CreateFinding()
{
    // Digits only, as many as the last page has; a number past it is
    // answered on the status line instead of being left in the field unheard.
    m_pGoToField->setValidator(new QRegularExpressionValidator(
        QRegularExpression(
            QStringLiteral("\\d{1,%1}").arg(QString::number(CPageMap::kPageCount - 1).size())),
        m_pGoToField));
    // Written out here, as in the tooltips, so it has to change along with CPageMap::kPageCount.
    m_pGoToField->setPlaceholderText(QStringLiteral("0-511"));
    connect(m_pGoToField, &QLineEdit::returnPressed, this,
            [this]
            {
                // With a validator, Return is reported only for acceptable input, so the text is
                // one to three digits here, and an empty field does not select page 0. 999 can
                // still be typed and is answered below.
                const std::int32_t page = m_pGoToField->text().toInt();
                if (page >= CPageMap::kPageCount)
                {
                    SetStatus(QStringLiteral("There is no page %1; the pages are 0-%2.")
                                  .arg(page)
                                  .arg(CPageMap::kPageCount - 1));
                    // The next digit typed replaces the wrong number.
                    m_pGoToField->selectAll();
                    return;
                }
                m_pGrid->Select(page, page);
                // Scrolls to the page even when it was selected already but had been scrolled out
                // of view.
                m_pGrid->ShowCurrentPage();
                // The arrow keys go on from the page found.
                m_pGrid->setFocus();
            });
    // The order must be that of CPageGrid::EZoom, because the index is converted to the zoom and
    // back.
    m_pZoomBox->addItems(
        {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    // Set before the connection below, so that the grid is not told its own zoom.
    m_pZoomBox->setCurrentIndex(int(m_pGrid->Zoom()));
    connect(m_pZoomBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_pGrid->SetZoom(CPageGrid::EZoom(index)); });
    // For zoom changes made in the grid with the keys or the wheel. The two connections do not go
    // round in a circle: a combo box set to the index it already has sends no signal.
    connect(m_pGrid, &CPageGrid::ZoomChanged, this,
            [this](CPageGrid::EZoom zoom) { m_pZoomBox->setCurrentIndex(int(zoom)); });

    auto* pFinding = new QFormLayout;
    pFinding->setContentsMargins(0, 0, 0, 0);
    auto* pGoToLabel = new QLabel(QStringLiteral("&Go to page:"));
    pGoToLabel->setBuddy(m_pGoToField);
    // Each label beside its control: the column keeps the height that a
    // run's progress row takes from it.
    pFinding->addRow(pGoToLabel, m_pGoToField);
    auto* pZoomLabel = new QLabel(QStringLiteral("&Zoom:"));
    pZoomLabel->setBuddy(m_pZoomBox);
    pFinding->addRow(pZoomLabel, m_pZoomBox);
    return pFinding;
}

// Esc in the Cancel button's text is handled by keyPressEvent and the double click in the Load
// button's by the PageActivated connection; the texts have to change with them.
void CPagesPage::SetToolTips()
{
    // A line break where a line would pass the width of the tab's grid: a
    // tooltip of plain text does not wrap by itself.
    m_pGrid->setToolTip(
        QStringLiteral("The module's 512 pages as the module map records them.\n"
                       "Click a page; Shift+click or drag for a range. The arrow keys, Home, End,\n"
                       "Page Up and Page Down move the selection (with Shift they extend it);\n"
                       "Ctrl+plus, Ctrl+minus or Ctrl and the wheel change the thumbnails' size."));
    m_pLoadButton->setToolTip(
        QStringLiteral("Put the selected page's recorded picture into the editor's canvas\n"
                       "and its number into PAGE (a double click does the same)"));
    m_pDisplayButton->setToolTip(QStringLiteral("Show the selected page on the module's screen"));
    m_pBurnCanvasButton->setToolTip(
        QStringLiteral("Burn the editor's canvas into the selected page of the module"));
    m_pEraseButton->setToolTip(
        QStringLiteral("Erase the selected pages of the module, about a second a page"));
    m_pBurnPicturesButton->setToolTip(
        QStringLiteral("Burn picture files, every frame of each, into the pages\n"
                       "from the selected one on, through the Import picture settings"));
    m_pPlayButton->setToolTip(
        QStringLiteral("Show the selected pages on the module's screen one after the other"));
    m_pStopButton->setToolTip(QStringLiteral("Stop playing"));
    m_pCancelButton->setToolTip(QStringLiteral("Stop the run after the page being written (Esc)"));
    m_pExportButton->setToolTip(
        QStringLiteral("Write the recorded pictures of the selected pages into a file:\n"
                       "page images (.bin) or C source (.c, .h), by the name's ending\n"
                       "or else the file type chosen,\n"
                       "as glyphora-cli pages export writes them"));
    m_pGoToField->setToolTip(
        QStringLiteral("Type a page number (0-511) and press Return to select the page"));
    m_pZoomBox->setToolTip(QStringLiteral("The thumbnails' size:\n"
                                          "Small, 64 x 32: 64 pages and more in view\n"
                                          "Medium, 128 x 64: one module pixel a screen pixel\n"
                                          "Large, 256 x 128"));
}

// The selection stays where it is, but its pages may have a new state, so the buttons and the
// record line are worked out again.
void CPagesPage::SetMap(const CPageMap& map)
{
    m_pGrid->SetMap(map);
    UpdateActions();
    ShowSelectionRecord();
}

// A reference to the grid's own map: its contents change with the next SetMap, so a caller that
// needs them longer has to copy.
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

// The box's 0 means the recorded delays and becomes no value; 5 stays 5.
std::optional<int> CPagesPage::FramesPerSecond() const
{
    return m_pFpsBox->value() == 0 ? std::nullopt : std::optional<int>(m_pFpsBox->value());
}

bool CPagesPage::IsLooping() const
{
    return m_pLoopBox->isChecked();
}

// The status text is left alone, so a closing message can be set before or after the change to
// Idle.
void CPagesPage::SetActivity(Activity activity)
{
    m_activity = activity;
    m_pCancelButton->setVisible(activity == Activity::CancellableRun);
    // A cancel disables the button for the rest of its run; without this the next run would begin
    // with it disabled.
    m_pCancelButton->setEnabled(true); // until pressed
    if (activity == Activity::Idle)
    {
        // A total of 0 hides the bar.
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

// The range goes before the value, because a progress bar ignores a value outside its range: after
// a run of 10 steps, step 12 of 40 would otherwise be lost.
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
    // Needed by what talks to the module. Load and Export use only the recorded map, so they ask
    // for idle alone and work without a module.
    const bool bModule = bIdle && m_bModuleAvailable;
    // Loading, displaying and burning the canvas take a single page; the other actions accept a
    // range.
    const bool bOnePage = SelectionFirst() == SelectionLast();
    m_pLoadButton->setEnabled(bIdle && bOnePage &&
                              Map().Page(SelectionFirst()).state == PageState::Written);
    m_pDisplayButton->setEnabled(bModule && bOnePage);
    m_pBurnCanvasButton->setEnabled(bModule && bOnePage);
    m_pEraseButton->setEnabled(bModule);
    m_pBurnPicturesButton->setEnabled(bModule);
    m_pPlayButton->setEnabled(bModule);
    m_pExportButton->setEnabled(bIdle);
    // Play's own settings go with it: without a module there is no play.
    m_pFpsBox->setEnabled(bModule);
    m_pLoopBox->setEnabled(bModule);
    m_pStopButton->setEnabled(m_activity == Activity::Playing);
}

// One page gets its full record, a range a summary: for pages 3 to 6 with two of them written,
// "Pages 3 to 6: 2 of 4 written", followed by their entries if there are any.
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
            // Pages that share an entry name it once, in the order of the first page that has it.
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
    // The tooltip's lines are joined into one, so that the label under the grid stays a single
    // line.
    m_pRecordLabel->setText(
        PageRecordTooltip(first, Map().Page(first)).replace(QChar(u'\n'), QStringLiteral("; ")));
}

// Goes by the activity and not by the button, so Esc sends the request again after a first cancel,
// and the receiver has to put up with repeats. Other keys, and Esc at other times, go on to the
// base class.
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

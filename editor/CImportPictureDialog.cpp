/*
 * Lets the user tune how a picture becomes a page, with the result redrawn at each change.
 * OpenFile and OpenImage put a decoded frame into m_frame; UpdatePreview then reads the controls
 * through Settings(), renders m_frame into m_page and shows it enlarged. The controls themselves
 * hold the options, and SetSettings moves them as one change under m_bUpdating. Options are loaded
 * from QSettings in the constructor and written back only through StoreSettings, which accept()
 * calls.
 */
#include "editor/CImportPictureDialog.h"

#include "editor/PageQImage.h"
#include "readers/QtGreyPicture.h"
#include "tone/Dither.h"
#include "tone/PicturePipeline.h"
#include "util/PrintableName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
constexpr int kViewWidth = kPageColumns * CImportPictureDialog::kPreviewScale;
constexpr int kViewHeight = kPageRows * CImportPictureDialog::kPreviewScale;
// Limits the offset boxes and also the stored offsets when they are read back.
constexpr int kMaxOffset = 1000;

// Fills a combo box with one entry for each named value: the label as text, the enum's number as
// item data, the description as tooltip. ValueOf and Choose go by the data and not by the index,
// so the order of the table is free to change.
template <typename TValue>
QComboBox* NamedCombo(std::span<const CNamedValue<TValue>> names, QWidget* pParent)
{
    auto* pCombo = new QComboBox(pParent);
    for (const CNamedValue<TValue>& named : names)
    {
        pCombo->addItem(QString::fromUtf8(named.label.data(), qsizetype(named.label.size())),
                        int(named.value));
        pCombo->setItemData(
            pCombo->count() - 1,
            QString::fromUtf8(named.description.data(), qsizetype(named.description.size())),
            Qt::ToolTipRole);
    }
    return pCombo;
}

// With no entry selected the data is invalid and toInt() gives 0, so the result is the enum's
// value 0.
template <typename TValue> TValue ValueOf(const QComboBox* pCombo)
{
    return TValue(pCombo->currentData().toInt());
}

// findData gives -1 for a value that has no entry, which leaves the box with nothing selected.
template <typename TValue> void Choose(QComboBox* pCombo, TValue value)
{
    pCombo->setCurrentIndex(pCombo->findData(int(value)));
}

// A slider with a number box beside it that follow each other, in a row.
QSlider* NumberSlider(int minimum, int maximum, QWidget* pParent, QHBoxLayout*& pRow,
                      QSpinBox** ppBox = nullptr)
{
    auto* pSlider = new QSlider(Qt::Horizontal, pParent);
    auto* pBox = new QSpinBox(pParent);
    pSlider->setRange(minimum, maximum);
    pBox->setRange(minimum, maximum);
    // The pair does not loop: setValue emits valueChanged only when the value really changes, so
    // the echo stops after one round. Both need the same range, or one would clamp what the other
    // sends and push it back.
    QObject::connect(pSlider, &QSlider::valueChanged, pBox, &QSpinBox::setValue);
    QObject::connect(pBox, &QSpinBox::valueChanged, pSlider, &QSlider::setValue);
    // The row has no parent yet; the caller must add it to a layout, which then takes ownership of
    // it.
    pRow = new QHBoxLayout;
    pRow->addWidget(pSlider, 1);
    pRow->addWidget(pBox);
    if (ppBox != nullptr)
    {
        *ppBox = pBox;
    }
    return pSlider;
}

// QFormLayout gives a label its buddy by itself only when the field is a widget. The rows labelled
// here have a layout as their field, so without this the label's mnemonic would lead nowhere.
QLabel* BuddyLabel(const QString& text, QWidget* pBuddy)
{
    auto* pLabel = new QLabel(text, pBuddy->parentWidget());
    pLabel->setBuddy(pBuddy);
    return pLabel;
}

QString SettingsName(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Reads an enum that was stored by its name. Text for which ValueNamed finds no value gives the
// fallback. The view passed to it points into the local byte array, which lives until the return.
template <typename TValue>
TValue StoredValue(const QSettings& settings, const char* key,
                   std::span<const CNamedValue<TValue>> names, TValue fallback)
{
    const QByteArray stored = settings.value(QLatin1String(key)).toString().toLatin1();
    return ValueNamed(names, std::string_view(stored.constData(), std::size_t(stored.size())))
        .value_or(fallback);
}

// A missing key, or text that is no number, gives 0 whatever the range. A number outside the range
// goes to the nearer end: a stored offset of 1500 comes back as 1000.
int StoredNumber(const QSettings& settings, const char* key, int minimum, int maximum)
{
    bool bNumber = false;
    const int value = settings.value(QLatin1String(key)).toInt(&bNumber);
    return bNumber ? std::clamp(value, minimum, maximum) : 0;
}

// The page in the module's colours, each pixel a square of kPreviewScale.
QImage PreviewOf(const OledPageImage& page)
{
    // The fast transformation repeats pixels and so keeps the squares sharp; a smooth one would
    // blend lit and dark at their edges.
    return PageToQImage(page).scaled(kViewWidth, kViewHeight, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
}

// The thumbnail fitted into the view, over a checkerboard where it is
// transparent.
QPixmap OriginalOf(const CPictureThumbnail& thumbnail)
{
    QPixmap view(kViewWidth, kViewHeight);
    view.fill(Qt::transparent);
    // A width of 0 means that there is no thumbnail; the view stays transparent but keeps its full
    // size.
    if (thumbnail.width == 0)
    {
        return view;
    }
    // This wraps the thumbnail's bytes, four to a pixel with no padding between rows, and copies
    // nothing. They are drawn into the pixmap before the return, so the result does not depend on
    // the thumbnail's lifetime.
    const QImage image(thumbnail.rgba.data(), thumbnail.width, thumbnail.height,
                       thumbnail.width * 4, QImage::Format_RGBA8888);
    const QImage fitted =
        image.scaled(kViewWidth, kViewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centres the fitted picture: a square one becomes 192 x 192 in the 384 x 192 view, and starts
    // (384 - 192) / 2 = 96 pixels from the left.
    const QRect place(
        QPoint((kViewWidth - fitted.width()) / 2, (kViewHeight - fitted.height()) / 2),
        fitted.size());
    QPainter painter(&view);
    for (int y = place.top(); y < place.bottom(); y += 8)
    {
        for (int x = place.left(); x < place.right(); x += 8)
        {
            // Squares are counted from the picture's own corner, so the first is grey and its
            // neighbours, with a sum of 1, are white. The intersection trims those that would
            // stick out at the right and bottom.
            painter.fillRect(QRect(x, y, 8, 8).intersected(place),
                             ((x - place.left()) / 8 + (y - place.top()) / 8) % 2 == 0
                                 ? QColor(204, 204, 204)
                                 : QColor(255, 255, 255));
        }
    }
    painter.drawImage(place, fitted);
    return view;
}
} // namespace

// The controls must exist before SetSettings moves them. There is no picture yet, so the update at
// its end sets the threshold controls and stops there.
CImportPictureDialog::CImportPictureDialog(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Import picture"));
    CreateControls();
    SetSettings(StoredSettings());
}

CImportPictureDialog::~CImportPictureDialog() = default;

void CImportPictureDialog::CreateControls()
{
    m_pNote = new QLabel(this);
    m_pNote->setWordWrap(true);
    // Hidden until ShowAsSettingsOfRun gives it a text.
    m_pNote->hide();
    m_pName = new QLabel(this);
    m_pName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pOriginal = new QLabel(this);
    m_pPreview = new QLabel(this);
    for (QLabel* pView : {m_pOriginal, m_pPreview})
    {
        pView->setFixedSize(kViewWidth, kViewHeight);
        pView->setAlignment(Qt::AlignCenter);
    }
    auto* pOriginalBox = new QGroupBox(QStringLiteral("Original"), this);
    (new QVBoxLayout(pOriginalBox))->addWidget(m_pOriginal);
    auto* pPreviewBox = new QGroupBox(QStringLiteral("On the module"), this);
    (new QVBoxLayout(pPreviewBox))->addWidget(m_pPreview);
    auto* pViews = new QHBoxLayout;
    pViews->addWidget(pOriginalBox);
    pViews->addWidget(pPreviewBox);

    // Where the picture goes.
    m_pFrame = new QSpinBox(this);
    m_pFrameCount = new QLabel(this);
    auto* pFrameRow = new QHBoxLayout;
    pFrameRow->addWidget(m_pFrame);
    pFrameRow->addWidget(m_pFrameCount, 1);
    m_pFit = NamedCombo(FitNames(), this);
    m_pOffsetX = new QSpinBox(this);
    m_pOffsetY = new QSpinBox(this);
    auto* pOffsetRow = new QHBoxLayout;
    for (QSpinBox* pOffset : {m_pOffsetX, m_pOffsetY})
    {
        pOffset->setRange(-kMaxOffset, kMaxOffset);
        pOffsetRow->addWidget(pOffset);
    }
    m_pFilter = NamedCombo(FilterNames(), this);
    m_pBackground = NamedCombo(BackgroundNames(), this);
    m_pRotation = NamedCombo(RotationNames(), this);
    m_pFlip = NamedCombo(FlipNames(), this);
    auto* pPlace = new QFormLayout;
    // Made here and kept, because OpenFile and OpenImage show or hide the label together with the
    // frame box and the count.
    m_pFrameLabel = new QLabel(QStringLiteral("Fra&me:"), this);
    m_pFrameLabel->setBuddy(m_pFrame);
    pPlace->addRow(m_pFrameLabel, pFrameRow);
    pPlace->addRow(QStringLiteral("&Fit:"), m_pFit);
    pPlace->addRow(BuddyLabel(QStringLiteral("Offset &X, Y:"), m_pOffsetX), pOffsetRow);
    pPlace->addRow(QStringLiteral("Filt&er:"), m_pFilter);
    pPlace->addRow(QStringLiteral("&Background:"), m_pBackground);
    pPlace->addRow(QStringLiteral("&Rotate:"), m_pRotation);
    pPlace->addRow(QStringLiteral("Fli&p:"), m_pFlip);

    // How its greys become lit and dark pixels.
    QHBoxLayout* pBrightnessRow = nullptr;
    QHBoxLayout* pContrastRow = nullptr;
    QHBoxLayout* pThresholdRow = nullptr;
    m_pBrightness = NumberSlider(kToneMinimum, kToneMaximum, this, pBrightnessRow);
    m_pContrast = NumberSlider(kToneMinimum, kToneMaximum, this, pContrastRow);
    m_pDither = NamedCombo(DitherNames(), this);
    m_pSerpentine =
        new QCheckBox(QStringLiteral("&Serpentine (every other row from the right)"), this);
    m_pAutoThreshold = new QCheckBox(QStringLiteral("&Automatic"), this);
    m_pAutoThreshold->setToolTip(QStringLiteral(
        "The threshold in use: 200 without dithering, 128 (the middle) with a dithering method"));
    // The number box is kept as well as the slider, since UpdateThresholdControls enables and sets
    // the two separately.
    m_pThreshold = NumberSlider(0, 255, this, pThresholdRow, &m_pThresholdBox);
    pThresholdRow->insertWidget(0, m_pAutoThreshold);
    m_pInvert = new QCheckBox(QStringLiteral("&Invert"), this);
    auto* pTone = new QFormLayout;
    pTone->addRow(BuddyLabel(QStringLiteral("Brigh&tness:"), m_pBrightness), pBrightnessRow);
    pTone->addRow(BuddyLabel(QStringLiteral("Co&ntrast:"), m_pContrast), pContrastRow);
    pTone->addRow(QStringLiteral("&Dithering:"), m_pDither);
    pTone->addRow(QString(), m_pSerpentine);
    pTone->addRow(BuddyLabel(QStringLiteral("T&hreshold:"), m_pThreshold), pThresholdRow);
    pTone->addRow(QString(), m_pInvert);

    auto* pOptions = new QHBoxLayout;
    pOptions->addLayout(pPlace, 1);
    pOptions->addSpacing(16);
    pOptions->addLayout(pTone, 1);

    auto* pButtons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    m_pOk = pButtons->button(QDialogButtonBox::Ok);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Moves the controls only; the stored settings stay as they are until OK.
    connect(pButtons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            [this] { SetSettings(DefaultSettings()); });

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pNote);
    pLayout->addWidget(m_pName);
    pLayout->addLayout(pViews);
    pLayout->addLayout(pOptions);
    pLayout->addWidget(pButtons);
    // The dialog always has the size its layout asks for: it cannot be resized by hand, and it
    // adapts when the note or the frame row is shown or hidden.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);

    // Every change shows at once.
    const auto update = [this] { UpdatePreview(); };
    for (QComboBox* pCombo : {m_pFit, m_pFilter, m_pBackground, m_pRotation, m_pFlip, m_pDither})
    {
        connect(pCombo, &QComboBox::currentIndexChanged, this, update);
    }
    for (QSpinBox* pBox : {m_pOffsetX, m_pOffsetY})
    {
        connect(pBox, &QSpinBox::valueChanged, this, update);
    }
    // The threshold's number box needs no connection of its own here: it moves the slider, and the
    // slider reports the change.
    for (QSlider* pSlider : {m_pBrightness, m_pContrast, m_pThreshold})
    {
        connect(pSlider, &QSlider::valueChanged, this, update);
    }
    for (QCheckBox* pBox : {m_pSerpentine, m_pAutoThreshold, m_pInvert})
    {
        connect(pBox, &QCheckBox::toggled, this, update);
    }
    // Another frame has to be decoded before it can be rendered, so this goes to ShowFrame and not
    // straight to the preview.
    connect(m_pFrame, &QSpinBox::valueChanged, this, [this] { ShowFrame(); });
}

// The new reader replaces the old one only after Open has succeeded, so a file that cannot be
// opened leaves the picture before it in place. If frame 0 then fails to decode, the reader is
// dropped, and ShowFrame has nothing to read from.
bool CImportPictureDialog::OpenFile(const QString& path, CPictureProblem* pProblem)
{
    auto pReader = std::make_unique<CPictureReader>();
    // 2 * 384 = 768, the same size that OpenImage asks of ThumbnailOf.
    pReader->SetThumbnailSide(2 * kViewWidth);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // encodeName gives the bytes the file system uses for the name, so that names outside ASCII
    // reach std::filesystem intact.
    const bool bOpened =
        pReader->Open(std::filesystem::path(QFile::encodeName(path).toStdString()), pProblem);
    QGuiApplication::restoreOverrideCursor();
    if (!bOpened)
    {
        return false;
    }
    m_pReader = std::move(pReader);
    m_frameCount = m_pReader->FrameCount();
    m_pName->setText(
        QString::fromStdString(PrintableName(QFileInfo(path).fileName().toStdString())));
    m_pName->setToolTip(path);
    // Changing the range or value would otherwise run ShowFrame here. Frame 0 is read further down
    // instead, where a failure goes to pProblem and to the caller. With 12 frames the box runs
    // from 0 to 11.
    m_pFrame->blockSignals(true);
    m_pFrame->setRange(0, m_frameCount - 1);
    m_pFrame->setValue(0);
    m_pFrame->blockSignals(false);
    m_pFrameCount->setText(QStringLiteral("of %1, the first is 0").arg(m_frameCount));
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pFrameLabel), static_cast<QWidget*>(m_pFrame),
                             static_cast<QWidget*>(m_pFrameCount)})
    {
        pWidget->setVisible(m_frameCount > 1);
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bRead = m_pReader->ReadFrame(0, &m_frame, pProblem);
    QGuiApplication::restoreOverrideCursor();
    if (!bRead)
    {
        m_pReader.reset();
        return false;
    }
    // Must follow ReadFrame, because the defaults depend on the size of the picture now in
    // m_frame.
    TakeFirstSettings();
    ShowDecoded();
    return true;
}

// The steps that can fail work on a local frame, so an image that is refused leaves the dialog as
// it was.
bool CImportPictureDialog::OpenImage(const QImage& image, const QString& name,
                                     CPictureProblem* pProblem)
{
    CPictureFrame frame;
    if (!GreyPictureFromImage(image, &frame.picture, pProblem))
    {
        return false;
    }
    frame.thumbnail = ThumbnailOf(image, 2 * kViewWidth);
    // Without a reader ShowFrame returns at once, which is right for an image: its one frame is
    // already decoded.
    m_pReader.reset();
    m_frame = std::move(frame);
    m_frameCount = 1;
    m_pName->setText(name);
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pFrameLabel), static_cast<QWidget*>(m_pFrame),
                             static_cast<QWidget*>(m_pFrameCount)})
    {
        pWidget->hide();
    }
    TakeFirstSettings();
    ShowDecoded();
    return true;
}

void CImportPictureDialog::ShowAsSettingsOfRun(const QString& caption, const QString& note)
{
    setWindowTitle(caption);
    m_pNote->setText(note);
    m_pNote->show();
    m_pOk->setText(QStringLiteral("Next"));
    m_pOk->setIcon(QIcon()); // not OK's mark: nothing is taken yet
}

// Goes through the box, which clamps the number to the frames there are. A changed value runs
// ShowFrame; the frame already chosen is not decoded again.
void CImportPictureDialog::SetFrame(std::int32_t frame)
{
    m_pFrame->setValue(frame);
}

void CImportPictureDialog::ShowFrame()
{
    if (!m_pReader)
    {
        return;
    }
    CPictureProblem problem;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bRead = m_pReader->ReadFrame(m_pFrame->value(), &m_frame, &problem);
    QGuiApplication::restoreOverrideCursor();
    if (!bRead)
    {
        // Nothing of another frame stays to be put into the canvas.
        m_pFrameCount->setText(QString::fromStdString(PictureProblemText(problem)));
        m_frame = CPictureFrame();
        m_page = OledPageImage{};
        m_pOriginal->clear();
        m_pPreview->clear();
        // Stays off until a frame decodes, when ShowDecoded turns it on again.
        m_pOk->setEnabled(false);
        return;
    }
    // Written again because an earlier frame that failed may have left its error text in this
    // label.
    m_pFrameCount->setText(QStringLiteral("of %1, the first is 0").arg(m_frameCount));
    ShowDecoded();
}

bool CImportPictureDialog::HasStoredSettings()
{
    QSettings store(QStringLiteral("glyphora"), QStringLiteral("glyphora"));
    // StoreSettings writes this key every time, so it can stand for the whole set.
    return store.contains(QStringLiteral("import/dither"));
}

// With no picture there is no size to choose by, so the plain defaults are used.
CPictureSettings CImportPictureDialog::DefaultSettings() const
{
    return m_frame.picture.width > 0
               ? DefaultSettingsFor(m_frame.picture.FullWidth(), m_frame.picture.FullHeight())
               : CPictureSettings();
}

// Stored settings are already in the controls, put there by the constructor, so they are left
// alone. While none are stored, each picture opened starts from the defaults for its own size,
// replacing options changed for the picture before it.
void CImportPictureDialog::TakeFirstSettings()
{
    if (!HasStoredSettings())
    {
        SetSettings(DefaultSettings());
    }
}

void CImportPictureDialog::ShowDecoded()
{
    m_pOk->setEnabled(true);
    m_pOriginal->setPixmap(OriginalOf(m_frame.thumbnail));
    UpdatePreview();
}

CPictureSettings CImportPictureDialog::Settings() const
{
    CPictureSettings settings;
    settings.fit = ValueOf<EFit>(m_pFit);
    settings.offsetX = m_pOffsetX->value();
    settings.offsetY = m_pOffsetY->value();
    settings.filter = ValueOf<EFilter>(m_pFilter);
    settings.background = ValueOf<EBackground>(m_pBackground);
    settings.rotation = ValueOf<ERotation>(m_pRotation);
    settings.flip = ValueOf<EFlip>(m_pFlip);
    settings.brightness = m_pBrightness->value();
    settings.contrast = m_pContrast->value();
    settings.dither = ValueOf<EDither>(m_pDither);
    settings.bSerpentine = m_pSerpentine->isChecked();
    // Under Automatic the threshold stays unset, and ThresholdOf then supplies the level for the
    // chosen method. Passing the slider's number would fix it, and it would no longer follow a
    // change of dithering.
    if (!m_pAutoThreshold->isChecked())
    {
        settings.threshold = m_pThreshold->value();
    }
    settings.bInvert = m_pInvert->isChecked();
    return settings;
}

void CImportPictureDialog::SetSettings(const CPictureSettings& settings)
{
    // Each control moved below signals a change. Without the flag every one would render a page
    // from a mix of old and new options; with it there is one update at the end, from the complete
    // set.
    m_bUpdating = true;
    Choose(m_pFit, settings.fit);
    m_pOffsetX->setValue(settings.offsetX);
    m_pOffsetY->setValue(settings.offsetY);
    Choose(m_pFilter, settings.filter);
    Choose(m_pBackground, settings.background);
    Choose(m_pRotation, settings.rotation);
    Choose(m_pFlip, settings.flip);
    m_pBrightness->setValue(settings.brightness);
    m_pContrast->setValue(settings.contrast);
    Choose(m_pDither, settings.dither);
    m_pSerpentine->setChecked(settings.bSerpentine);
    // An unset threshold ticks Automatic, and the slider still gets a level to show from
    // ThresholdOf.
    m_pAutoThreshold->setChecked(!settings.threshold);
    m_pThreshold->setValue(ThresholdOf(settings));
    m_pInvert->setChecked(settings.bInvert);
    m_bUpdating = false;
    UpdatePreview();
}

void CImportPictureDialog::UpdateThresholdControls()
{
    const CPictureSettings settings = Settings();
    // While disabled the box keeps its tick, and Settings() still reports it, so the choice is
    // there again when an error diffusion method returns.
    m_pSerpentine->setEnabled(IsErrorDiffusion(settings.dither));
    m_pThreshold->setEnabled(!m_pAutoThreshold->isChecked());
    m_pThresholdBox->setEnabled(!m_pAutoThreshold->isChecked());
    if (m_pAutoThreshold->isChecked())
    {
        // Shows the level in use: the method's default.
        const QSignalBlocker sliderBlocker(m_pThreshold);
        // Both are silenced: the slider's signal would lead to UpdatePreview, which calls this
        // method again. Silenced, they no longer follow each other either, so each is given the
        // value itself.
        const QSignalBlocker boxBlocker(m_pThresholdBox);
        m_pThreshold->setValue(ThresholdOf(settings));
        m_pThresholdBox->setValue(ThresholdOf(settings));
    }
}

// Where every change of option or frame ends up. The threshold controls come before the test for a
// picture, since they depend on the options alone and must be right in an empty dialog too.
void CImportPictureDialog::UpdatePreview()
{
    if (m_bUpdating)
    {
        return;
    }
    UpdateThresholdControls();
    if (m_frame.picture.width == 0)
    {
        return;
    }
    // Page() hands out this same m_page, so the preview and what the caller takes come from one
    // rendering.
    m_page = RenderPage(m_frame.picture, Settings());
    m_preview = PreviewOf(m_page);
    m_pPreview->setPixmap(QPixmap::fromImage(m_preview));
}

CPictureSettings CImportPictureDialog::StoredSettings()
{
    QSettings store(QStringLiteral("glyphora"), QStringLiteral("glyphora"));
    store.beginGroup(QStringLiteral("import"));
    // Starts from the default values, so an enum that is missing or unknown in the store keeps its
    // default. The numbers do not: StoredNumber gives them 0.
    CPictureSettings settings;
    settings.fit = StoredValue(store, "fit", FitNames(), settings.fit);
    settings.offsetX = StoredNumber(store, "offsetX", -kMaxOffset, kMaxOffset);
    settings.offsetY = StoredNumber(store, "offsetY", -kMaxOffset, kMaxOffset);
    settings.filter = StoredValue(store, "filter", FilterNames(), settings.filter);
    settings.background = StoredValue(store, "background", BackgroundNames(), settings.background);
    settings.rotation = StoredValue(store, "rotate", RotationNames(), settings.rotation);
    settings.flip = StoredValue(store, "flip", FlipNames(), settings.flip);
    settings.brightness = StoredNumber(store, "brightness", kToneMinimum, kToneMaximum);
    settings.contrast = StoredNumber(store, "contrast", kToneMinimum, kToneMaximum);
    settings.dither = StoredValue(store, "dither", DitherNames(), settings.dither);
    // A missing key reads as false.
    settings.bSerpentine = store.value(QStringLiteral("serpentine")).toBool();
    // The key's presence has a meaning of its own: without it the threshold stays unset, which is
    // Automatic. A stored 0 is a fixed threshold of 0, not the same thing.
    if (store.contains(QStringLiteral("threshold")))
    {
        settings.threshold = StoredNumber(store, "threshold", 0, 255);
    }
    settings.bInvert = store.value(QStringLiteral("invert")).toBool();
    return settings;
}

// Writes the keys that StoredSettings reads, so the two must change together. Enums go in by name,
// so renumbering them does not alter what was stored, while renaming one loses it.
void CImportPictureDialog::StoreSettings(const CPictureSettings& settings)
{
    QSettings store(QStringLiteral("glyphora"), QStringLiteral("glyphora"));
    store.beginGroup(QStringLiteral("import"));
    store.setValue(QStringLiteral("fit"), SettingsName(NameOf(FitNames(), settings.fit)));
    store.setValue(QStringLiteral("offsetX"), settings.offsetX);
    store.setValue(QStringLiteral("offsetY"), settings.offsetY);
    store.setValue(QStringLiteral("filter"), SettingsName(NameOf(FilterNames(), settings.filter)));
    store.setValue(QStringLiteral("background"),
                   SettingsName(NameOf(BackgroundNames(), settings.background)));
    store.setValue(QStringLiteral("rotate"),
                   SettingsName(NameOf(RotationNames(), settings.rotation)));
    store.setValue(QStringLiteral("flip"), SettingsName(NameOf(FlipNames(), settings.flip)));
    store.setValue(QStringLiteral("brightness"), settings.brightness);
    store.setValue(QStringLiteral("contrast"), settings.contrast);
    store.setValue(QStringLiteral("dither"), SettingsName(NameOf(DitherNames(), settings.dither)));
    store.setValue(QStringLiteral("serpentine"), settings.bSerpentine);
    if (settings.threshold)
    {
        store.setValue(QStringLiteral("threshold"), *settings.threshold);
    }
    else
    {
        // A number left from an earlier use would otherwise come back as a fixed threshold the
        // next time.
        store.remove(QStringLiteral("threshold"));
    }
    store.setValue(QStringLiteral("invert"), settings.bInvert);
}

// Only this way out keeps the options; Cancel goes to reject() and leaves the store untouched.
void CImportPictureDialog::accept()
{
    StoreSettings(Settings());
    QDialog::accept();
}

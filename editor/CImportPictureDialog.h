#pragma once

#include "readers/PictureReader.h"
#include "tone/PagePixels.h"
#include "tone/PictureSettings.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// Import picture: one picture (a file, or an image pasted or dropped), its
// original beside a live preview of the 128 x 64 result at 3x in the
// module's colours, and every option of the import: frame, fit, offset,
// filter, background, rotation, flip, brightness, contrast, dithering,
// serpentine, threshold, invert. The preview follows every change at once;
// it is exactly what Bits() gives and OK puts into the canvas. The settings
// start as they were left the last time OK was pressed (QSettings).
class CImportPictureDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPreviewScale = 3;
    // The file dialogs' filter for pictures that can be imported.
    static constexpr const char* kFileFilter =
        "Pictures|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.dib;*.ico;*.cur;*.pbm;*.pgm;*.ppm;*.xbm;*.xpm;"
        "*.webp;*.tif;*.tiff;*.svg;*.svgz|All files (*)|*";

    explicit CImportPictureDialog(QWidget* pParent = nullptr);
    ~CImportPictureDialog() override;

    // Takes the picture in the file (named in the dialog), or an image with
    // a name for it. False, with *pProblem set, when it cannot be imported;
    // the dialog then shows nothing of it.
    bool OpenFile(const QString& path, CPictureProblem* pProblem);
    bool OpenImage(const QImage& image, const QString& name, CPictureProblem* pProblem);

    // The options as the controls hold them; setting them moves the controls.
    CPictureSettings Settings() const;
    void SetSettings(const CPictureSettings& settings);
    std::int32_t FrameCount() const { return m_frameCount; }
    void SetFrame(std::int32_t frame);

    // As the settings of a run of several pictures (Burn pictures…): the
    // caption, a note above the views that says which pictures take the
    // settings, and OK as Next, on to what the run will do.
    void ShowAsSettingsOfRun(const QString& caption, const QString& note);

    // The page that the preview shows.
    const OledPageImage& Page() const { return m_page; }
    // The preview as it is drawn: 384 x 192, lit pixels light on the dark panel.
    QImage PreviewImage() const { return m_preview; }

    // The settings kept between uses, and keeping them.
    static CPictureSettings StoredSettings();
    static void StoreSettings(const CPictureSettings& settings);

    // OK: keeps the settings, then closes.
    void accept() override;

private:
    void CreateControls();
    // Decodes the chosen frame, then updates the preview; a frame that
    // cannot be decoded leaves no preview, and OK disabled.
    void ShowFrame();
    // The decoded frame in the views; OK enabled.
    void ShowDecoded();
    // Settings for a picture before any were stored: DefaultSettingsFor its
    // size (dithering unless it is 128 x 64); Restore Defaults takes them too.
    static bool HasStoredSettings();
    CPictureSettings DefaultSettings() const;
    void TakeFirstSettings();
    // Runs the import's steps on the frame with the controls' settings.
    void UpdatePreview();
    void UpdateThresholdControls();

    std::unique_ptr<CPictureReader> m_pReader; // a file's picture, or none for an image
    CPictureFrame m_frame;
    std::int32_t m_frameCount = 0;
    OledPageImage m_page{};
    QImage m_preview;
    bool m_bUpdating = false; // while the controls are set from settings

    QLabel* m_pNote = nullptr; // what the settings are for, when not the canvas
    QLabel* m_pName = nullptr;
    QLabel* m_pOriginal = nullptr;
    QLabel* m_pPreview = nullptr;
    QLabel* m_pFrameLabel = nullptr;
    QSpinBox* m_pFrame = nullptr;
    QLabel* m_pFrameCount = nullptr;
    QComboBox* m_pFit = nullptr;
    QSpinBox* m_pOffsetX = nullptr;
    QSpinBox* m_pOffsetY = nullptr;
    QComboBox* m_pFilter = nullptr;
    QComboBox* m_pBackground = nullptr;
    QComboBox* m_pRotation = nullptr;
    QComboBox* m_pFlip = nullptr;
    QSlider* m_pBrightness = nullptr;
    QSlider* m_pContrast = nullptr;
    QComboBox* m_pDither = nullptr;
    QCheckBox* m_pSerpentine = nullptr;
    QCheckBox* m_pAutoThreshold = nullptr;
    QSlider* m_pThreshold = nullptr;
    QSpinBox* m_pThresholdBox = nullptr;
    QCheckBox* m_pInvert = nullptr;
    QPushButton* m_pOk = nullptr;
};

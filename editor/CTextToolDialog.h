#pragma once

#include "editor/TextStamp.h"

#include <QDialog>

class QCheckBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;

// The Text tool's dialog: the text, a font family from the installed fonts,
// its size in pixels and bold. Tells every change at once, so that the text
// can be shown in place while it is edited.
class CTextToolDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinimumPixelSize = 4;
    static constexpr int kMaximumPixelSize = 64;

    CTextToolDialog(const CTextStamp& stamp, QWidget* pParent);

    CTextStamp Stamp() const;

    QLineEdit* TextEdit() const { return m_pText; }
    QSpinBox* SizeBox() const { return m_pSize; }

Q_SIGNALS:
    void StampChanged(const CTextStamp& stamp);

private:
    QLineEdit* m_pText;
    QFontComboBox* m_pFamily;
    QSpinBox* m_pSize;
    QCheckBox* m_pBold;
};

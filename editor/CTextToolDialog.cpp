/*
 * Shows a text stamp as a form and reports each edit while it is made. The constructor fills the
 * fields from the given stamp and only then connects them to StampChanged. The fields are the only
 * state: Stamp() reads them afresh for the signal and for the caller.
 */
#include "editor/CTextToolDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

CTextToolDialog::CTextToolDialog(const CTextStamp& stamp, QWidget* pParent)
    : QDialog(pParent), m_pText(new QLineEdit(stamp.text, this)),
      m_pFamily(new QFontComboBox(this)), m_pSize(new QSpinBox(this)),
      m_pBold(new QCheckBox(QStringLiteral("&Bold"), this))
{
    setWindowTitle(QStringLiteral("Text"));
    // With no family stored, the font box keeps its own initial choice.
    if (!stamp.family.isEmpty())
    {
        m_pFamily->setCurrentFont(QFont(stamp.family));
    }
    // The range comes before the value, because a spin box clamps to the range it has: a stamp of
    // 80 pixels shows, and is returned by Stamp(), as 64.
    m_pSize->setRange(kMinimumPixelSize, kMaximumPixelSize);
    m_pSize->setValue(stamp.pixelSize);
    m_pSize->setSuffix(QStringLiteral(" px"));
    m_pBold->setChecked(stamp.bBold);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(QStringLiteral("&Text:"), m_pText);
    pLayout->addRow(QStringLiteral("&Font:"), m_pFamily);
    pLayout->addRow(QStringLiteral("&Size:"), m_pSize);
    pLayout->addRow(QString(), m_pBold);
    pLayout->addRow(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Connected last, so filling the fields emits nothing; whoever opens the dialog shows the
    // first stamp itself.
    const auto changed = [this] { emit StampChanged(Stamp()); };
    connect(m_pText, &QLineEdit::textChanged, this, changed);
    connect(m_pFamily, &QFontComboBox::currentFontChanged, this, changed);
    connect(m_pSize, &QSpinBox::valueChanged, this, changed);
    connect(m_pBold, &QCheckBox::toggled, this, changed);
    m_pText->setFocus();
}

CTextStamp CTextToolDialog::Stamp() const
{
    return {m_pText->text(), m_pFamily->currentFont().family(), m_pSize->value(),
            m_pBold->isChecked()};
}

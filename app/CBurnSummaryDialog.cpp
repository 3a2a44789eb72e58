/*
 * Shows what a run will do above the buttons Back, Start and Cancel, and ends accepted for Start
 * alone. Back and Cancel both reject, so the caller reads IsBackChosen after the dialog ends to
 * tell them apart.
 */
#include "app/CBurnSummaryDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CBurnSummaryDialog::CBurnSummaryDialog(const QString& summary, const QString& warning,
                                       QWidget* pParent)
    : QDialog(pParent), m_pSummary(new QLabel(summary, this)), m_pWarning(new QLabel(warning, this))
{
    setWindowTitle(QString::fromLatin1(kCaption));
    for (QLabel* pLabel : {m_pSummary, m_pWarning})
    {
        pLabel->setWordWrap(true);
        // Plain text shows characters such as < as they are, never as markup.
        pLabel->setTextFormat(Qt::PlainText);
        pLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    m_pWarning->setVisible(!warning.isEmpty());

    auto* pButtons = new QDialogButtonBox(this);
    m_pBack = pButtons->addButton(QStringLiteral("< &Back"), QDialogButtonBox::ResetRole);
    m_pBack->setToolTip(QStringLiteral("Back to the import's settings"));
    m_pStart = pButtons->addButton(QStringLiteral("&Start"), QDialogButtonBox::AcceptRole);
    m_pStart->setToolTip(
        QStringLiteral("Burn the pages; Cancel on the Pages tab stops after the page in progress"));
    pButtons->addButton(QDialogButtonBox::Cancel);
    m_pStart->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A button with the reset role raises neither accepted nor rejected, so Back needs its own
    // connection. The flag is set before reject, so it already holds when the dialog ends.
    connect(m_pBack, &QPushButton::clicked, this,
            [this]
            {
                m_bBackChosen = true;
                reject();
            });

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pSummary);
    pLayout->addWidget(m_pWarning);
    pLayout->addWidget(pButtons);
    // The dialog keeps to its content's size, so the minimum width below decides where the labels
    // wrap.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pSummary->setMinimumWidth(420);
}

void CBurnSummaryDialog::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // The focus starts on Start, so that Return starts.
    m_pStart->setFocus();
}

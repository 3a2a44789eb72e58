#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The last step before a run of burns starts (Burn pictures…): what it will
// do and how long it will take, and the pages it burns over. Start (the
// default) begins it; Back goes back to the import's settings; Cancel (Esc)
// leaves it. Back ends the dialog as Cancel does, and says so (IsBackChosen).
class CBurnSummaryDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char* kCaption = "Burn pictures";

    // warning: about the pages the run burns over; empty for none.
    CBurnSummaryDialog(const QString& summary, const QString& warning, QWidget* pParent);

    bool IsBackChosen() const { return m_bBackChosen; }

    QLabel* SummaryLabel() const { return m_pSummary; }
    QLabel* WarningLabel() const { return m_pWarning; }
    QPushButton* StartButton() const { return m_pStart; }
    QPushButton* BackButton() const { return m_pBack; }

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    QLabel* m_pSummary;
    QLabel* m_pWarning;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pBack = nullptr;
    bool m_bBackChosen = false;
};

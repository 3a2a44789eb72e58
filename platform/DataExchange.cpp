/*
 * Moves numbers and texts between dialog controls and variables, in the direction fixed by
 * m_bSaveAndValidate. Reading a number goes through ParseSignedDecimal, and a refusal ends in
 * Fail, whose false return tells the caller to stop. CheckRange is a separate step for after the
 * number was read.
 */
#include "platform/Platform.h"

#include <QLabel>
#include <QLineEdit>
#include <limits>

std::optional<std::int32_t> ParseSignedDecimal(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool bNegative = false;
    if (i < trimmed.size() && (trimmed[i] == u'-' || trimmed[i] == u'+'))
    {
        bNegative = trimmed[i] == u'-';
        ++i;
    }
    // Reached with no digits left: the text was empty, blank or a lone sign.
    if (i == trimmed.size())
    {
        return std::nullopt;
    }
    // Accumulated as a negative number, so that the lowest value fits too.
    std::int64_t value = 0;
    for (; i < trimmed.size(); ++i)
    {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9')
        {
            return std::nullopt;
        }
        value = value * 10 - (c - u'0');
        // Checked after every digit, so value never gets far below the 32-bit minimum and the
        // 64-bit product cannot overflow, however long the text is.
        if (value < std::numeric_limits<std::int32_t>::min())
        {
            return std::nullopt;
        }
    }
    if (!bNegative)
    {
        value = -value;
        // The negative range reaches one further than the positive: "2147483648" passes the loop
        // as -2147483648 but is refused here, while "-2147483648" is accepted.
        if (value > std::numeric_limits<std::int32_t>::max())
        {
            return std::nullopt;
        }
    }
    return std::int32_t(value);
}

bool CDataExchange::ExchangeNumber(QLineEdit* pEdit, std::int32_t& value)
{
    if (!m_bSaveAndValidate)
    {
        pEdit->setText(QString::number(value));
        return true;
    }
    const std::optional<std::int32_t> number = ParseSignedDecimal(pEdit->text());
    if (!number)
    {
        return Fail(pEdit, kNotAnIntegerText);
    }
    value = *number;
    return true;
}

bool CDataExchange::CheckRange(QLineEdit* pEdit, std::int32_t value, std::int32_t minimum,
                               std::int32_t maximum)
{
    // When writing to the controls nothing is checked, so a value out of range is still displayed.
    if (!m_bSaveAndValidate || (minimum <= value && value <= maximum))
    {
        return true;
    }
    return Fail(
        pEdit,
        QStringLiteral("Please enter an integer between %1 and %2.").arg(minimum).arg(maximum));
}

bool CDataExchange::ExchangeText(QLabel* pLabel, QString& text)
{
    if (m_bSaveAndValidate)
    {
        text = pLabel->text();
    }
    else
    {
        pLabel->setText(text);
    }
    return true;
}

bool CDataExchange::Fail(QLineEdit* pEdit, const QString& message)
{
    m_platform.ShowMessage(m_pOwner, message);
    // Point the user at the field that was refused.
    pEdit->setFocus();
    // With the text selected, the user's next typing replaces the refused entry.
    pEdit->selectAll();
    return false;
}

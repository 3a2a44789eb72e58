/*
 * Keeps a list of serial ports and a text field in step, in both directions. Refresh reads the
 * ports into m_ports and rebuilds the rows, then ShowFieldDevice describes the field's path
 * against m_ports and selects its row, adding one if the path is not listed. Clicking a row goes
 * the other way and fills the field. Apart from the added row, the rows stand in the order of
 * m_ports, which the lookup of a listed port relies on. The dialog's result is the field's text
 * alone.
 */
#include "app/CPortDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
// The row of a typed path that the system does not list.
constexpr int kTypedRole = Qt::UserRole;

// Vendor "0403" and product "6001" give "0403:6001"; with just one of them known the colon stays,
// and with neither the cell is empty.
QString UsbIds(const CSerialPortEntry& port)
{
    if (port.vendorId.isEmpty() && port.productId.isEmpty())
    {
        return QString();
    }
    return port.vendorId + QLatin1Char(':') + port.productId;
}

// What the field takes for the port: a name that stays when the adapter
// comes back, else its device.
QString ChoiceFor(const CSerialPortEntry& port)
{
    return port.stableNames.isEmpty() ? port.device : port.stableNames.front();
}

QTreeWidgetItem* NewRow(const CSerialPortEntry& port)
{
    QStringList cells(CPortDialog::kColumnCount);
    cells[CPortDialog::kDeviceColumn] = port.device;
    cells[CPortDialog::kDescriptionColumn] = port.description;
    cells[CPortDialog::kManufacturerColumn] = port.manufacturer;
    cells[CPortDialog::kUsbIdsColumn] = UsbIds(port);
    cells[CPortDialog::kSerialNumberColumn] = port.serialNumber;
    cells[CPortDialog::kStableNamesColumn] = port.stableNames.join(QStringLiteral(", "));
    auto* pItem = new QTreeWidgetItem(cells);
    // The same role holds two things, told apart by column: here whether the row is a typed one,
    // under the stable names the text that choosing the row puts in the field.
    pItem->setData(CPortDialog::kDeviceColumn, kTypedRole, !port.bListed);
    pItem->setData(CPortDialog::kStableNamesColumn, kTypedRole, ChoiceFor(port));
    return pItem;
}
} // namespace

CPortDialog::CPortDialog(const QString& device, QWidget* pParent, const QString& stableNamesFolder)
    : QDialog(pParent), m_stableNamesFolder(stableNamesFolder), m_pList(new QTreeWidget),
      m_pField(new QLineEdit(device)), m_pConnect(nullptr)
{
    setWindowTitle(QStringLiteral("Module port"));
    m_pList->setColumnCount(kColumnCount);
    m_pList->setHeaderLabels({QStringLiteral("Device"), QStringLiteral("Description"),
                              QStringLiteral("Manufacturer"), QStringLiteral("USB ids"),
                              QStringLiteral("Serial number"), QStringLiteral("Stable names")});
    m_pList->setRootIsDecorated(false);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->setToolTip(QStringLiteral(
        "The serial ports present. USB ids are the adapter's vendor and product, in hex; a "
        "stable name keeps to the adapter when it is plugged in again."));
    m_pField->setToolTip(QStringLiteral(
        "The module's serial device: a port of the list, or any path (a pseudo-terminal, a "
        "link). Once the module answers on it, it is remembered for the next start."));
    m_pField->selectAll();

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_pConnect = pButtons->button(QDialogButtonBox::Ok);
    m_pConnect->setText(QStringLiteral("&Connect"));
    m_pConnect->setToolTip(QStringLiteral("Connects to the device in the field."));
    // The reset role emits neither accepted nor rejected, so refreshing leaves the dialog open.
    QPushButton* pRefresh =
        pButtons->addButton(QStringLiteral("&Refresh"), QDialogButtonBox::ResetRole);
    pRefresh->setToolTip(QStringLiteral("Lists the ports present again."));

    auto* pFieldLabel = new QLabel(QStringLiteral("&Device:"));
    pFieldLabel->setBuddy(m_pField);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pList, 1);
    pLayout->addWidget(pFieldLabel);
    pLayout->addWidget(m_pField);
    pLayout->addWidget(pButtons);
    resize(760, 320);

    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pRefresh, &QPushButton::clicked, this, &CPortDialog::Refresh);
    // textEdited comes from the user's typing only, not from setText, so choosing a row does not
    // rebuild rows in the middle of the list's own signal. textChanged below comes from both,
    // which keeps Connect right either way.
    connect(m_pField, &QLineEdit::textEdited, this, &CPortDialog::ShowFieldDevice);
    connect(m_pField, &QLineEdit::textChanged, this,
            [this] { m_pConnect->setEnabled(!Device().isEmpty()); });
    connect(m_pList, &QTreeWidget::itemClicked, this, &CPortDialog::OnPortChosen);
    connect(m_pList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* pItem)
            {
                // The field must hold the row's choice before the dialog closes, since Device
                // reads the field.
                OnPortChosen(pItem);
                accept();
            });
    // The initial text was set before textChanged was connected, so the button's first state is
    // set here.
    m_pConnect->setEnabled(!Device().isEmpty());
    m_pField->setFocus();
    Refresh();
}

QString CPortDialog::Device() const
{
    return m_pField->text().trimmed();
}

void CPortDialog::Refresh()
{
    m_ports = ListSerialPorts(m_stableNamesFolder);
    m_pList->clear();
    for (const CSerialPortEntry& port : m_ports)
    {
        m_pList->addTopLevelItem(NewRow(port));
    }
    // Clearing took the typed row too; this brings it back and selects again.
    ShowFieldDevice();
}

void CPortDialog::ShowFieldDevice()
{
    // The row of the path typed before goes; the listed rows stay.
    for (int row = m_pList->topLevelItemCount() - 1; row >= 0; --row)
    {
        // Going from the last row up, a removal does not shift the rows still to be looked at.
        if (m_pList->topLevelItem(row)->data(kDeviceColumn, kTypedRole).toBool())
        {
            delete m_pList->takeTopLevelItem(row);
        }
    }
    QTreeWidgetItem* pRow = nullptr;
    if (!Device().isEmpty())
    {
        const CSerialPortEntry port = DescribeDevicePath(Device(), m_ports);
        if (!port.bListed)
        {
            pRow = NewRow(port);
            m_pList->insertTopLevelItem(0, pRow);
        }
        else
        {
            const auto listed =
                std::find_if(m_ports.begin(), m_ports.end(),
                             [&](const CSerialPortEntry& p) { return p.device == port.device; });
            // With the typed row gone, row n is m_ports[n]: a path described as the second port's
            // device selects row 1.
            pRow = m_pList->topLevelItem(int(listed - m_ports.begin()));
        }
    }
    // An empty field leaves pRow null, which clears the current row.
    m_pList->setCurrentItem(pRow);
    for (int column = 0; column < kColumnCount; ++column)
    {
        m_pList->resizeColumnToContents(column);
    }
}

void CPortDialog::OnPortChosen(QTreeWidgetItem* pItem)
{
    if (pItem != nullptr)
    {
        m_pField->setText(pItem->data(kStableNamesColumn, kTypedRole).toString());
    }
}

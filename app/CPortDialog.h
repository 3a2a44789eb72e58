#pragma once

#include "app/SerialPortList.h"

#include <QDialog>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Module > Port…: the serial ports present with what tells them apart
// (device, description, manufacturer, USB vendor and product ids, serial
// number, the stable names that keep to an adapter), and a field for any
// device path. Choosing a port puts its stable name in the field when it has
// one, else its device; a path typed in the field is listed too, the system's
// entry when it names a listed port, else a row of its own saying what the
// path is. Connect (the OK button) takes the field.
class CPortDialog final : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        kDeviceColumn,
        kDescriptionColumn,
        kManufacturerColumn,
        kUsbIdsColumn,
        kSerialNumberColumn,
        kStableNamesColumn,
        kColumnCount,
    };

    // device: the module's device now, in the field at first.
    // stableNamesFolder: where the stable names are (ListSerialPorts).
    CPortDialog(const QString& device, QWidget* pParent,
                const QString& stableNamesFolder = QString::fromLatin1(kStableNamesFolder));

    // The device chosen: the field, without spaces around it.
    QString Device() const;

    QTreeWidget* PortList() const { return m_pList; }
    QLineEdit* DeviceField() const { return m_pField; }
    QPushButton* ConnectButton() const { return m_pConnect; }

    // Lists the ports present again, and the typed path.
    void Refresh();

private:
    // Lists the field's path and selects its row.
    void ShowFieldDevice();
    void OnPortChosen(QTreeWidgetItem* pItem);

    QString m_stableNamesFolder;
    std::vector<CSerialPortEntry> m_ports; // as listed last
    QTreeWidget* m_pList;
    QLineEdit* m_pField;
    QPushButton* m_pConnect;
};

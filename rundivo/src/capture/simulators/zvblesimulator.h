#pragma once

#include "capture/zvbluetoothtransport.h"

#include <QBluetoothAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class ZvBleSimController;

// A simulated Bluetooth LE peripheral. Everything it does reaches the central through the event
// loop, as the radio's signals do: connecting, service discovery, detail discovery, notifications
// and hang-ups. Writes arrive at once and are recorded with their time.
class ZvBleSimPeripheral : public QObject
{
    Q_OBJECT
public:
    struct Characteristic
    {
        QBluetoothUuid uuid;
        QString name;
        QLowEnergyCharacteristic::PropertyTypes properties;
    };
    struct Service
    {
        QBluetoothUuid uuid;
        QString name;
        QList<Characteristic> characteristics;
    };
    struct Write
    {
        qint64 ms; // since the peripheral was made
        QBluetoothUuid characteristic;
        QByteArray value;
    };

    // Reported with an address and no UUID, as BlueZ reports devices.
    ZvBleSimPeripheral(const QString &name, const QBluetoothAddress &address, QObject *parent = nullptr);
    // Reported with a device UUID, as other platforms do.
    ZvBleSimPeripheral(const QString &name, const QBluetoothUuid &deviceUuid, QObject *parent = nullptr);

    QBluetoothDeviceInfo info() const;
    QString identifier() const { return zvBluetoothIdentifier(info()); }

    void addService(const Service &service);
    // One service with a written and a notifying characteristic; the serial-style default.
    void addUartService(const QBluetoothUuid &service = ZvBleUart::service(),
                        const QBluetoothUuid &write = ZvBleUart::writeCharacteristic(),
                        const QBluetoothUuid &notify = ZvBleUart::notifyCharacteristic());
    // The write characteristic in one service and the notifying one in another.
    void addSplitServices(const QBluetoothUuid &writeService, const QBluetoothUuid &write,
                          const QBluetoothUuid &notifyService, const QBluetoothUuid &notify);
    QList<Service> services() const { return m_services; }

    // Delays in milliseconds: until the connection stands, until the services are announced, until
    // a service's details are discovered, until a discovery reports the device.
    int connectDelay = 0;
    int serviceDiscoveryDelay = 0;
    int detailsDelay = 0;
    int advertiseDelay = 0;
    bool connectable = true;
    bool advertised = true;
    // Notifies every written value back on each notifying characteristic.
    bool echo = false;

    // A notification; it reaches a central only after the central wrote 0x01 0x00 to the
    // characteristic's configuration descriptor, and is dropped otherwise.
    void notify(const QBluetoothUuid &characteristic, const QByteArray &value);
    // The first notifying characteristic.
    void notify(const QByteArray &value);
    // Drops every connection, as a device switched off does.
    void disconnectNow();

    bool isConnected() const { return !m_centrals.isEmpty(); }
    int connectionCount() const { return m_connections; }
    bool notificationsOn(const QBluetoothUuid &characteristic) const { return m_notifying.contains(characteristic); }
    QList<Write> writes() const { return m_writes; }
    // Every value written to a characteristic, joined.
    QByteArray written() const;
    QList<Write> descriptorWrites() const { return m_descriptorWrites; }
    int droppedNotifications() const { return m_dropped; }

signals:
    void valueWritten(const QBluetoothUuid &characteristic, const QByteArray &value);

protected:
    // A central wrote a value to a characteristic; simulated devices answer here.
    virtual void received(const QBluetoothUuid &characteristic, const QByteArray &value);

private:
    friend class ZvBleSimController;
    friend class ZvBleSimService;
    void attach(ZvBleSimController *central);
    void detach(ZvBleSimController *central);
    void deliverWrite(const QBluetoothUuid &characteristic, const QByteArray &value);
    void setNotifying(const QBluetoothUuid &characteristic, const QByteArray &value);
    qint64 now() const;

    QString m_name;
    QBluetoothAddress m_address;
    QBluetoothUuid m_deviceUuid;
    QList<Service> m_services;
    QList<QPointer<ZvBleSimController>> m_centrals;
    QSet<QBluetoothUuid> m_notifying;
    QList<Write> m_writes;
    QList<Write> m_descriptorWrites;
    int m_connections = 0;
    int m_dropped = 0;
    qint64 m_born;
};

// The simulated radio: the peripherals in range, the centrals that connect to them and the
// discoveries that find them. Install it with ZvBleTransport::setCurrent; it uninstalls itself
// when it goes.
class ZvBleSimulator : public QObject, public ZvBleTransport
{
    Q_OBJECT
public:
    explicit ZvBleSimulator(QObject *parent = nullptr);
    ~ZvBleSimulator() override;

    // Takes the peripheral over.
    ZvBleSimPeripheral *addPeripheral(ZvBleSimPeripheral *peripheral);
    QList<ZvBleSimPeripheral *> peripherals() const;
    int discoveriesStarted() const { return m_discoveries; }
    // The device entry each central was made for, in order.
    QList<QBluetoothDeviceInfo> centralsCreated() const { return m_centrals; }

    ZvBleController *createCentral(const QBluetoothDeviceInfo &device, QObject *parent) override;
    ZvBleDiscovery *createDiscovery(QObject *parent) override;

    // The simulator that RUNDIVO_BLE_SIMULATOR=1 puts in the application: one echoing device,
    // "Rundivo Echo", on the default service.
    static ZvBleSimulator *demo();

signals:
    void discoveryStarted();

private:
    friend class ZvBleSimDiscovery;
    ZvBleSimPeripheral *find(const QBluetoothDeviceInfo &device) const;

    QList<QPointer<ZvBleSimPeripheral>> m_peripherals;
    QList<QBluetoothDeviceInfo> m_centrals;
    int m_discoveries = 0;
};

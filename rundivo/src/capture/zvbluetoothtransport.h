#pragma once

#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QString>

// What the Bluetooth LE script port and the device chooser need of the radio. Qt Bluetooth's
// classes cannot be stood in for, so the port and the chooser reach them through these, and tests
// and demos put simulated peripherals in their place.

// The serial-style service that turntables speak by default: one service, a characteristic the
// host writes to and one that notifies.
namespace ZvBleUart {
inline QBluetoothUuid service() { return QBluetoothUuid(QStringLiteral("{6e400001-b5a3-f393-e0a9-e50e24dcca9e}")); }
inline QBluetoothUuid writeCharacteristic()
{
    return QBluetoothUuid(QStringLiteral("{6e400002-b5a3-f393-e0a9-e50e24dcca9e}"));
}
inline QBluetoothUuid notifyCharacteristic()
{
    return QBluetoothUuid(QStringLiteral("{6e400003-b5a3-f393-e0a9-e50e24dcca9e}"));
}
} // namespace ZvBleUart

struct ZvBleCharacteristic
{
    QBluetoothUuid uuid;
    QString name;
    int descriptorCount = 0;
    QLowEnergyCharacteristic::PropertyTypes properties;
};

// One service object of a connected device. Service objects made for the same service of one
// connection share their state, as Qt's do.
class ZvBleService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QBluetoothUuid serviceUuid() const = 0;
    virtual QString serviceName() const = 0;
    virtual QLowEnergyService::ServiceState state() const = 0;
    // Finds the characteristics, their descriptors and values.
    virtual void discoverDetails() = 0;
    // Empty until the details are discovered.
    virtual QList<ZvBleCharacteristic> characteristics() const = 0;
    virtual bool hasDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor) const = 0;
    // Writes one value with response; nothing happens for a characteristic the service lacks.
    virtual void writeCharacteristic(const QBluetoothUuid &characteristic, const QByteArray &value) = 0;
    virtual void writeDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor,
                                 const QByteArray &value) = 0;

signals:
    void stateChanged(QLowEnergyService::ServiceState state);
    void characteristicChanged(const QBluetoothUuid &characteristic, const QByteArray &value);
    void characteristicRead(const QBluetoothUuid &characteristic, const QByteArray &value);
    void descriptorRead(const QBluetoothUuid &descriptor, const QByteArray &value);
};

// A central-role connection to one device.
class ZvBleController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void connectToDevice() = 0;
    virtual void disconnectFromDevice() = 0;
    virtual void discoverServices() = 0;
    virtual QLowEnergyController::ControllerState state() const = 0;
    virtual QList<QBluetoothUuid> services() const = 0;
    virtual QString localAddress() const = 0;
    virtual QString remoteAddress() const = 0;
    // A service object for a service the discovery announced; null for any other.
    virtual ZvBleService *createServiceObject(const QBluetoothUuid &service, QObject *parent) = 0;

signals:
    void connected();
    void disconnected();
    void serviceDiscovered(const QBluetoothUuid &service);
    void discoveryFinished();
};

// A low-energy device discovery.
class ZvBleDiscovery : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setLowEnergyDiscoveryTimeout(int ms) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void deviceDiscovered(const QBluetoothDeviceInfo &info);
    void finished();
    void canceled();
};

class ZvBleTransport
{
public:
    virtual ~ZvBleTransport() = default;
    virtual ZvBleController *createCentral(const QBluetoothDeviceInfo &device, QObject *parent) = 0;
    virtual ZvBleDiscovery *createDiscovery(QObject *parent) = 0;

    // The radio in use: one set here, else the demo simulator when RUNDIVO_BLE_SIMULATOR=1 (and
    // the program links the simulators), else Qt Bluetooth. Null restores the default.
    static ZvBleTransport *current();
    static void setCurrent(ZvBleTransport *transport);
    // Set by the simulator library as the program starts: makes its demo simulator.
    static void setDemoSimulator(ZvBleTransport *(*demo)());
};

// The identifier of a discovered device, shared by the chooser's items and the port's open: its
// UUID in braced lower-case form when the discovery reports one, else its address (on Linux).
QString zvBluetoothIdentifier(const QBluetoothDeviceInfo &device);

#include "capture/zvbluetoothtransport.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QLowEnergyDescriptor>
#include <QPointer>

namespace {

class QtBleService : public ZvBleService
{
public:
    QtBleService(QLowEnergyService *service, QObject *parent)
        : ZvBleService(parent)
        , m_service(service)
    {
        service->setParent(this);
        connect(service, &QLowEnergyService::stateChanged, this, &ZvBleService::stateChanged);
        connect(service, &QLowEnergyService::characteristicChanged, this,
                [this](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                    emit characteristicChanged(c.uuid(), value);
                });
        connect(service, &QLowEnergyService::characteristicRead, this,
                [this](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                    emit characteristicRead(c.uuid(), value);
                });
        connect(
            service, &QLowEnergyService::descriptorRead, this,
            [this](const QLowEnergyDescriptor &d, const QByteArray &value) { emit descriptorRead(d.uuid(), value); });
    }

    QBluetoothUuid serviceUuid() const override { return m_service->serviceUuid(); }
    QString serviceName() const override { return m_service->serviceName(); }
    QLowEnergyService::ServiceState state() const override { return m_service->state(); }
    void discoverDetails() override { m_service->discoverDetails(QLowEnergyService::FullDiscovery); }
    QList<ZvBleCharacteristic> characteristics() const override
    {
        QList<ZvBleCharacteristic> list;
        const QList<QLowEnergyCharacteristic> characteristics = m_service->characteristics();
        for (const QLowEnergyCharacteristic &c : characteristics)
            list.append({ c.uuid(), c.name(), int(c.descriptors().size()), c.properties() });
        return list;
    }
    bool hasDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor) const override
    {
        const QLowEnergyCharacteristic c = m_service->characteristic(characteristic);
        return c.isValid() && c.descriptor(descriptor).isValid();
    }
    void writeCharacteristic(const QBluetoothUuid &characteristic, const QByteArray &value) override
    {
        const QLowEnergyCharacteristic c = m_service->characteristic(characteristic);
        if (c.isValid())
            m_service->writeCharacteristic(c, value, QLowEnergyService::WriteWithResponse);
    }
    void writeDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor,
                         const QByteArray &value) override
    {
        const QLowEnergyDescriptor d = m_service->characteristic(characteristic).descriptor(descriptor);
        if (d.isValid())
            m_service->writeDescriptor(d, value);
    }

private:
    QLowEnergyService *m_service;
};

class QtBleController : public ZvBleController
{
public:
    QtBleController(const QBluetoothDeviceInfo &device, QObject *parent)
        : ZvBleController(parent)
        , m_controller(QLowEnergyController::createCentral(device, this))
    {
        connect(m_controller, &QLowEnergyController::connected, this, &ZvBleController::connected);
        connect(m_controller, &QLowEnergyController::disconnected, this, &ZvBleController::disconnected);
        connect(m_controller, &QLowEnergyController::serviceDiscovered, this, &ZvBleController::serviceDiscovered);
        connect(m_controller, &QLowEnergyController::discoveryFinished, this, &ZvBleController::discoveryFinished);
    }

    void connectToDevice() override { m_controller->connectToDevice(); }
    void disconnectFromDevice() override { m_controller->disconnectFromDevice(); }
    void discoverServices() override { m_controller->discoverServices(); }
    QLowEnergyController::ControllerState state() const override { return m_controller->state(); }
    QList<QBluetoothUuid> services() const override { return m_controller->services(); }
    QString localAddress() const override { return m_controller->localAddress().toString(); }
    QString remoteAddress() const override { return m_controller->remoteAddress().toString(); }
    ZvBleService *createServiceObject(const QBluetoothUuid &service, QObject *parent) override
    {
        QLowEnergyService *object = m_controller->createServiceObject(service);
        return object ? new QtBleService(object, parent) : nullptr;
    }

private:
    QLowEnergyController *m_controller;
};

class QtBleDiscovery : public ZvBleDiscovery
{
public:
    explicit QtBleDiscovery(QObject *parent)
        : ZvBleDiscovery(parent)
        , m_agent(new QBluetoothDeviceDiscoveryAgent(this))
    {
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &ZvBleDiscovery::deviceDiscovered);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::finished, this, &ZvBleDiscovery::finished);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::canceled, this, &ZvBleDiscovery::canceled);
    }

    void setLowEnergyDiscoveryTimeout(int ms) override { m_agent->setLowEnergyDiscoveryTimeout(ms); }
    void start() override { m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod); }
    void stop() override { m_agent->stop(); }

private:
    QBluetoothDeviceDiscoveryAgent *m_agent;
};

class QtBleTransport : public ZvBleTransport
{
public:
    ZvBleController *createCentral(const QBluetoothDeviceInfo &device, QObject *parent) override
    {
        return new QtBleController(device, parent);
    }
    ZvBleDiscovery *createDiscovery(QObject *parent) override { return new QtBleDiscovery(parent); }
};

ZvBleTransport *&currentTransport()
{
    static ZvBleTransport *transport = nullptr;
    return transport;
}

ZvBleTransport *(*&demoSimulator())()
{
    static ZvBleTransport *(*demo)() = nullptr;
    return demo;
}

} // namespace

ZvBleTransport *ZvBleTransport::current()
{
    if (currentTransport())
        return currentTransport();
    if (demoSimulator() && qEnvironmentVariable("RUNDIVO_BLE_SIMULATOR") == QLatin1String("1"))
        return demoSimulator()();
    static QtBleTransport qtTransport;
    return &qtTransport;
}

void ZvBleTransport::setCurrent(ZvBleTransport *transport) { currentTransport() = transport; }

void ZvBleTransport::setDemoSimulator(ZvBleTransport *(*demo)()) { demoSimulator() = demo; }

QString zvBluetoothIdentifier(const QBluetoothDeviceInfo &device)
{
    const QBluetoothUuid uuid = device.deviceUuid();
    if (!uuid.isNull())
        return uuid.toString();
    return device.address().toString();
}

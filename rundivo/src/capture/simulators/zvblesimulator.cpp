/*
 * Plays both ends of a Bluetooth LE link inside one process, so that code using the ZvBleTransport
 * interfaces can run without a radio. A discovery reports advertised peripherals after their
 * delays; a central then connects to one, learns its services and hands out service views. Writes
 * on a view reach the peripheral within the call, while notifications go back through the event
 * loop to the attached centrals and on to their views. The expected order is connect, discover
 * services, create a service object, discover its details, then switch notifications on and write;
 * a step taken too early is ignored without a signal.
 */
#include "capture/simulators/zvblesimulator.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSharedPointer>
#include <QTimer>

namespace {

// The one descriptor a simulated characteristic can have; hasDescriptor denies all others, so
// writes to them are ignored.
const QBluetoothUuid configurationDescriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);

// Indicating characteristics count as notifying too, so both kinds carry the configuration
// descriptor and take part in the echo.
bool notifies(const ZvBleSimPeripheral::Characteristic &c)
{
    return c.properties & (QLowEnergyCharacteristic::Notify | QLowEnergyCharacteristic::Indicate);
}

} // namespace

// One connection's view of a service; views of one service share their state.
class ZvBleSimService : public ZvBleService
{
public:
    // Kept outside the view so that details discovered through one view count for the others of
    // that service. The state lives as long as the last view that holds it.
    struct Shared
    {
        // discoverDetails starts from this state only, so the details are discovered once per
        // shared state.
        QLowEnergyService::ServiceState state = QLowEnergyService::RemoteService;
    };

    ZvBleSimService(ZvBleSimController *controller, const ZvBleSimPeripheral::Service &service,
                    QSharedPointer<Shared> shared, QObject *parent);

    QBluetoothUuid serviceUuid() const override { return m_service.uuid; }
    QString serviceName() const override { return m_service.name; }
    QLowEnergyService::ServiceState state() const override { return m_shared->state; }
    void discoverDetails() override;
    QList<ZvBleCharacteristic> characteristics() const override;
    bool hasDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor) const override;
    void writeCharacteristic(const QBluetoothUuid &characteristic, const QByteArray &value) override;
    void writeDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor,
                         const QByteArray &value) override;

    bool holds(const QBluetoothUuid &characteristic) const;
    // Sends the state as it stands now, so a view announced late reports what an earlier handler
    // may have changed.
    void announceState() { emit stateChanged(m_shared->state); }
    void announceValue(const QBluetoothUuid &characteristic, const QByteArray &value)
    {
        emit characteristicChanged(characteristic, value);
    }
    QSharedPointer<Shared> shared() const { return m_shared; }

private:
    bool discovered() const { return m_shared->state == QLowEnergyService::RemoteServiceDiscovered; }
    const ZvBleSimPeripheral::Characteristic *find(const QBluetoothUuid &characteristic) const;

    // Weak, because the view belongs to the parent its creator chose and may outlive the
    // controller.
    QPointer<ZvBleSimController> m_controller;
    // A copy: services or characteristics added to the peripheral later do not show in a view that
    // exists already.
    ZvBleSimPeripheral::Service m_service;
    QSharedPointer<Shared> m_shared;
};

// The central's end of a connection. The state runs from unconnected through connecting, connected
// and discovering to discovered, and drop() takes it back to unconnected from anywhere. Each
// delayed step checks the state again when its timer fires, since a hang-up may have come in
// between.
class ZvBleSimController : public ZvBleController
{
public:
    ZvBleSimController(ZvBleSimPeripheral *peripheral, QObject *parent)
        : ZvBleController(parent)
        , m_peripheral(peripheral)
    {
    }
    ~ZvBleSimController() override
    {
        // Leaves the peripheral's list without emitting disconnected(). The pointer is weak, so
        // the peripheral may be gone first.
        if (m_peripheral)
            m_peripheral->detach(this);
    }

    void connectToDevice() override
    {
        if (m_state != QLowEnergyController::UnconnectedState)
            return;
        m_state = QLowEnergyController::ConnectingState;
        // With no peripheral the attempt still goes through the event loop and fails there, not
        // inside this call.
        const int delay = m_peripheral ? m_peripheral->connectDelay : 0;
        QTimer::singleShot(delay, this, [this] {
            if (m_state != QLowEnergyController::ConnectingState)
                return;
            // Connectable is read when the delay is over, so it can be changed while the attempt
            // runs. A failed attempt emits nothing; state() shows it.
            if (!m_peripheral || !m_peripheral->connectable) {
                m_state = QLowEnergyController::UnconnectedState;
                return;
            }
            // State and attachment come before the signal: a handler of connected() may call
            // discoverServices() at once, which demands this state, and finds the peripheral
            // connected.
            m_state = QLowEnergyController::ConnectedState;
            m_peripheral->attach(this);
            emit connected();
        });
    }
    void disconnectFromDevice() override
    {
        // Queued, so disconnected() does not arrive inside the caller's own call. A repeated
        // request finds the state unconnected in drop() and does nothing.
        QTimer::singleShot(0, this, [this] { drop(); });
    }
    void discoverServices() override
    {
        // Only a fresh connection is accepted; asking again during or after a discovery does
        // nothing.
        if (m_state != QLowEnergyController::ConnectedState || !m_peripheral)
            return;
        m_state = QLowEnergyController::DiscoveringState;
        QTimer::singleShot(m_peripheral->serviceDiscoveryDelay, this, [this] {
            if (m_state != QLowEnergyController::DiscoveringState || !m_peripheral)
                return;
            // A handler of serviceDiscovered() may delete this controller or end the connection.
            // The guard is tested before any member is touched again, and discoveryFinished() is
            // then left out.
            QPointer<ZvBleSimController> self(this);
            const QList<ZvBleSimPeripheral::Service> services = m_peripheral->services();
            for (const ZvBleSimPeripheral::Service &service : services) {
                // Recorded before the signal, so that a handler can already call
                // createServiceObject() for this service.
                m_announced << service.uuid;
                emit serviceDiscovered(service.uuid);
                if (!self || m_state != QLowEnergyController::DiscoveringState)
                    return;
            }
            m_state = QLowEnergyController::DiscoveredState;
            emit discoveryFinished();
        });
    }
    QLowEnergyController::ControllerState state() const override { return m_state; }
    QList<QBluetoothUuid> services() const override { return m_announced; }
    QString localAddress() const override { return QStringLiteral("00:00:00:00:00:00"); }
    QString remoteAddress() const override
    {
        return m_peripheral ? m_peripheral->info().address().toString() : QString();
    }
    ZvBleService *createServiceObject(const QBluetoothUuid &uuid, QObject *parent) override
    {
        // A service has to be announced first, even when the peripheral has it; otherwise the
        // caller gets null.
        if (!m_peripheral || !m_announced.contains(uuid))
            return nullptr;
        const QList<ZvBleSimPeripheral::Service> services = m_peripheral->services();
        for (const ZvBleSimPeripheral::Service &service : services) {
            if (service.uuid != uuid)
                continue;
            // A later view joins the state of the living ones: made after the details were
            // discovered, it has its characteristics at once. When no other view is left, a fresh
            // state begins.
            QSharedPointer<ZvBleSimService::Shared> shared;
            for (const QPointer<ZvBleSimService> &view : qAsConst(m_views)) {
                if (view && view->serviceUuid() == uuid)
                    shared = view->shared();
            }
            if (!shared)
                shared = QSharedPointer<ZvBleSimService::Shared>::create();
            auto *view = new ZvBleSimService(this, service, shared, parent);
            m_views << view;
            return view;
        }
        return nullptr;
    }

    ZvBleSimPeripheral *peripheral() const { return m_peripheral; }

    // Changes the state of one service and tells each of its views. The state is written once,
    // before the first announcement, so that a change made by a handler meanwhile is not
    // overwritten when the loop reaches the next view.
    void setServiceState(const QBluetoothUuid &uuid, QLowEnergyService::ServiceState state)
    {
        bool set = false;
        for (const QPointer<ZvBleSimService> &view : views()) {
            if (!view || view->serviceUuid() != uuid)
                continue;
            if (!set) {
                view->shared()->state = state;
                set = true;
            }
            if (view)
                view->announceState();
        }
    }
    // Runs when a queued notification arrives, not when it was sent, so a value still under way at
    // a hang-up is lost. Views without discovered details are passed over, and two views of one
    // service both announce the value.
    void deliver(const QBluetoothUuid &characteristic, const QByteArray &value)
    {
        if (m_state == QLowEnergyController::UnconnectedState)
            return;
        for (const QPointer<ZvBleSimService> &view : views()) {
            if (view && view->state() == QLowEnergyService::RemoteServiceDiscovered && view->holds(characteristic))
                view->announceValue(characteristic, value);
        }
    }
    // The one way a connection ends. State and detachment are settled before any signal, so
    // handlers see the link as gone and a nested call returns at once.
    void drop()
    {
        if (m_state == QLowEnergyController::UnconnectedState)
            return;
        m_state = QLowEnergyController::UnconnectedState;
        if (m_peripheral)
            m_peripheral->detach(this);
        // A handler of stateChanged() may delete the controller. The loop goes on over its own
        // copy of the views, and disconnected() is emitted only if the controller is still there.
        QPointer<ZvBleSimController> self(this);
        for (const QPointer<ZvBleSimService> &view : views()) {
            if (view) {
                // Views of different services have separate states, so each is set here, not just
                // the first.
                view->shared()->state = QLowEnergyService::InvalidService;
                view->announceState();
            }
        }
        if (self)
            emit disconnected();
    }

private:
    // A copy: handlers may make or delete service objects while the signals go out.
    QList<QPointer<ZvBleSimService>> views()
    {
        // A deleted view leaves a null pointer behind, which equals an empty one; removing those
        // keeps the list from growing.
        m_views.removeAll(QPointer<ZvBleSimService>());
        return m_views;
    }

    // Null when the device entry matched no peripheral or the peripheral was deleted; the methods
    // test it before use.
    QPointer<ZvBleSimPeripheral> m_peripheral;
    QLowEnergyController::ControllerState m_state = QLowEnergyController::UnconnectedState;
    QList<QBluetoothUuid> m_announced;
    QList<QPointer<ZvBleSimService>> m_views;
};

ZvBleSimService::ZvBleSimService(ZvBleSimController *controller, const ZvBleSimPeripheral::Service &service,
                                 QSharedPointer<Shared> shared, QObject *parent)
    : ZvBleService(parent)
    , m_controller(controller)
    , m_service(service)
    , m_shared(std::move(shared))
{
}

// Takes all views of the service through discovering to discovered, not only this one. Ignored
// unless the state is still the initial one, which also covers a second call and a closed
// connection.
void ZvBleSimService::discoverDetails()
{
    if (!m_controller || m_shared->state != QLowEnergyService::RemoteService)
        return;
    // Copied to locals because a handler of the next state change may delete this view.
    const QBluetoothUuid uuid = m_service.uuid;
    ZvBleSimController *controller = m_controller;
    controller->setServiceState(uuid, QLowEnergyService::RemoteServiceDiscovering);
    const int delay = controller->peripheral() ? controller->peripheral()->detailsDelay : 0;
    // The timer hangs on the controller, not the view: the other views still get their details
    // when this one goes, and nothing fires after the controller is gone.
    QTimer::singleShot(delay, controller, [controller, uuid] {
        // After a hang-up the views are invalid and must not turn into discovered ones.
        if (controller->state() != QLowEnergyController::UnconnectedState)
            controller->setServiceState(uuid, QLowEnergyService::RemoteServiceDiscovered);
    });
}

// The pointer leads into this view's own copy of the service and is good as long as the view
// lives. Null when the service lacks the characteristic.
const ZvBleSimPeripheral::Characteristic *ZvBleSimService::find(const QBluetoothUuid &characteristic) const
{
    for (const ZvBleSimPeripheral::Characteristic &c : m_service.characteristics) {
        if (c.uuid == characteristic)
            return &c;
    }
    return nullptr;
}

bool ZvBleSimService::holds(const QBluetoothUuid &characteristic) const { return find(characteristic); }

QList<ZvBleCharacteristic> ZvBleSimService::characteristics() const
{
    QList<ZvBleCharacteristic> list;
    if (!discovered())
        return list;
    // The third value is 1 for just those characteristics on which hasDescriptor accepts the
    // configuration descriptor.
    for (const ZvBleSimPeripheral::Characteristic &c : m_service.characteristics)
        list.append({ c.uuid, c.name, notifies(c) ? 1 : 0, c.properties });
    return list;
}

bool ZvBleSimService::hasDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor) const
{
    const ZvBleSimPeripheral::Characteristic *c = find(characteristic);
    return discovered() && c && notifies(*c) && descriptor == configurationDescriptor;
}

// Needs discovered details, a live connection and the Write property; a characteristic with only
// WriteNoResponse does not qualify. A refused write is neither recorded nor reported. An accepted
// one is handled by the peripheral before this call returns.
void ZvBleSimService::writeCharacteristic(const QBluetoothUuid &characteristic, const QByteArray &value)
{
    const ZvBleSimPeripheral::Characteristic *c = find(characteristic);
    if (!discovered() || !c || !(c->properties & QLowEnergyCharacteristic::Write) || !m_controller ||
        m_controller->state() == QLowEnergyController::UnconnectedState || !m_controller->peripheral())
        return;
    m_controller->peripheral()->deliverWrite(characteristic, value);
}

void ZvBleSimService::writeDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor,
                                      const QByteArray &value)
{
    if (!hasDescriptor(characteristic, descriptor) || !m_controller || !m_controller->peripheral() ||
        m_controller->state() == QLowEnergyController::UnconnectedState)
        return;
    // Descriptor writes have a record of their own and do not show in writes() or written().
    m_controller->peripheral()->setNotifying(characteristic, value);
}

// --- peripheral ---

ZvBleSimPeripheral::ZvBleSimPeripheral(const QString &name, const QBluetoothAddress &address, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_address(address)
    , m_born(QDateTime::currentMSecsSinceEpoch())
{
}

ZvBleSimPeripheral::ZvBleSimPeripheral(const QString &name, const QBluetoothUuid &deviceUuid, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_deviceUuid(deviceUuid)
    , m_born(QDateTime::currentMSecsSinceEpoch())
{
}

// Built anew on each call, so services added later are listed from then on. The device UUID
// decides the form: it is null just when the peripheral was made with an address, or with a null
// UUID.
QBluetoothDeviceInfo ZvBleSimPeripheral::info() const
{
    QBluetoothDeviceInfo info = m_deviceUuid.isNull() ? QBluetoothDeviceInfo(m_address, m_name, 0)
                                                      : QBluetoothDeviceInfo(m_deviceUuid, m_name, 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    QList<QBluetoothUuid> uuids;
    for (const Service &service : m_services)
        uuids << service.uuid;
    info.setServiceUuids(uuids);
    return info;
}

void ZvBleSimPeripheral::addService(const Service &service) { m_services << service; }

void ZvBleSimPeripheral::addUartService(const QBluetoothUuid &service, const QBluetoothUuid &write,
                                        const QBluetoothUuid &notify)
{
    addService({ service,
                 QStringLiteral("Serial"),
                 { { write, QStringLiteral("Write"), QLowEnergyCharacteristic::Write },
                   { notify, QStringLiteral("Notify"), QLowEnergyCharacteristic::Notify } } });
}

// Each service has its own state, so a client must discover the details of both before it can
// write and listen.
void ZvBleSimPeripheral::addSplitServices(const QBluetoothUuid &writeService, const QBluetoothUuid &write,
                                          const QBluetoothUuid &notifyService, const QBluetoothUuid &notify)
{
    addService({ writeService,
                 QStringLiteral("Commands"),
                 { { write, QStringLiteral("Write"), QLowEnergyCharacteristic::Write } } });
    addService({ notifyService,
                 QStringLiteral("Replies"),
                 { { notify, QStringLiteral("Notify"), QLowEnergyCharacteristic::Notify } } });
}

qint64 ZvBleSimPeripheral::now() const { return QDateTime::currentMSecsSinceEpoch() - m_born; }

void ZvBleSimPeripheral::notify(const QBluetoothUuid &characteristic, const QByteArray &value)
{
    // Counted once for each value, however many centrals are attached.
    if (!m_notifying.contains(characteristic)) {
        ++m_dropped;
        return;
    }
    for (const QPointer<ZvBleSimController> &central : qAsConst(m_centrals)) {
        if (!central)
            continue;
        // The raw pointer is also the timer's context object, so the call is dropped if the
        // controller is deleted first.
        ZvBleSimController *controller = central;
        QTimer::singleShot(0, controller,
                           [controller, characteristic, value] { controller->deliver(characteristic, value); });
    }
}

// Without any notifying characteristic the value vanishes and is not counted as dropped.
void ZvBleSimPeripheral::notify(const QByteArray &value)
{
    for (const Service &service : qAsConst(m_services)) {
        for (const Characteristic &c : service.characteristics) {
            if (notifies(c)) {
                notify(c.uuid, value);
                return;
            }
        }
    }
}

// Each hang-up is queued, so detach() cannot alter the list while this loop walks it. It also
// means that isConnected() still holds when this returns.
void ZvBleSimPeripheral::disconnectNow()
{
    for (const QPointer<ZvBleSimController> &central : qAsConst(m_centrals)) {
        if (central)
            central->disconnectFromDevice();
    }
}

// Values are joined in order of arrival across all characteristics, without separators: writes of
// 2 and 3 bytes give 5 bytes.
QByteArray ZvBleSimPeripheral::written() const
{
    QByteArray all;
    for (const Write &write : m_writes)
        all += write.value;
    return all;
}

// An override replaces the echo unless it calls this one. With two notifying characteristics a
// written value comes back twice, once on each, as far as notifications are on.
void ZvBleSimPeripheral::received(const QBluetoothUuid &, const QByteArray &value)
{
    if (!echo)
        return;
    for (const Service &service : qAsConst(m_services)) {
        for (const Characteristic &c : service.characteristics) {
            if (notifies(c))
                notify(c.uuid, value);
        }
    }
}

void ZvBleSimPeripheral::attach(ZvBleSimController *central)
{
    // Counts connections over the peripheral's whole life; detach() does not lower it.
    ++m_connections;
    m_centrals << central;
}

void ZvBleSimPeripheral::detach(ZvBleSimController *central)
{
    m_centrals.removeAll(QPointer<ZvBleSimController>(central));
    // Pointers to deleted centrals must go too, or the list would never count as empty and
    // isConnected() would stay true.
    m_centrals.removeAll(QPointer<ZvBleSimController>());
    // A central that comes back switches its notifications on again.
    if (m_centrals.isEmpty())
        m_notifying.clear();
}

void ZvBleSimPeripheral::deliverWrite(const QBluetoothUuid &characteristic, const QByteArray &value)
{
    // Recorded first, so that a handler of valueWritten() already finds the value in writes(); the
    // device's answer comes last.
    m_writes.append({ now(), characteristic, value });
    emit valueWritten(characteristic, value);
    received(characteristic, value);
}

void ZvBleSimPeripheral::setNotifying(const QBluetoothUuid &characteristic, const QByteArray &value)
{
    m_descriptorWrites.append({ now(), characteristic, value });
    // The length is needed because the value ends in a zero byte: without it the array would stop
    // after 0x01 and never match. Any other value switches notifications off.
    if (value == QByteArray("\x01\x00", 2))
        m_notifying.insert(characteristic);
    else
        m_notifying.remove(characteristic);
}

// --- discovery ---

class ZvBleSimDiscovery : public ZvBleDiscovery
{
public:
    ZvBleSimDiscovery(ZvBleSimulator *simulator, QObject *parent)
        : ZvBleDiscovery(parent)
        , m_simulator(simulator)
    {
    }

    void setLowEnergyDiscoveryTimeout(int ms) override { m_timeout = ms; }
    void start() override
    {
        if (!m_simulator)
            return;
        // Tells the timers of this run from those of earlier ones. After start, stop and start,
        // m_active is true again, but timers of run 1 find m_run at 2 and stay silent.
        const int run = ++m_run;
        m_active = true;
        ++m_simulator->m_discoveries;
        // Emitted before the peripherals are read, so a handler can still add one that this run
        // reports.
        emit m_simulator->discoveryStarted();
        int last = 0;
        for (ZvBleSimPeripheral *peripheral : m_simulator->peripherals()) {
            if (!peripheral->advertised)
                continue;
            // Taken at the start: what changes on the peripheral during the run is not reported.
            const QBluetoothDeviceInfo info = peripheral->info();
            // The run ends one millisecond after the longest delay. Delays of 50 and 300 end it at
            // 301; with a time-out of 200 it ends at 200 and the second device is not reported.
            // With no devices it ends after 1.
            last = qMax(last, peripheral->advertiseDelay);
            QTimer::singleShot(peripheral->advertiseDelay, this, [this, run, info] {
                if (m_active && run == m_run)
                    emit deviceDiscovered(info);
            });
        }
        // Every device in range has been heard: the discovery ends early rather than at its time-out.
        QTimer::singleShot(qMin(last + 1, qMax(m_timeout, 1)), this, [this, run] {
            if (m_active && run == m_run) {
                // Cleared before the signal, so a handler may start the next run, and a stop()
                // from it emits nothing.
                m_active = false;
                emit finished();
            }
        });
    }
    void stop() override
    {
        if (!m_active)
            return;
        // The timers are left to run out; they find this flag false. Unlike finished(), canceled()
        // is emitted inside the call.
        m_active = false;
        emit canceled();
    }

private:
    QPointer<ZvBleSimulator> m_simulator;
    int m_timeout = 40000;
    int m_run = 0;
    bool m_active = false;
};

// --- simulator ---

ZvBleSimulator::ZvBleSimulator(QObject *parent)
    : QObject(parent)
{
}

ZvBleSimulator::~ZvBleSimulator()
{
    // A transport installed after this one stays in place.
    if (ZvBleTransport::current() == this)
        ZvBleTransport::setCurrent(nullptr);
}

ZvBleSimPeripheral *ZvBleSimulator::addPeripheral(ZvBleSimPeripheral *peripheral)
{
    peripheral->setParent(this);
    // Held weakly: a peripheral may be deleted before the simulator, and peripherals() then leaves
    // it out.
    m_peripherals << peripheral;
    return peripheral;
}

QList<ZvBleSimPeripheral *> ZvBleSimulator::peripherals() const
{
    QList<ZvBleSimPeripheral *> list;
    for (const QPointer<ZvBleSimPeripheral> &peripheral : m_peripherals) {
        if (peripheral)
            list << peripheral;
    }
    return list;
}

// Compares identifiers, so the entry need not be the very one a discovery reported. The first
// match wins.
ZvBleSimPeripheral *ZvBleSimulator::find(const QBluetoothDeviceInfo &device) const
{
    for (ZvBleSimPeripheral *peripheral : peripherals()) {
        if (zvBluetoothIdentifier(peripheral->info()) == zvBluetoothIdentifier(device))
            return peripheral;
    }
    return nullptr;
}

// An unknown device still gets a controller, one without a peripheral whose connection attempt
// fails. The request is recorded either way.
ZvBleController *ZvBleSimulator::createCentral(const QBluetoothDeviceInfo &device, QObject *parent)
{
    m_centrals << device;
    return new ZvBleSimController(find(device), parent);
}

ZvBleDiscovery *ZvBleSimulator::createDiscovery(QObject *parent) { return new ZvBleSimDiscovery(this, parent); }

ZvBleSimulator *ZvBleSimulator::demo()
{
    // Built on the first call and shared by later ones; it has no parent and is not deleted here.
    static ZvBleSimulator *simulator = [] {
        auto *created = new ZvBleSimulator;
        auto *echo = new ZvBleSimPeripheral(QStringLiteral("Rundivo Echo"),
                                            QBluetoothAddress(QStringLiteral("02:00:00:00:EC:01")));
        echo->addUartService();
        echo->echo = true;
        // The delays add up: a client that asks for services as soon as it is connected has them
        // about 200 + 100 = 300 ms after connectToDevice().
        echo->connectDelay = 200;
        echo->serviceDiscoveryDelay = 100;
        echo->advertiseDelay = 300;
        created->addPeripheral(echo);
        return created;
    }();
    return simulator;
}

/*
 * Gives device scripts a byte port over Bluetooth LE. open() only starts a connection; the
 * controller's signals then lead through service discovery to the transmit and receive services,
 * and notifications are switched on when the receive service's descriptor is known. Incoming
 * values are queued in messages, one element per notification, and all read methods consume that
 * one queue, whether by byte, line or message. Sends made before the transmit service is
 * discovered are held and written later in order. Waiting reads process events, because the data
 * arrives through slots on the same thread.
 */
#include "capture/zvbluetoothscriptport.h"

#include "capture/zvscriptlog.h"
#include "capture/zvscriptwatchdog.h"
#include "capture/zvturntablecontrol.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>

#include <utility>

namespace {

const QBluetoothUuid configurationDescriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);

} // namespace

// Both directions start out with the same service UUID, in which case createUartService() uses one
// object for the two.
ZvBluetoothScriptPort::ZvBluetoothScriptPort(QObject *parent)
    : ZvScriptPort(parent)
    , m_txServiceUuid(ZvBleUart::service())
    , m_rxServiceUuid(ZvBleUart::service())
    , m_txCharacteristicUuid(ZvBleUart::writeCharacteristic())
    , m_rxCharacteristicUuid(ZvBleUart::notifyCharacteristic())
{
}

ZvBluetoothScriptPort::~ZvBluetoothScriptPort()
{
    // The service objects and the controller are children; they go with the port, services first.
    dropConnection();
}

// False from the return of open() until the services have been discovered, so a script has to wait
// for it.
bool ZvBluetoothScriptPort::isOpen() const
{
    return controller && controller->state() == QLowEnergyController::DiscoveredState;
}

void ZvBluetoothScriptPort::dropConnection()
{
    // The lists are copied and the members reset before any object is touched. txService and
    // rxService may be the same object, which then goes through the loop twice; disconnecting and
    // deleteLater() both allow that.
    QList<QPointer<ZvBleService>> old = services;
    old << txService << rxService;
    services.clear();
    txService = nullptr;
    rxService = nullptr;
    m_heldWrites.clear();
    // Reset so that the next connection writes the notification descriptor again.
    m_notifying = false;
    for (const QPointer<ZvBleService> &service : old) {
        if (service) {
            // Disconnecting first keeps late signals of the old connection from reaching the new
            // one, and deleteLater() lets an object finish a signal it may be emitting.
            disconnect(service, nullptr, this, nullptr);
            service->deleteLater();
        }
    }
    if (controller) {
        disconnect(controller, nullptr, this, nullptr);
        controller->disconnectFromDevice();
        controller->deleteLater();
    }
    controller = nullptr;
}

// True means that the device is known and connecting has begun, not that the port is open.
bool ZvBluetoothScriptPort::open()
{
    const QBluetoothDeviceInfo *device = nullptr;
    // The loop runs on after a match, so the latest report of a device wins. The pointer refers
    // into the list, so nothing may be added to the list before createCentral() has read the
    // device.
    for (const QBluetoothDeviceInfo &info : qAsConst(zvBluetoothDevices)) {
        if (zvBluetoothIdentifier(info) == m_portName)
            device = &info;
    }
    if (!device)
        return false;
    qCDebug(zvScriptLog) << "Bluetooth device" << device->name();
    // A new connection looks its services up again: objects of the former one would take the sends.
    dropConnection();
    controller = ZvBleTransport::current()->createCentral(*device, this);
    // Connected before connectToDevice() so that no signal of the new controller is missed.
    connect(controller, &ZvBleController::connected, this, &ZvBluetoothScriptPort::deviceConnected);
    connect(controller, &ZvBleController::disconnected, this, &ZvBluetoothScriptPort::deviceDisconnected);
    connect(controller, &ZvBleController::serviceDiscovered, this, &ZvBluetoothScriptPort::addLowEnergyService);
    connect(controller, &ZvBleController::discoveryFinished, this, &ZvBluetoothScriptPort::serviceScanDone);
    controller->connectToDevice();
    return true;
}

// Only asks for the disconnection: the controller, the services and the unread messages stay, and
// the next open() replaces the first two.
void ZvBluetoothScriptPort::close()
{
    if (controller)
        controller->disconnectFromDevice();
}

void ZvBluetoothScriptPort::deviceConnected()
{
    qCDebug(zvScriptLog).noquote() << "Connected " + controller->localAddress() + QLatin1Char(' ') +
                                          controller->remoteAddress();
    const QList<QBluetoothUuid> known = controller->services();
    for (const QBluetoothUuid &uuid : known)
        qCDebug(zvScriptLog) << uuid.toString();
    // Continues the chain: the services found arrive one by one in addLowEnergyService().
    controller->discoverServices();
}

void ZvBluetoothScriptPort::deviceDisconnected() { qCDebug(zvScriptLog) << "Disconnected"; }

void ZvBluetoothScriptPort::addLowEnergyService(const QBluetoothUuid &newService)
{
    qCDebug(zvScriptLog) << "newService" << newService.toString();
    // A service reported again already has its object here, so no second one is made.
    for (const QPointer<ZvBleService> &service : qAsConst(services)) {
        if (service && service->serviceUuid() == newService) {
            qCDebug(zvScriptLog) << "New State " << service->state();
            return;
        }
    }
    ZvBleService *service = controller->createServiceObject(newService, this);
    if (!service)
        return;
    services << service;
    // Characteristics and descriptors are unknown until this has completed. makeService() does not
    // start it itself.
    service->discoverDetails();
    qCDebug(zvScriptLog) << "State " << service->state() << service->serviceName();
    // The receive side is made as soon as its service is known, so that notifications are switched
    // on once it is discovered: a device that speaks first is heard.
    if (newService == m_rxServiceUuid || newService == m_txServiceUuid)
        createUartService();
}

void ZvBluetoothScriptPort::serviceScanDone() { qCDebug(zvScriptLog) << "Done"; }

// Needs a controller and may return null. The connection made here lets serviceDetailsDiscovered()
// learn when the service can be used.
ZvBleService *ZvBluetoothScriptPort::makeService(const QBluetoothUuid &uuid)
{
    ZvBleService *service = controller->createServiceObject(uuid, this);
    if (service)
        connect(service, &ZvBleService::stateChanged, this, &ZvBluetoothScriptPort::serviceDetailsDiscovered);
    return service;
}

// May be called repeatedly, as sendData() does for each send: it makes only what is missing, so
// the receive signals are not connected twice.
void ZvBluetoothScriptPort::createUartService()
{
    if (!controller)
        return;
    if (!txService)
        txService = makeService(m_txServiceUuid);
    if (!rxService) {
        if (m_rxServiceUuid == m_txServiceUuid)
            rxService = txService;
        else
            rxService = makeService(m_rxServiceUuid);
        if (rxService) {
            connect(rxService, &ZvBleService::characteristicRead, this, &ZvBluetoothScriptPort::characteristicRead);
            connect(rxService, &ZvBleService::characteristicChanged, this,
                    &ZvBluetoothScriptPort::characteristicChanged);
            connect(rxService, &ZvBleService::descriptorRead, this, &ZvBluetoothScriptPort::descriptorRead);
        }
    }
    switchNotificationsOn();
}

void ZvBluetoothScriptPort::switchNotificationsOn()
{
    // Before the details are discovered the descriptor is absent and nothing is written;
    // serviceDetailsDiscovered() tries again. m_notifying limits this to one write per connection.
    if (m_notifying || !rxService || !rxService->hasDescriptor(m_rxCharacteristicUuid, configurationDescriptor))
        return;
    // The descriptor holds a little-endian 16-bit value, so the bytes 01 00 set its lowest bit,
    // which enables notifications.
    rxService->writeDescriptor(m_rxCharacteristicUuid, configurationDescriptor, QByteArray::fromHex("0100"));
    m_notifying = true;
}

void ZvBluetoothScriptPort::serviceDetailsDiscovered(QLowEnergyService::ServiceState newState)
{
    qCDebug(zvScriptLog) << "New State" << newState;
    // One slot serves both services, so the sender tells which of them changed.
    auto *service = qobject_cast<ZvBleService *>(sender());
    if (newState != QLowEnergyService::RemoteServiceDiscovered || !service)
        return;
    const QList<ZvBleCharacteristic> characteristics = service->characteristics();
    for (const ZvBleCharacteristic &c : characteristics)
        qCDebug(zvScriptLog) << c.name << c.uuid.toString() << c.descriptorCount << c.properties;
    // When one object serves both directions, both branches run. Notifications come first so that
    // the answer to a held command is not missed.
    if (service == rxService)
        switchNotificationsOn();
    if (service == txService)
        writeHeld();
}

void ZvBluetoothScriptPort::characteristicChanged(const QBluetoothUuid &characteristic, const QByteArray &newValue)
{
    qCDebug(zvScriptLog) << "New V" << characteristic.toString() << newValue;
    // Queued before the signal is emitted, so a handler of newMessage already finds the value in
    // the queue.
    messages << newValue;
    emit newMessage(scriptBytes(newValue));
}

void ZvBluetoothScriptPort::characteristicRead(const QBluetoothUuid &, const QByteArray &value)
{
    qCDebug(zvScriptLog) << "V " << value;
}

void ZvBluetoothScriptPort::descriptorRead(const QBluetoothUuid &, const QByteArray &value)
{
    qCDebug(zvScriptLog) << "D " << value;
}

// Returns 1 when the data was written or held and 0 when there is no controller or transmit
// service; 1 does not confirm delivery.
int ZvBluetoothScriptPort::sendData(const QByteArray &data)
{
    if (!controller)
        return 0;
    createUartService();
    if (!txService)
        return 0;
    // The port is open once the services are listed, but a write reaches the device only once the
    // service's characteristics are known: earlier sends wait for that, in order, rather than vanish.
    if (txService->state() != QLowEnergyService::RemoteServiceDiscovered) {
        m_heldWrites << data;
        return 1;
    }
    // Anything still held goes out ahead of the new data, which keeps the order of the sends.
    writeHeld();
    txService->writeCharacteristic(m_txCharacteristicUuid, data);
    return 1;
}

void ZvBluetoothScriptPort::writeHeld()
{
    // Emptying the list before writing means that a nested call finds nothing left to send twice.
    // Callers make sure that txService is set.
    const QList<QByteArray> held = std::exchange(m_heldWrites, {});
    for (const QByteArray &data : held)
        txService->writeCharacteristic(m_txCharacteristicUuid, data);
}

// --- the receive queue ---

QByteArray ZvBluetoothScriptPort::pInBuffer() const
{
    // Joins a copy and leaves the queue as it is: "AB" and "C" give "ABC", yet they remain two
    // messages.
    QByteArray all;
    for (const QByteArray &message : messages)
        all += message;
    return all;
}

bool ZvBluetoothScriptPort::hasMsgChar() const { return !messages.isEmpty() && !messages.first().isEmpty(); }

// Call only after hasMsgChar(), since an empty queue or message has no first byte. Reading one
// byte of "OK1" leaves the message "K1", and a message that is used up is removed.
char ZvBluetoothScriptPort::getFirstMsgChar()
{
    QByteArray &first = messages.first();
    const char byte = first.at(0);
    first.remove(0, 1);
    if (first.isEmpty())
        messages.removeFirst();
    return byte;
}

// Slots run in here, so the queue, the services and the controller may have changed by the time it
// returns.
void ZvBluetoothScriptPort::waitStep()
{
    sleep(1);
    // zv-wait: A device script's port wait runs on the GUI thread, whose events bring the port's bytes.
    QCoreApplication::processEvents();
    ZvScriptWatchdog::instance()->beat();
}

int ZvBluetoothScriptPort::bytesAvailable() { return int(pInBuffer().size()); }

// Takes the whole queue at once; the borders between messages are lost.
QByteArray ZvBluetoothScriptPort::readAll()
{
    const QByteArray all = pInBuffer();
    messages.clear();
    return scriptBytes(all);
}

QByteArray ZvBluetoothScriptPort::readLine(int mstimeout, const QString &endSeq, bool keepEnd)
{
    // The first function hands over one byte or reports that none is there; the second waits for
    // more to arrive.
    return readLineFrom(
        mstimeout, endSeq, keepEnd,
        [this](char *byte) {
            if (!hasMsgChar())
                return false;
            *byte = getFirstMsgChar();
            return true;
        },
        [this] { waitStep(); });
}

// Collects bytes across message borders until len is reached, the time is up or the watchdog has
// nothing remaining. It may return fewer: with len 4 and only "AB" received, the result is "AB".
QByteArray ZvBluetoothScriptPort::readRawData(int mstimeout, int len)
{
    ZvScriptWatchdog *watchdog = ZvScriptWatchdog::instance();
    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray bytes;
    do {
        if (hasMsgChar())
            bytes += getFirstMsgChar();
        else
            waitStep();
    } while (bytes.size() < len && elapsed.elapsed() < mstimeout && watchdog->remaining() > 0);
    return scriptBytes(bytes);
}

bool ZvBluetoothScriptPort::hasLine(const QString &endSeq) { return lineLength(pInBuffer(), endSeq) >= 0; }

// Does not wait: without a complete line the result is empty and the queue stays untouched.
QByteArray ZvBluetoothScriptPort::getLine(const QString &endSeq, bool keepEnd)
{
    const QByteArray buffer = pInBuffer();
    const int length = lineLength(buffer, endSeq);
    if (length < 0)
        return scriptBytes({});
    QByteArray line = buffer.left(length);
    int remaining = length;
    // Removes the line from the queue, end sequence included. For the messages "AB" and "C;DE"
    // with the end ";" the length is 4: two bytes come from each message and "DE" stays queued.
    while (remaining > 0 && !messages.isEmpty()) {
        QByteArray &first = messages.first();
        const int taken = qMin(remaining, int(first.size()));
        first.remove(0, taken);
        remaining -= taken;
        if (first.isEmpty())
            messages.removeFirst();
    }
    if (!keepEnd)
        line.chop(endSeq.size());
    return scriptBytes(line);
}

bool ZvBluetoothScriptPort::hasData(int mstimeout)
{
    if (!messages.isEmpty())
        return true;
    ZvScriptWatchdog *watchdog = ZvScriptWatchdog::instance();
    QElapsedTimer elapsed;
    elapsed.start();
    // At least one step is taken even with a timeout of 0, so a notification already waiting in
    // the event queue can still count.
    do
        waitStep();
    while (messages.isEmpty() && elapsed.elapsed() < mstimeout && watchdog->remaining() > 0);
    return !messages.isEmpty();
}

// Takes one queue element whole. With a timeout of 0 it does not wait, and an empty result means
// that nothing came in time or that the message itself was empty.
QByteArray ZvBluetoothScriptPort::readMessage(int mstimeout)
{
    ZvScriptWatchdog *watchdog = ZvScriptWatchdog::instance();
    QElapsedTimer elapsed;
    elapsed.start();
    while (messages.isEmpty() && elapsed.elapsed() < mstimeout && watchdog->remaining() > 0)
        waitStep();
    if (messages.isEmpty())
        return scriptBytes({});
    return scriptBytes(messages.takeFirst());
}

bool ZvBluetoothScriptPort::hasMessage() { return !messages.isEmpty(); }

QByteArray ZvBluetoothScriptPort::getMessage()
{
    return scriptBytes(messages.isEmpty() ? QByteArray() : messages.takeFirst());
}

QVariantList ZvBluetoothScriptPort::readMessageArray(int mstimeout)
{
    QVariantList numbers;
    const QByteArray bytes = readMessage(mstimeout);
    // The cast to an unsigned byte gives 0 to 255: the byte FF becomes 255, not -1 where char is
    // signed. A timeout yields an empty list.
    for (char byte : bytes)
        numbers << int(quint8(byte));
    return numbers;
}

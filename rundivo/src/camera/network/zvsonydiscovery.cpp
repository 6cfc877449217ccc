/*
 * Finds network cameras by SSDP search and appends a ZvSonyCameraControl to cameraList for each
 * new one. updateSonyCameraList picks the target, creates the shared socket when there is none and
 * sends the request; answers come back later through readyRead into readAnswers. Simulated cameras
 * enter the same list of known USNs, so an answer that repeats one of those is dropped.
 */
#include "camera/network/zvsonydiscovery.h"
#include "camera/network/zvsonylog.h"

#include "camera/network/zvsonycameracontrol.h"
#include "camera/network/zvsonyprotocol.h"
#include "camera/zvcameraenvironment.h"
#include "camera/zvcameralist.h"
#include "camera/zvcameralistupdates.h"
#include "camera/zvcamerasimulators.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QUdpSocket>

namespace {

ZvSonyDiscoverySettings &settings()
{
    // Built on first use, so the defaults are ready whichever caller comes first.
    static ZvSonyDiscoverySettings current;
    return current;
}

// The application object owns the socket; the guarded pointer turns null when it is destroyed, and
// the next search then creates another.
QPointer<QUdpSocket> udpSocket4;
QList<QByteArray> oldSonyCameras;
std::function<void(const QHostAddress &, quint16, const QByteArray &)> sendHook;
QPointer<QObject> simulator;

// Datagrams larger than this are no discovery answers.
constexpr qint64 maxDatagramBytes = 8192;

void readAnswers()
{
    QUdpSocket *socket = udpSocket4;
    // Drains the queue: readyRead does not come again for datagrams left unread.
    while (socket && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram(maxDatagramBytes);
        const ZvSonyDiscoveryAnswer answer =
            zvSonyParseDiscoveryAnswer(datagram.data(), datagram.senderAddress(), settings().searchTarget);
        if (!answer.accepted || oldSonyCameras.contains(answer.usn))
            continue;
        // A camera answers each search, so its USN is remembered and later answers are skipped.
        // Nothing here takes a USN out again.
        oldSonyCameras << answer.usn;
        cameraList.append(new ZvSonyCameraControl(answer.location));
        qCDebug(zvSonyCameraLog) << "Sony found: " << answer.location;
    }
}

void send(const QByteArray &datagram, const QHostAddress &host, quint16 port)
{
    if (sendHook)
        sendHook(host, port, datagram);
    udpSocket4->writeDatagram(datagram, host, port);
}

// A "host:port" on loopback, or nothing.
bool loopbackTarget(const QString &text, QHostAddress &host, quint16 &port)
{
    const int colon = int(text.lastIndexOf(QLatin1Char(':')));
    if (colon <= 0)
        return false;
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    host = QHostAddress(text.left(colon));
    // The cast may wrap, 65537 becoming 1, but the range test below uses the full number. Both
    // outputs are written even when the result is false.
    port = quint16(number);
    return ok && number > 0 && number < 65536 && host.isLoopback();
}

void createSocket(bool multicast)
{
    udpSocket4 = new QUdpSocket(QCoreApplication::instance());
    QObject::connect(udpSocket4, &QUdpSocket::readyRead, udpSocket4, &readAnswers);
    if (!multicast) {
        // Port 0 lets the system choose a free port; a loopback search needs no group membership.
        udpSocket4->bind(QHostAddress(QHostAddress::LocalHost), 0);
        return;
    }
    const ZvSonyDiscoverySettings &s = settings();
    if (!udpSocket4->bind(s.bindAddress, s.bindPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        udpSocket4->bind(s.bindAddress, 0, QUdpSocket::ShareAddress);
    udpSocket4->joinMulticastGroup(s.groupAddress);
    bool interfaceChosen = false;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        qCDebug(zvSonyCameraLog) << "IF " << iface.name() << iface.isValid() << iface.type() << iface.flags();
        const auto needed = QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanMulticast;
        if (!iface.isValid() || (iface.flags() & needed) != needed || iface.type() != QNetworkInterface::Wifi)
            continue;
        qCDebug(zvSonyCameraLog) << "Added Multicast Interface: " << iface.name();
        udpSocket4->joinMulticastGroup(s.groupAddress, iface);
        // The group is joined on each running Wi-Fi interface, but a socket sends multicast
        // through one interface, so the first match is taken for the searches.
        if (!interfaceChosen) {
            udpSocket4->setMulticastInterface(iface);
            interfaceChosen = true;
        }
    }
}

void addSimulatedCamera()
{
    const ZvCameraSimulators &simulators = zvCameraSimulators();
    if (simulator || !simulators.networkCamera)
        return;
    QByteArray usn;
    QUrl description;
    simulator = simulators.networkCamera(QCoreApplication::instance(), &usn, &description);
    if (!simulator) {
        qCDebug(zvSonyCameraLog) << "The network camera simulator could not listen";
        return;
    }
    // Listed by hand because this camera does not come through readAnswers, which does it for the
    // discovered ones.
    oldSonyCameras << usn;
    cameraList.append(new ZvSonyCameraControl(description));
}

} // namespace

ZvSonyDiscoverySettings zvSonyDiscoverySettings() { return settings(); }

void zvSetSonyDiscoverySettings(const ZvSonyDiscoverySettings &s) { settings() = s; }

QUdpSocket *zvSonyDiscoverySocket() { return udpSocket4; }

void zvSetSonyDiscoverySendHook(std::function<void(const QHostAddress &, quint16, const QByteArray &)> hook)
{
    sendHook = std::move(hook);
}

QList<QByteArray> zvSonyKnownCameras() { return oldSonyCameras; }

void updateSonyCameraList()
{
    const ZvCameraEnvironment env = zvCameraEnvironment();
    // Comes before the checks below, so a simulated camera appears even with discovery turned off.
    if (env.simulatedCount(QStringLiteral("network")) > 0)
        addSimulatedCamera();
    if (!env.usesDevice(QStringLiteral("network")) || env.discoveryOff())
        return;

    QHostAddress target = settings().groupAddress;
    quint16 targetPort = 1900;
    const bool unicast = !env.discovery.isEmpty();
    if (unicast && !loopbackTarget(env.discovery, target, targetPort)) {
        qCDebug(zvSonyCameraLog) << "Camera discovery target is no loopback host:port:" << env.discovery;
        return;
    }
    // The search that creates the socket decides whether it is a multicast or a loopback one;
    // later searches reuse it as it is.
    if (!udpSocket4)
        createSocket(!unicast);
    // The HOST line names the multicast group even when the datagram goes to a loopback target.
    send(zvSonySearchRequest(settings().groupAddress.toString(), settings().searchTarget), target, targetPort);
}

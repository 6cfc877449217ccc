/*
 * Plays a network camera on loopback. A TCP connection carries one request: onReadyRead gathers
 * it, handle records it and applies the switches, and respond writes the answer and closes, unless
 * the request is silenced, held or turned into a live-view stream. RPC calls change the settings
 * in m_entries, and changeState then releases the getEvent requests that wait for news. Streams
 * are fed by a timer that startStream starts and streamTick stops. The addresses handed out
 * contain m_port, so they are of use only after start() has succeeded.
 */
#include "camera/simulators/zvsonycamerasimulator.h"

#include "camera/network/zvsonyprotocol.h"
#include "imagehelpers/zvimagehelpers.h"

#include <QFont>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace {

// A request larger than this is refused: the simulator reads only what the back-end sends.
constexpr qint64 maxRequestBytes = 1024 * 1024;

// The pairs go in after type, so a pair that is itself named "type" would replace it.
QJsonObject entryOf(const QString &type, std::initializer_list<QPair<QString, QJsonValue>> members)
{
    QJsonObject entry{ { QStringLiteral("type"), type } };
    for (const auto &member : members)
        entry.insert(member.first, member.second);
    return entry;
}

// setHttpError does not limit the number, so codes without a case still need a reason phrase: 418
// gives "Status".
QByteArray statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

ZvSonyCameraSimulator::ZvSonyCameraSimulator(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    // Stays idle until a stream opens. It must exist before stop() can run, which uses it without
    // a null check.
    m_streamTimer = new QTimer(this);
    m_streamTimer->setInterval(100);
    connect(m_streamTimer, &QTimer::timeout, this, &ZvSonyCameraSimulator::streamTick);
    // This list is only reported, through eventResult. rpcResult does not consult it, so a method
    // left out still works when called.
    m_apiList = { QStringLiteral("getApplicationInfo"),   QStringLiteral("getEvent"),
                  QStringLiteral("startRecMode"),         QStringLiteral("getAvailableShutterSpeed"),
                  QStringLiteral("setPostviewImageSize"), QStringLiteral("actTakePicture"),
                  QStringLiteral("startLiveview"),        QStringLiteral("stopLiveview"),
                  QStringLiteral("setShutterSpeed"),      QStringLiteral("setFNumber"),
                  QStringLiteral("setIsoSpeedRate"),      QStringLiteral("setExposureMode") };
    // The order here is the order in the event reply, after four fixed elements: cameraStatus
    // lands at index 4, storageInformation at index 11.
    setEventEntries({
        entryOf(QStringLiteral("cameraStatus"), { { QStringLiteral("cameraStatus"), QStringLiteral("IDLE") } }),
        entryOf(QStringLiteral("shutterSpeed"),
                { { QStringLiteral("currentShutterSpeed"), QStringLiteral("1/60") },
                  { QStringLiteral("shutterSpeedCandidates"),
                    QJsonArray{ QStringLiteral("1/30"), QStringLiteral("1/60"), QStringLiteral("1/125") } } }),
        entryOf(QStringLiteral("fNumber"),
                { { QStringLiteral("currentFNumber"), QStringLiteral("5.6") },
                  { QStringLiteral("fNumberCandidates"),
                    QJsonArray{ QStringLiteral("4.0"), QStringLiteral("5.6"), QStringLiteral("8.0") } } }),
        entryOf(QStringLiteral("isoSpeedRate"),
                { { QStringLiteral("currentIsoSpeedRate"), QStringLiteral("100") },
                  { QStringLiteral("isoSpeedRateCandidates"),
                    QJsonArray{ QStringLiteral("AUTO"), QStringLiteral("100"), QStringLiteral("200") } } }),
        entryOf(QStringLiteral("exposureMode"),
                { { QStringLiteral("currentExposureMode"), QStringLiteral("Program Auto") },
                  { QStringLiteral("exposureModeCandidates"),
                    QJsonArray{ QStringLiteral("Program Auto"), QStringLiteral("Aperture") } } }),
        entryOf(QStringLiteral("stillQuality"),
                { { QStringLiteral("stillQuality"), QStringLiteral("Fine") },
                  { QStringLiteral("candidate"), QJsonArray{ QStringLiteral("Fine"), QStringLiteral("Standard") } } }),
        entryOf(QStringLiteral("batteryInfo"),
                { { QStringLiteral("batteryInfo"),
                    QJsonArray{ QJsonObject{ { QStringLiteral("batteryID"), QStringLiteral("1") },
                                             { QStringLiteral("levelNumer"), 2 },
                                             { QStringLiteral("levelDenom"), 3 } } } } }),
        entryOf(QStringLiteral("storageInformation"), { { QStringLiteral("recordTarget"), true } }),
    });
}

// The sockets are child objects and would otherwise outlive the member tables, which are gone by
// the time QObject deletes its children.
ZvSonyCameraSimulator::~ZvSonyCameraSimulator() { stop(); }

bool ZvSonyCameraSimulator::start()
{
    if (isRunning())
        return true;
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &ZvSonyCameraSimulator::onNewConnection);
    }
    // m_port is 0 before the first start, which lets the system choose a free port. The choice is
    // stored below, so a later start asks for the same number and addresses given out earlier stay
    // valid. It fails if another program has taken the port meanwhile.
    if (!m_server->listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_server->serverPort();
    // Made once and left open by stop(), so discoveryPort() stays the same over a restart.
    if (!m_udp) {
        m_udp = new QUdpSocket(this);
        if (!m_udp->bind(QHostAddress::LocalHost, 0))
            return false;
        connect(m_udp, &QUdpSocket::readyRead, this, &ZvSonyCameraSimulator::readDiscovery);
    }
    return true;
}

// Recorded requests, switches, settings and the port survive, so they can still be read or used by
// the next start().
void ZvSonyCameraSimulator::stop()
{
    if (m_server)
        m_server->close();
    m_streamTimer->stop();
    const QList<QTcpSocket *> sockets = m_connections.keys();
    m_connections.clear();
    m_heldEvents.clear();
    m_streams.clear();
    m_streamSent.clear();
    m_pendingHalf.clear();
    for (QTcpSocket *socket : sockets) {
        // abort() emits disconnected at once. Cutting the link first keeps the handler set in
        // onNewConnection from running inside this loop. deleteLater allows stop() to be called
        // while a signal of the socket is still being delivered.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

bool ZvSonyCameraSimulator::isRunning() const { return m_server && m_server->isListening(); }

QUrl ZvSonyCameraSimulator::descriptionUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/dd.xml").arg(m_port));
}

QUrl ZvSonyCameraSimulator::serviceUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/sony").arg(m_port)); }

// The port in hex, padded to 12 digits, is the last group, so simulators on different ports
// differ: 8080 gives 000000001f90. defaultDescription cuts this name at "::", so the two parts
// must stay joined that way.
QByteArray ZvSonyCameraSimulator::usn() const
{
    return "uuid:00000000-0000-1010-8000-" + QByteArray::number(m_port, 16).rightJustified(12, '0') +
           "::" + zvSonyServiceType;
}

quint16 ZvSonyCameraSimulator::discoveryPort() const { return m_udp ? m_udp->localPort() : 0; }

// Does nothing until start() has made the UDP socket. HOST names the SSDP multicast address, but
// the datagram itself goes only to the given port.
void ZvSonyCameraSimulator::sendNotify(quint16 port)
{
    if (!m_udp)
        return;
    QByteArray notify = "NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nCACHE-CONTROL: max-age=1800\r\n";
    notify += "LOCATION: " + descriptionUrl().toEncoded() + "\r\n";
    notify += "NT: " + QByteArray(zvSonyServiceType) + "\r\nNTS: ssdp:alive\r\n";
    notify += "USN: " + usn() + "\r\n\r\n";
    m_udp->writeDatagram(notify, QHostAddress::LocalHost, port);
}

void ZvSonyCameraSimulator::readDiscovery()
{
    // readyRead is not emitted again while a datagram stays unread, so the queue is emptied each
    // time.
    while (m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_udp->receiveDatagram(8192);
        const QByteArray data = datagram.data();
        // Only searches that name this service type are answered; one for ssdp:all is ignored.
        if (!data.startsWith("M-SEARCH") || !data.contains(zvSonyServiceType))
            continue;
        QByteArray answer = "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\n";
        answer += "LOCATION: " + descriptionUrl().toEncoded() + "\r\n";
        answer += "ST: " + QByteArray(zvSonyServiceType) + "\r\n";
        answer += "USN: " + usn() + "\r\n\r\n";
        m_udp->writeDatagram(answer, datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

// Holds for every call of the method until clearSwitches. setSilent and setHttpError take
// precedence over it, as handle checks them first.
void ZvSonyCameraSimulator::setRpcError(const QString &method, int code, const QString &message)
{
    m_rpcErrors.insert(method, { code, message });
}

void ZvSonyCameraSimulator::setHttpError(const QString &method, int status) { m_httpErrors.insert(method, status); }

void ZvSonyCameraSimulator::setSilent(const QString &method, bool silent)
{
    // Removing first keeps the name in the list at most once, so a single call with false ends the
    // silence.
    m_silent.removeAll(method);
    if (silent)
        m_silent << method;
}

void ZvSonyCameraSimulator::setDelay(const QString &method, int ms) { m_delays.insert(method, ms); }

// Empties the tables keyed by name. Values from the other setters, such as the postview sizes, the
// packet mode and the API list, stay as they are.
void ZvSonyCameraSimulator::clearSwitches()
{
    m_rpcErrors.clear();
    m_httpErrors.clear();
    m_silent.clear();
    m_delays.clear();
    m_cutAfter.clear();
}

// handle looks up "postview" and streamTick "liveview"; other names have no effect. 0 closes
// without any body bytes, and a negative number means no cut.
void ZvSonyCameraSimulator::setCutAfter(const QString &what, qint64 bytes) { m_cutAfter.insert(what, bytes); }

void ZvSonyCameraSimulator::setLiveViewIntervalMs(int ms) { m_streamTimer->setInterval(ms); }

void ZvSonyCameraSimulator::setApiList(const QStringList &names)
{
    m_apiList = names;
    changeState();
}

void ZvSonyCameraSimulator::setBatteryEntry(const QJsonObject &entry)
{
    if (entry.isEmpty()) {
        m_entries.remove(QStringLiteral("batteryInfo"));
        m_entryOrder.removeAll(QStringLiteral("batteryInfo"));
    } else {
        QJsonObject full = entry;
        // Set after the copy, so the type is right even if the caller left it out or gave another.
        full.insert(QStringLiteral("type"), QStringLiteral("batteryInfo"));
        // A replaced entry keeps its place in the event reply; one that was removed before comes
        // back at the end.
        if (!m_entries.contains(QStringLiteral("batteryInfo")))
            m_entryOrder << QStringLiteral("batteryInfo");
        m_entries.insert(QStringLiteral("batteryInfo"), full);
    }
    changeState();
}

// Each entry needs its own type: a repeated one would be listed twice, both times with the members
// of the last.
void ZvSonyCameraSimulator::setEventEntries(const QList<QJsonObject> &entries)
{
    m_entries.clear();
    m_entryOrder.clear();
    for (const QJsonObject &entry : entries) {
        const QString type = entry.value(QStringLiteral("type")).toString();
        m_entries.insert(type, entry);
        m_entryOrder << type;
    }
    changeState();
}

int ZvSonyCameraSimulator::openStreams() const
{
    int open = 0;
    // A QPointer turns null once its socket is deleted, so ended streams may stay in the list
    // without being counted.
    for (const QPointer<QTcpSocket> &socket : m_streams)
        open += socket && socket->state() == QAbstractSocket::ConnectedState;
    return open;
}

QJsonObject ZvSonyCameraSimulator::entry(const QString &type) const { return m_entries.value(type); }

QStringList ZvSonyCameraSimulator::methods() const
{
    QStringList names;
    // A POST whose body holds no readable method is listed by its path too.
    for (const Request &request : m_requests)
        names << (request.method.isEmpty() ? QString::fromLatin1(request.path) : request.method);
    return names;
}

// Built anew for each reply, so a held request gets the state at its release, not the state when
// it was asked.
QJsonArray ZvSonyCameraSimulator::eventResult() const
{
    QJsonArray result;
    QJsonArray names;
    for (const QString &name : m_apiList)
        names << name;
    result << entryOf(QStringLiteral("availableApiList"), { { QStringLiteral("names"), names } });
    result << entryOf(QStringLiteral("liveviewStatus"), { { QStringLiteral("liveviewStatus"), m_liveView } });
    result << entryOf(QStringLiteral("postviewImageSize"),
                      { { QStringLiteral("currentPostviewImageSize"), m_postviewSize },
                        { QStringLiteral("postviewImageSizeCandidates"),
                          QJsonArray{ QStringLiteral("2M"), QStringLiteral("Original") } } });
    // Positions without news are null, as the cameras send them.
    result << QJsonValue::Null;
    for (const QString &type : m_entryOrder)
        result << m_entries.value(type);
    return result;
}

void ZvSonyCameraSimulator::changeState()
{
    // Copied and emptied before answering, so each waiting request gets one reply. Clients that
    // gave up have left a null pointer or a socket that respond finds closed.
    const QList<QPointer<QTcpSocket>> held = m_heldEvents;
    m_heldEvents.clear();
    for (const QPointer<QTcpSocket> &socket : held) {
        if (!socket)
            continue;
        const QJsonObject reply{ { QStringLiteral("result"), eventResult() }, { QStringLiteral("id"), 1 } };
        respond(socket, 200, "application/json", QJsonDocument(reply).toJson(QJsonDocument::Compact));
    }
}

void ZvSonyCameraSimulator::onNewConnection()
{
    // One signal can stand for several waiting connections.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Turns off Nagle's algorithm, which may hold back small writes and so blur the patterns
        // that PacketWrites sets up.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_connections.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // These tables are keyed by raw pointer, so the entries must go before the socket does, or
        // a new socket at the same address could inherit them. m_heldEvents and m_streams hold
        // QPointers and need no such step.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            m_streamSent.remove(socket);
            m_pendingHalf.remove(socket);
            socket->deleteLater();
        });
    }
}

void ZvSonyCameraSimulator::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    // One request per connection: whatever follows an accepted one is read and dropped.
    if (it == m_connections.end() || it->answered) {
        socket->readAll();
        return;
    }
    it->buffer += socket->readAll();
    // The limit counts headers and body together. answered is set before the reply, so the rest of
    // the upload is dropped instead of buffered.
    if (it->buffer.size() > maxRequestBytes) {
        it->answered = true;
        respond(socket, 413, "text/plain", "too large");
        return;
    }
    // Until the blank line has arrived the buffer is kept, and the next readyRead searches it
    // again from the start.
    const int headerEnd = int(it->buffer.indexOf("\r\n\r\n"));
    if (headerEnd < 0)
        return;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    // Header names are stored in lower case because HTTP ignores their case, so lookups must use
    // lower case.
    const QList<QByteArray> lines = it->buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    QHash<QByteArray, QByteArray> headers;
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = int(lines.at(i).indexOf(':'));
        if (colon > 0)
            headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // A missing or unreadable length gives 0, so a GET is complete at the blank line. With
    // headerEnd at 120 and a length of 50, the request is handled once 174 bytes are there (120 +
    // 4 + 50).
    const qint64 length = headers.value("content-length").toLongLong();
    if (it->buffer.size() < headerEnd + 4 + length)
        return;
    it->answered = true;
    handle(socket, requestLine.value(0), requestLine.value(1), headers, it->buffer.mid(headerEnd + 4, length));
}

void ZvSonyCameraSimulator::handle(QTcpSocket *socket, const QByteArray &method, const QByteArray &path,
                                   const QHash<QByteArray, QByteArray> &headers, const QByteArray &body)
{
    Request request;
    request.httpMethod = method;
    request.path = path;
    request.contentType = headers.value("content-type");
    request.userAgent = headers.value("user-agent");
    request.body = body;
    request.msecs = m_clock.elapsed();
    // The name under which the switches are looked up. It stays empty for unknown paths and for a
    // body without a method, which end in a 404.
    QString key;
    if (method == "POST" && path == "/sony/camera") {
        const QJsonObject command = QJsonDocument::fromJson(body).object();
        request.method = command.value(QStringLiteral("method")).toString();
        request.params = command.value(QStringLiteral("params")).toArray();
        request.version = command.value(QStringLiteral("version")).toString();
        request.id = command.value(QStringLiteral("id")).toInt();
        key = request.method;
    } else if (path == "/dd.xml") {
        key = QStringLiteral("description");
    } else if (path.startsWith("/postview/")) {
        key = QStringLiteral("postview");
    } else if (path.startsWith("/liveview/")) {
        key = QStringLiteral("liveview");
    }
    // Recorded before any switch applies, so silenced and delayed requests show up in requests()
    // at once.
    m_requests << request;

    // The connection stays open without an answer until the client leaves or stop() runs.
    if (m_silent.contains(key))
        return;
    // request and key are captured by value because this may run later. The error switches are
    // read when it runs, so one set during the delay still counts; silence and delay are read on
    // arrival.
    auto answer = [this, socket, request, key] {
        if (m_httpErrors.contains(key)) {
            respond(socket, m_httpErrors.value(key), "text/plain", "simulated failure");
            return;
        }
        if (!request.method.isEmpty()) {
            answerRpc(socket, request);
        } else if (key == QLatin1String("description")) {
            respond(socket, 200, "text/xml", m_description.isEmpty() ? defaultDescription() : m_description);
        } else if (key == QLatin1String("postview")) {
            // For /postview/pict7.jpg the text after "pict" is "7.jpg", which gives 7. The number
            // is not compared with m_shots.
            const int number = request.path.mid(request.path.lastIndexOf("pict") + 4).split('.').value(0).toInt();
            QByteArray jpeg = picture(m_pictureSize, QStringLiteral("Shot %1").arg(number));
            if (jpeg.size() < m_postviewMinimum)
                jpeg.append(QByteArray(m_postviewMinimum - jpeg.size(), '\0'));
            respond(socket, 200, "image/jpeg", jpeg, m_cutAfter.value(key, -1), m_postviewDeclared);
        } else if (key == QLatin1String("liveview")) {
            startStream(socket);
        } else {
            respond(socket, 404, "text/plain", "not found");
        }
    };
    // The socket is the timer's context object, so the answer is dropped if the socket is deleted
    // during the delay.
    const int delay = m_delays.value(key, 0);
    if (delay > 0)
        QTimer::singleShot(delay, socket, answer);
    else
        answer();
}

void ZvSonyCameraSimulator::answerRpc(QTcpSocket *socket, const Request &request)
{
    // Tested before rpcResult, so a simulated failure leaves the state alone: a failing
    // actTakePicture does not raise m_shots. The HTTP status is still 200, since JSON-RPC reports
    // errors in the body.
    if (m_rpcErrors.contains(request.method)) {
        const auto error = m_rpcErrors.value(request.method);
        const QJsonObject reply{ { QStringLiteral("error"), QJsonArray{ error.first, error.second } },
                                 { QStringLiteral("id"), request.id } };
        respond(socket, 200, "application/json", QJsonDocument(reply).toJson(QJsonDocument::Compact));
        return;
    }
    bool hold = false;
    const QJsonObject reply = rpcResult(request, hold);
    // Nothing is written now; the socket waits until changeState answers it.
    if (hold) {
        m_heldEvents << socket;
        return;
    }
    respond(socket, 200, "application/json", QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// Applies the call to the simulated state and returns the whole reply object. When hold is set,
// the returned object is empty and must not be sent.
QJsonObject ZvSonyCameraSimulator::rpcResult(const Request &request, bool &hold)
{
    const QString &method = request.method;
    QJsonArray result;
    bool changed = false;
    if (method == QLatin1String("getApplicationInfo")) {
        result = { QStringLiteral("Rundivo Camera Simulator"), QStringLiteral("2.1.0") };
    } else if (method == QLatin1String("getEvent")) {
        // True asks for a long poll, answered only at the next change. A missing parameter reads
        // as false and is answered at once.
        if (request.params.at(0).toBool()) {
            hold = true;
            return {};
        }
        result = eventResult();
    } else if (method == QLatin1String("getAvailableShutterSpeed")) {
        const QJsonObject shutter = m_entries.value(QStringLiteral("shutterSpeed"));
        result = { shutter.value(QStringLiteral("currentShutterSpeed")),
                   shutter.value(QStringLiteral("shutterSpeedCandidates")) };
    } else if (method == QLatin1String("setPostviewImageSize")) {
        // This name also begins with "set", so its branch must come before the general one, which
        // would refuse it as unknown.
        m_postviewSize = request.params.at(0).toString();
        result = { 0 };
        changed = true;
    } else if (method == QLatin1String("actTakePicture")) {
        // Raised before the address is built, so the first shot is pict1.jpg. No picture is
        // stored: handle draws it when the address is fetched.
        ++m_shots;
        const QString url = m_postviewUrl.isEmpty()
                                ? QStringLiteral("http://127.0.0.1:%1/postview/pict%2.jpg").arg(m_port).arg(m_shots)
                                : m_postviewUrl;
        result = m_noPostviewAddress ? QJsonArray{} : QJsonArray{ QJsonArray{ url } };
    } else if (method == QLatin1String("startLiveview")) {
        m_liveView = true;
        result = { m_liveViewUrl.isEmpty() ? QStringLiteral("http://127.0.0.1:%1/liveview/liveviewstream").arg(m_port)
                                           : m_liveViewUrl };
        changed = true;
    } else if (method == QLatin1String("stopLiveview")) {
        m_liveView = false;
        // The timer needs no stop here: the next streamTick finds no stream left and ends it.
        for (const QPointer<QTcpSocket> &stream : std::as_const(m_streams))
            if (stream)
                stream->disconnectFromHost();
        m_streams.clear();
        result = { 0 };
        changed = true;
    } else if (method == QLatin1String("startRecMode") || method == QLatin1String("stopRecMode")) {
        result = { 0 };
    } else if (method.startsWith(QLatin1String("set"))) {
        // The "set" methods of the settings: the entry's current value becomes the new one.
        static const QHash<QString, QPair<QString, QString>> settings = {
            { QStringLiteral("setShutterSpeed"),
              { QStringLiteral("shutterSpeed"), QStringLiteral("currentShutterSpeed") } },
            { QStringLiteral("setFNumber"), { QStringLiteral("fNumber"), QStringLiteral("currentFNumber") } },
            { QStringLiteral("setIsoSpeedRate"),
              { QStringLiteral("isoSpeedRate"), QStringLiteral("currentIsoSpeedRate") } },
            { QStringLiteral("setExposureMode"),
              { QStringLiteral("exposureMode"), QStringLiteral("currentExposureMode") } },
            { QStringLiteral("set"), { QStringLiteral("stillQuality"), QStringLiteral("stillQuality") } },
        };
        if (!settings.contains(method))
            return { { QStringLiteral("error"), QJsonArray{ 12, QStringLiteral("No Such Method") } },
                     { QStringLiteral("id"), request.id } };
        // The value is not checked against the candidates: setFNumber with "8.0" sets
        // currentFNumber in the fNumber entry, and "9.9" would be stored as well. value() returns
        // a copy, so the changed entry has to be put back.
        const auto target = settings.value(method);
        QJsonObject entry = m_entries.value(target.first);
        entry.insert(target.second, request.params.at(0));
        m_entries.insert(target.first, entry);
        result = { 0 };
        changed = true;
    } else {
        return { { QStringLiteral("error"), QJsonArray{ 12, QStringLiteral("No Such Method") } },
                 { QStringLiteral("id"), request.id } };
    }
    // Put off to a later turn of the event loop, so the caller's own reply is written before the
    // held requests are released.
    if (changed)
        QTimer::singleShot(0, this, &ZvSonyCameraSimulator::changeState);
    return { { QStringLiteral("result"), result }, { QStringLiteral("id"), request.id } };
}

void ZvSonyCameraSimulator::respond(QTcpSocket *socket, int status, const QByteArray &contentType,
                                    const QByteArray &body, qint64 cutAfter, qint64 declared)
{
    // Delayed and held answers can arrive after the client has gone.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    // The size stated does not shrink with a cut: for a body of 5000 bytes and cutAfter 1000 the
    // header says 5000 and 1000 follow, so the client sees a broken transfer.
    head += "Content-Length: " + QByteArray::number(declared >= 0 ? declared : body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(cutAfter >= 0 ? body.left(cutAfter) : body);
    // Sends what is still queued before closing; abort() would lose it.
    socket->disconnectFromHost();
}

void ZvSonyCameraSimulator::startStream(QTcpSocket *socket)
{
    // No Content-Length, as the stream has no known end. These bytes are not counted in
    // m_streamSent, so a cut counts packet bytes only.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n");
    m_streams << socket;
    m_streamSent.insert(socket, 0);
    // Starting a running timer again would restart its interval and hold up the streams already
    // open.
    if (!m_streamTimer->isActive())
        m_streamTimer->start();
}

QByteArray ZvSonyCameraSimulator::livePacket()
{
    // Shared by all streams, so two clients watching at once get different numbers, with gaps.
    ++m_frames;
    const QByteArray jpeg = picture(m_liveViewSize, QString::number(m_frames));
    constexpr int padding = 4;
    // 8 bytes of common header and 128 of payload header; those not set below stay zero.
    QByteArray packet(136, '\0');
    packet[0] = char(0xFF);
    packet[1] = char(m_payloadType);
    // High byte first, and only the low 16 bits: frame 300 gives 01 2C, and 65535 is followed by
    // 0.
    packet[2] = char((m_frames >> 8) & 0xFF);
    packet[3] = char(m_frames & 0xFF);
    // Payload header: start code, then the data size (24 bits) and the padding size.
    packet[8] = char(0x24);
    packet[9] = char(0x35);
    packet[10] = char(0x68);
    packet[11] = char(0x79);
    // High byte first as well: 5000 bytes give 00 13 88. The padding is not included. Both sizes
    // must match what is appended, or a reader looks for the next packet in the wrong place.
    packet[12] = char((jpeg.size() >> 16) & 0xFF);
    packet[13] = char((jpeg.size() >> 8) & 0xFF);
    packet[14] = char(jpeg.size() & 0xFF);
    packet[15] = char(padding);
    packet += jpeg;
    packet += QByteArray(padding, '\0');
    return packet;
}

void ZvSonyCameraSimulator::streamTick()
{
    bool any = false;
    const QList<QPointer<QTcpSocket>> streams = m_streams;
    for (const QPointer<QTcpSocket> &socket : streams) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        any = true;
        QByteArray data;
        switch (m_packetWrites) {
        case PacketWrites::OnePerWrite: data = livePacket(); break;
        case PacketWrites::TwoPerWrite: data = livePacket() + livePacket(); break;
        // The first tick sends half a packet, later ones the kept half plus the first half of a
        // new packet. A packet of 5141 bytes is split into 2570 and 2571.
        case PacketWrites::SplitAcrossWrites: {
            const QByteArray packet = livePacket();
            const int half = int(packet.size() / 2);
            data = m_pendingHalf.take(socket) + packet.left(half);
            m_pendingHalf.insert(socket, packet.mid(half));
            break;
        }
        }
        const qint64 sent = m_streamSent.value(socket);
        const qint64 cut = m_cutAfter.value(QStringLiteral("liveview"), -1);
        // With a cut at 6000, 5000 bytes sent and 5200 ready, only 1000 more go out. The closing
        // socket is then passed over by later ticks.
        if (cut >= 0 && sent + data.size() >= cut) {
            socket->write(data.left(cut - sent));
            socket->disconnectFromHost();
            continue;
        }
        m_streamSent.insert(socket, sent + data.size());
        socket->write(data);
    }
    // A stream cut in this tick still counted as open, so the timer ends one tick later.
    // startStream starts it again.
    if (!any)
        m_streamTimer->stop();
}

// Draws text, so a QGuiApplication must exist.
QByteArray ZvSonyCameraSimulator::picture(const QSize &size, const QString &text) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 140));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // A quarter of the height, 120 pixels for 480 and 30 for 120, with a floor of 8 for tiny
    // pictures.
    font.setPixelSize(qMax(8, size.height() / 4));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    // The painter has to let go of the image before it is encoded.
    painter.end();
    return getImageJpeg(image, 85);
}

QByteArray ZvSonyCameraSimulator::defaultDescription() const
{
    const QByteArray base = serviceUrl().toEncoded();
    QByteArray services;
    // All three services get the same address, ending in /sony, to which a client adds the service
    // name. handle accepts RPC calls only at /sony/camera, so the other two lead to a 404.
    for (const char *type : { "guide", "camera", "avContent" }) {
        services += "<av:X_ScalarWebAPI_Service><av:X_ScalarWebAPI_ServiceType>" + QByteArray(type) +
                    "</av:X_ScalarWebAPI_ServiceType><av:X_ScalarWebAPI_ActionList_URL>" + base +
                    "</av:X_ScalarWebAPI_ActionList_URL><av:X_ScalarWebAPI_AccessType /></av:X_ScalarWebAPI_Service>\n";
    }
    QByteArray udn = usn();
    // Keeps just the "uuid:" part, so the description names the same device as the discovery
    // messages.
    udn = udn.left(udn.indexOf("::"));
    return "<?xml version=\"1.0\"?>\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\">\n"
           "<specVersion><major>1</major><minor>0</minor></specVersion>\n<device>\n"
           "<deviceType>urn:schemas-upnp-org:device:Basic:1</deviceType>\n"
           "<friendlyName>Rundivo Network Camera</friendlyName>\n<manufacturer>Rundivo</manufacturer>\n"
           "<modelName>Simulator</modelName>\n<UDN>" +
           udn +
           "</UDN>\n<av:X_ScalarWebAPI_DeviceInfo xmlns:av=\"urn:schemas-sony-com:av\">\n"
           "<av:X_ScalarWebAPI_Version>1.0</av:X_ScalarWebAPI_Version>\n<av:X_ScalarWebAPI_ServiceList>\n" +
           services + "</av:X_ScalarWebAPI_ServiceList>\n</av:X_ScalarWebAPI_DeviceInfo>\n</device>\n</root>\n";
}

#include "camera/network/zvsonycameracontrol.h"
#include "camera/network/zvsonylog.h"

#include "camera/network/zvsonyprotocol.h"
#include "camera/zvcameralist.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

ZvSonyTimings &currentTimings()
{
    static ZvSonyTimings timings;
    return timings;
}

// Error lines show at most this much of a body: a camera's reply must not flood the log.
constexpr int logBodyBytes = 512;

const char *const timedOutProperty = "zvTimedOut";
const char *const tooLargeProperty = "zvTooLarge";

} // namespace

ZvSonyCameraControl::ZvSonyCameraControl(QUrl location, QObject *parent)
    : ZvCameraControl(parent)
    , m_location(std::move(location))
    , m_shutter(this, QStringLiteral("ShutterSpeed"))
    , m_aperture(this, QStringLiteral("FNumber"))
    , m_iso(this, QStringLiteral("IsoSpeedRate"))
    , m_programMode(this, QStringLiteral("ExposureMode"))
    , m_imageFormat(this, QString())
    , m_whiteBalance(this, QString())
    , m_battery(this, QString())
{
    m_eventBackoffMs = currentTimings().eventBackoffStartMs;
    QNetworkReply *reply = get(m_location, maxJsonBytes, currentTimings().commandTimeoutMs);
    if (reply)
        connect(reply, &QNetworkReply::finished, this, [this, reply] { readDescription(reply); });
}

ZvSonyCameraControl::~ZvSonyCameraControl() = default;

ZvSonyTimings ZvSonyCameraControl::timings() { return currentTimings(); }

void ZvSonyCameraControl::setTimings(const ZvSonyTimings &timings) { currentTimings() = timings; }

QNetworkAccessManager *ZvSonyCameraControl::networkManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Cameras sit on the local network: no proxy of the desktop may see their traffic.
        manager->setProxy(QNetworkProxy::NoProxy);
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return manager;
}

void ZvSonyCameraControl::readDescription(QNetworkReply *reply)
{
    QByteArray body;
    const QString error = readReply(reply, body);
    if (!error.isEmpty()) {
        logError(error, body);
        return;
    }
    const ZvSonyDescription description = zvSonyParseDescription(body);
    if (description.hasDevice) {
        m_model = description.friendlyName;
        m_serialNumber = description.udn;
        const QUrl service(description.cameraServiceUrl, QUrl::StrictMode);
        if (description.cameraServiceUrl.isEmpty()) {
            m_cameraServiceUrl.clear();
        } else if (zvSonyAllowedUrl(service, m_location)) {
            m_cameraServiceUrl = service;
        } else {
            m_cameraServiceUrl.clear();
            emit errorLog(tr("Error: the camera service address %1 is not on the camera's host")
                              .arg(description.cameraServiceUrl.left(logBodyBytes)));
        }
    }
    QTimer::singleShot(0, &cameraList, &ZvCameraList::emitListUpdated);
}

QNetworkReply *ZvSonyCameraControl::get(const QUrl &url, qint64 cap, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Rundivo");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = networkManager()->get(request);
    watch(reply, cap, timeoutMs);
    return reply;
}

void ZvSonyCameraControl::watch(QNetworkReply *reply, qint64 cap, int timeoutMs)
{
    // Owned by the camera: a camera that goes away aborts its exchanges, and none of their
    // handlers (all bound to the camera) runs afterwards.
    reply->setParent(this);
    if (timeoutMs > 0) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        timer->setInterval(timeoutMs);
        connect(timer, &QTimer::timeout, reply, [reply] {
            reply->setProperty(timedOutProperty, true);
            reply->abort();
        });
        // Silence counts, not the length of a transfer that keeps coming.
        connect(reply, &QNetworkReply::downloadProgress, timer, qOverload<>(&QTimer::start));
        timer->start();
    }
    if (cap > 0) {
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap](qint64 received, qint64 total) {
            if (received > cap || total > cap) {
                reply->setProperty(tooLargeProperty, true);
                reply->abort();
            }
        });
    }
}

QString ZvSonyCameraControl::readReply(QNetworkReply *reply, QByteArray &body)
{
    reply->deleteLater();
    // An aborted reply is closed: there is nothing left to read.
    body = reply->isOpen() ? reply->readAll() : QByteArray();
    if (reply->property(tooLargeProperty).toBool()) {
        body.clear();
        return tr("the reply is too large");
    }
    if (reply->property(timedOutProperty).toBool())
        return tr("the camera did not answer in time");
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return tr("HTTP status %1").arg(status);
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && reply->rawHeader("Content-Encoding").isEmpty() && declared.toLongLong() != body.size())
        return tr("the reply ended after %1 of %2 bytes").arg(body.size()).arg(declared.toLongLong());
    return {};
}

void ZvSonyCameraControl::logError(const QString &error, const QByteArray &body)
{
    emit errorLog(QStringLiteral("Error: %1/n%2").arg(error, QString::fromUtf8(body.left(logBodyBytes))));
}

int ZvSonyCameraControl::takeImage()
{
    if (m_postviewImageSize != QLatin1String("Original")) {
        QNetworkReply *reply = sendCommand(QStringLiteral("setPostviewImageSize"),
                                           QJsonArray{ QStringLiteral("Original") }, QStringLiteral("1.0"));
        if (!reply) {
            takeImageCommand();
            return 0;
        }
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            handleReply(reply);
            takeImageCommand();
        });
        return 0;
    }
    takeImageCommand();
    return 0;
}

void ZvSonyCameraControl::takeImageCommand()
{
    QNetworkReply *reply = sendCommand(QStringLiteral("actTakePicture"), {}, QStringLiteral("1.0"));
    if (!reply)
        return;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const QJsonDocument doc = handleReply(reply);
        if (doc.isNull())
            return;
        const QJsonArray result = doc.object().value(QStringLiteral("result")).toArray();
        qCDebug(zvSonyCameraLog) << "actTakePicture" << result;
        const QString address = result.at(0).toArray().at(0).toString();
        if (address.isEmpty()) {
            // The capture sequence waits for a picture: say that none will come.
            emit errorLog(tr("Error: the camera sent no picture address"));
            return;
        }
        const QUrl url(address, QUrl::StrictMode);
        if (!zvSonyAllowedUrl(url, m_location)) {
            emit errorLog(
                tr("Error: the picture address %1 is not on the camera's host").arg(address.left(logBodyBytes)));
            return;
        }
        QNetworkReply *download = get(url, maxPostviewBytes, currentTimings().commandTimeoutMs);
        connect(download, &QNetworkReply::finished, this, [this, download] {
            QByteArray body;
            const QString error = readReply(download, body);
            if (!error.isEmpty()) {
                logError(error, QByteArray());
                return;
            }
            emit newImage(body, QString());
        });
    });
}

QString ZvSonyCameraControl::getModel() { return m_model; }

QString ZvSonyCameraControl::getDeviceSerial() { return m_serialNumber; }

QString ZvSonyCameraControl::getProtocol() { return tr("Sony"); }

bool ZvSonyCameraControl::openSession()
{
    QNetworkReply *reply = sendCommand(QStringLiteral("getApplicationInfo"), {}, QStringLiteral("1.0"));
    if (!reply)
        return false;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (handleReply(reply).isNull())
            return;
        QNetworkReply *first = sendCommand(QStringLiteral("getEvent"), QJsonArray{ false }, QStringLiteral("1.0"));
        if (!first)
            return;
        connect(first, &QNetworkReply::finished, this, [this, first] {
            const QJsonDocument doc = handleReply(first);
            // One polling loop for the camera's whole life, however often it is opened.
            if (!m_polling) {
                m_polling = true;
                QTimer::singleShot(0, this, &ZvSonyCameraControl::requestEvents);
            }
            if (doc.isNull())
                return;
            parseEvent(doc);
            if (m_availableApiList.contains(QStringLiteral("startRecMode"))) {
                QNetworkReply *rec = sendCommand(QStringLiteral("startRecMode"), {}, QStringLiteral("1.0"));
                if (!rec)
                    return;
                connect(rec, &QNetworkReply::finished, this, [this, rec] {
                    if (!handleReply(rec).isNull())
                        QTimer::singleShot(currentTimings().prepareDelayMs, this,
                                           &ZvSonyCameraControl::getCameraParameters);
                });
            } else {
                QTimer::singleShot(currentTimings().prepareDelayMs, this, &ZvSonyCameraControl::getCameraParameters);
            }
        });
    });
    return false;
}

bool ZvSonyCameraControl::closeSession() { return false; }

void ZvSonyCameraControl::pollEvents() {}

int ZvSonyCameraControl::getCameraParameters()
{
    if (QNetworkReply *reply = sendCommand(QStringLiteral("getAvailableShutterSpeed"), {}, QStringLiteral("1.0")))
        connect(reply, &QNetworkReply::finished, this, [this, reply] { handleReply(reply); });
    if (QNetworkReply *reply = sendCommand(QStringLiteral("setPostviewImageSize"),
                                           QJsonArray{ QStringLiteral("Original") }, QStringLiteral("1.0")))
        connect(reply, &QNetworkReply::finished, this, [this, reply] { handleReply(reply); });
    return 0;
}

QNetworkReply *ZvSonyCameraControl::sendCommand(QString method, QJsonArray params, QString version)
{
    if (m_cameraServiceUrl.isEmpty()) {
        emit errorLog(tr("Error: the camera's service address is unknown; %1 is not sent").arg(method));
        return nullptr;
    }
    QJsonObject command;
    command.insert(QStringLiteral("method"), method);
    command.insert(QStringLiteral("params"), params);
    command.insert(QStringLiteral("id"), 1);
    command.insert(QStringLiteral("version"), version);
    const QByteArray body = QJsonDocument(command).toJson(QJsonDocument::Indented);

    QUrl url(m_cameraServiceUrl.toString() + QStringLiteral("/camera"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("User-Agent", "Rundivo");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = networkManager()->post(request, body);
    // A held getEvent may take its time; any other command may not.
    const bool held = method == QLatin1String("getEvent") && params.at(0).toBool();
    watch(reply, maxJsonBytes, held ? currentTimings().eventHoldMs : currentTimings().commandTimeoutMs);
    return reply;
}

QJsonDocument ZvSonyCameraControl::handleReply(QNetworkReply *reply)
{
    QByteArray body;
    const QString error = readReply(reply, body);
    if (!error.isEmpty()) {
        logError(error, body);
        return {};
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue rpcError = doc.object().value(QStringLiteral("error"));
    if (!rpcError.isUndefined()) {
        const QJsonArray parts = rpcError.toArray();
        const int code = parts.at(0).toInt();
        const QString message = parts.at(1).toString().left(logBodyBytes);
        emit errorLog(tr("Error: the camera answered error %1: %2").arg(code).arg(message));
        return {};
    }
    return doc;
}

QJsonArray ZvSonyCameraControl::getReplyResult(QNetworkReply *reply)
{
    const QJsonDocument doc = handleReply(reply);
    if (doc.isNull())
        return {};
    return doc.object().value(QStringLiteral("result")).toArray();
}

void ZvSonyCameraControl::requestEvents()
{
    QNetworkReply *reply = sendCommand(QStringLiteral("getEvent"), QJsonArray{ true }, QStringLiteral("1.3"));
    if (!reply) {
        eventFailed();
        return;
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The camera held the poll for as long as we wait: nothing changed, ask again.
        if (reply->property(timedOutProperty).toBool()) {
            reply->deleteLater();
            QTimer::singleShot(0, this, &ZvSonyCameraControl::requestEvents);
            return;
        }
        const QJsonDocument doc = handleReply(reply);
        if (doc.isNull()) {
            eventFailed();
            return;
        }
        m_eventBackoffMs = currentTimings().eventBackoffStartMs;
        parseEvent(doc);
        QTimer::singleShot(0, this, &ZvSonyCameraControl::requestEvents);
    });
}

void ZvSonyCameraControl::eventFailed()
{
    // A camera that fails at once must neither spin nor fill the log.
    const int pause = m_eventBackoffMs;
    m_eventBackoffMs = qMin(m_eventBackoffMs * 2, currentTimings().eventBackoffMaxMs);
    QTimer::singleShot(pause, this, &ZvSonyCameraControl::requestEvents);
}

void ZvSonyCameraControl::parseEvent(QJsonDocument doc)
{
    const QJsonArray result = doc.object().value(QStringLiteral("result")).toArray();
    for (const QJsonValue &value : result) {
        const QJsonObject entry = value.toObject();
        if (!entry.contains(QStringLiteral("type")))
            continue;
        const QString type = entry.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("availableApiList")) {
            m_availableApiList.clear();
            const QJsonArray names = entry.value(QStringLiteral("names")).toArray();
            for (const QJsonValue &name : names)
                m_availableApiList << name.toString();
        } else if (type == QLatin1String("shutterSpeed")) {
            m_shutter.parseFromEvent(entry, QStringLiteral("shutterSpeedCandidates"),
                                     QStringLiteral("currentShutterSpeed"), true);
        } else if (type == QLatin1String("fNumber")) {
            m_aperture.parseFromEvent(entry, QStringLiteral("fNumberCandidates"), QStringLiteral("currentFNumber"),
                                      false);
        } else if (type == QLatin1String("isoSpeedRate")) {
            m_iso.parseFromEvent(entry, QStringLiteral("isoSpeedRateCandidates"), QStringLiteral("currentIsoSpeedRate"),
                                 false);
        } else if (type == QLatin1String("exposureMode")) {
            m_programMode.parseFromEvent(entry, QStringLiteral("exposureModeCandidates"),
                                         QStringLiteral("currentExposureMode"), false);
        } else if (type == QLatin1String("stillQuality")) {
            m_imageFormat.parseFromEvent(entry, QStringLiteral("candidate"), QStringLiteral("stillQuality"), false);
            qCDebug(zvSonyCameraLog) << entry;
        } else if (type == QLatin1String("batteryInfo")) {
            qCDebug(zvSonyCameraLog) << "battery" << entry;
            const QJsonArray info = entry.value(QStringLiteral("batteryInfo")).toArray();
            QVariant level(false);
            if (!info.isEmpty()) {
                const QJsonObject first = info.at(0).toObject();
                const int numerator = first.value(QStringLiteral("levelNumer")).toInt();
                const int denominator = first.value(QStringLiteral("levelDenom")).toInt();
                if (numerator >= 0 && denominator >= 1)
                    level = numerator * 100.0 / denominator;
            }
            m_battery.setInternalValue(level);
        } else if (type == QLatin1String("postviewImageSize")) {
            qCDebug(zvSonyCameraLog) << entry;
            if (entry.contains(QStringLiteral("currentPostviewImageSize")))
                m_postviewImageSize = entry.value(QStringLiteral("currentPostviewImageSize")).toString();
        } else if (type == QLatin1String("liveviewStatus")) {
            m_liveView = entry.value(QStringLiteral("liveviewStatus")).toBool();
        } else if (type == QLatin1String("takePicture")) {
            qCDebug(zvSonyCameraLog) << "takePic" << entry;
            qCDebug(zvSonyCameraLog) << entry;
        } else if (type == QLatin1String("storageInformation")) {
            qCDebug(zvSonyCameraLog) << "storage" << entry;
        }
    }
}

bool ZvSonyCameraControl::inLiveView() { return m_liveView; }

bool ZvSonyCameraControl::hasLiveView() { return true; }

void ZvSonyCameraControl::startLiveView()
{
    // One stream at a time: a new start replaces the one still open.
    if (m_stream) {
        QNetworkReply *old = m_stream;
        m_stream.clear();
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    QNetworkReply *reply = sendCommand(QStringLiteral("startLiveview"), {}, QStringLiteral("1.0"));
    if (!reply)
        return;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const QJsonArray result = getReplyResult(reply);
        if (result.isEmpty())
            return;
        const QString address = result.at(0).toString();
        const QUrl url(address, QUrl::StrictMode);
        if (!zvSonyAllowedUrl(url, m_location)) {
            emit errorLog(
                tr("Error: the live view address %1 is not on the camera's host").arg(address.left(logBodyBytes)));
            return;
        }
        if (m_stream) {
            QNetworkReply *old = m_stream;
            old->disconnect(this);
            old->abort();
            old->deleteLater();
        }
        // The stream runs as long as the camera sends; only silence ends it.
        QNetworkReply *stream = get(url, 0, currentTimings().commandTimeoutMs);
        m_stream = stream;
        m_liveViewBuffer.clear();
        connect(stream, &QNetworkReply::readyRead, this, &ZvSonyCameraControl::readLiveView);
        connect(stream, &QNetworkReply::finished, this, &ZvSonyCameraControl::liveViewFinished);
    });
}

void ZvSonyCameraControl::readLiveView()
{
    QNetworkReply *stream = m_stream;
    if (!stream || sender() != stream)
        return;
    m_liveViewBuffer += stream->readAll();
    if (stream->error() != QNetworkReply::NoError)
        return; // the end handler reports it
    const QList<QByteArray> frames = zvSonyCutLiveViewPackets(m_liveViewBuffer);
    for (const QByteArray &frame : frames)
        emit newLiveViewImageRaw(frame);
}

void ZvSonyCameraControl::liveViewFinished()
{
    QNetworkReply *stream = m_stream;
    if (!stream || sender() != stream)
        return;
    m_stream.clear();
    stream->deleteLater();
    if (stream->isOpen())
        m_liveViewBuffer += stream->readAll();
    const bool failed = stream->error() != QNetworkReply::NoError;
    if (!failed) {
        const QList<QByteArray> frames = zvSonyCutLiveViewPackets(m_liveViewBuffer);
        for (const QByteArray &frame : frames)
            emit newLiveViewImageRaw(frame);
    }
    if (failed) {
        const QString error = stream->property(timedOutProperty).toBool() ? tr("the camera did not answer in time")
                                                                          : stream->errorString();
        logError(error, QByteArray());
    } else if (!m_liveViewBuffer.isEmpty()) {
        // A packet cut off by the end of the stream is no picture.
        emit errorLog(tr("Error: the live view stream ended inside a packet"));
    }
    m_liveViewBuffer.clear();
}

void ZvSonyCameraControl::stopLiveView()
{
    QNetworkReply *reply = sendCommand(QStringLiteral("stopLiveview"), {}, QStringLiteral("1.0"));
    if (reply)
        connect(reply, &QNetworkReply::finished, this, [this, reply] { handleReply(reply); });
}

bool ZvSonyCameraControl::requestLiveViewImage() { return false; }

ZvCameraProperty *ZvSonyCameraControl::battery() { return &m_battery; }
ZvCameraProperty *ZvSonyCameraControl::aperature() { return &m_aperture; }
ZvCameraProperty *ZvSonyCameraControl::shutter() { return &m_shutter; }
ZvCameraProperty *ZvSonyCameraControl::iso() { return &m_iso; }
ZvCameraProperty *ZvSonyCameraControl::programMode() { return &m_programMode; }
ZvCameraProperty *ZvSonyCameraControl::whiteBalance() { return &m_whiteBalance; }
ZvCameraProperty *ZvSonyCameraControl::imageFormat() { return &m_imageFormat; }

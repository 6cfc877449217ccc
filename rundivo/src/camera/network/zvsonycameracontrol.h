#pragma once

#include "camera/network/zvsonycameraproperty.h"
#include "camera/zvcameracontrol.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// How long the network cameras wait; tests shorten them.
struct ZvSonyTimings
{
    int commandTimeoutMs = 10000;
    // A getEvent the camera holds this long is sent again, without an error.
    int eventHoldMs = 60000;
    // From the first event reply (or startRecMode) to the capture preparation.
    int prepareDelayMs = 2000;
    // Pause after a failed getEvent, doubling up to the maximum; a success resets it.
    int eventBackoffStartMs = 1000;
    int eventBackoffMaxMs = 30000;
    // A "set" left without an answer frees its setting after this.
    int setReleaseMs = 10000;
};

// A camera on the network with a JSON-RPC camera service, found by discovery. Everything it
// sends is outside input: addresses must be http on the host its description came from, and
// replies are capped in size and time.
class ZvSonyCameraControl : public ZvCameraControl
{
    Q_OBJECT
public:
    static constexpr qint64 maxJsonBytes = 1024 * 1024;
    static constexpr qint64 maxPostviewBytes = 64 * 1024 * 1024;

    explicit ZvSonyCameraControl(QUrl location, QObject *parent = nullptr);
    ~ZvSonyCameraControl() override;

    static ZvSonyTimings timings();
    static void setTimings(const ZvSonyTimings &timings);
    // The access manager every network camera's requests go through.
    static QNetworkAccessManager *networkManager();

    int takeImage() override;
    QString getModel() override;
    QString getDeviceSerial() override;
    QString getProtocol() override;
    bool openSession() override;
    bool closeSession() override;
    void pollEvents() override;
    bool inLiveView() override;
    bool hasLiveView() override;
    void startLiveView() override;
    void stopLiveView() override;
    bool requestLiveViewImage() override;

    ZvCameraProperty *battery() override;
    ZvCameraProperty *aperature() override;
    ZvCameraProperty *shutter() override;
    ZvCameraProperty *iso() override;
    ZvCameraProperty *programMode() override;
    ZvCameraProperty *whiteBalance() override;
    ZvCameraProperty *imageFormat() override;

    // Posts one command to the camera service; null (with an error line) when the service
    // address is unknown or not allowed. The reply belongs to the camera.
    QNetworkReply *sendCommand(QString method, QJsonArray params, QString version);
    // Reads a finished reply: null on a network, HTTP or JSON-RPC error (with an error line)
    // and for a body that is no JSON.
    QJsonDocument handleReply(QNetworkReply *reply);
    QJsonArray getReplyResult(QNetworkReply *reply);
    void takeImageCommand();
    void requestEvents();
    void parseEvent(QJsonDocument doc);

    QUrl location() const { return m_location; }
    QUrl cameraServiceUrl() const { return m_cameraServiceUrl; }
    QStringList availableApiList() const { return m_availableApiList; }
    QString currentPostviewImageSize() const { return m_postviewImageSize; }

protected slots:
    int getCameraParameters();

private:
    QNetworkReply *get(const QUrl &url, qint64 cap, int timeoutMs);
    // Caps the reply's size and time; the camera owns it from here.
    void watch(QNetworkReply *reply, qint64 cap, int timeoutMs);
    // The body, or an error text (network, time-out, size, HTTP status).
    QString readReply(QNetworkReply *reply, QByteArray &body);
    void logError(const QString &error, const QByteArray &body);
    void readDescription(QNetworkReply *reply);
    void eventFailed();
    void readLiveView();
    void liveViewFinished();

    QUrl m_location;
    QUrl m_cameraServiceUrl;
    ZvSonyCameraProperty m_shutter;
    ZvSonyCameraProperty m_aperture;
    ZvSonyCameraProperty m_iso;
    ZvSonyCameraProperty m_programMode;
    ZvSonyCameraProperty m_imageFormat;
    ZvSonyCameraProperty m_whiteBalance;
    ZvSonyCameraProperty m_battery;
    QStringList m_availableApiList;
    QString m_postviewImageSize;
    QByteArray m_liveViewBuffer;
    bool m_liveView = false;

    QPointer<QNetworkReply> m_stream;
    bool m_polling = false;
    int m_eventBackoffMs = 0;
};

#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QUrl>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QUdpSocket;

// A network camera on 127.0.0.1: the device description, the JSON-RPC camera service with its
// events, postview pictures and a live-view stream, and a discovery responder on a loopback UDP
// port. Pictures are drawn when asked for, with the shot or frame number in them. Switches make
// it fail in the ways real cameras and networks do. Every request is recorded.
class ZvSonyCameraSimulator : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray httpMethod;
        QByteArray path;
        QString method; // the JSON-RPC method, empty for a GET
        QJsonArray params;
        QString version;
        int id = 0;
        QByteArray contentType;
        QByteArray userAgent;
        QByteArray body;
        qint64 msecs = 0; // since the simulator was made
    };
    enum class PacketWrites { OnePerWrite, TwoPerWrite, SplitAcrossWrites };

    explicit ZvSonyCameraSimulator(QObject *parent = nullptr);
    ~ZvSonyCameraSimulator() override;

    // Listens on 127.0.0.1 (the same port again after a stop) and starts the responder.
    bool start();
    // The service goes away: the listener and every open connection close.
    void stop();
    bool isRunning() const;

    quint16 port() const { return m_port; }
    QUrl descriptionUrl() const;
    QUrl serviceUrl() const;
    QByteArray usn() const;
    quint16 discoveryPort() const;
    // Sends an announcement (NT) to a loopback port.
    void sendNotify(quint16 port);

    // Switches; a method name may also be "description", "postview" or "liveview".
    void setRpcError(const QString &method, int code, const QString &message);
    void setHttpError(const QString &method, int status);
    void setSilent(const QString &method, bool silent = true);
    void setDelay(const QString &method, int ms);
    void clearSwitches();
    // Closes the connection after this many body bytes of a postview or of the stream.
    void setCutAfter(const QString &what, qint64 bytes);
    // A postview body is padded to at least this size (a JPEG ignores what follows its end).
    void setPostviewMinimumSize(qint64 bytes) { m_postviewMinimum = bytes; }
    // Declares a postview of this size, whatever is sent.
    void setPostviewDeclaredSize(qint64 bytes) { m_postviewDeclared = bytes; }
    void setPacketWrites(PacketWrites mode) { m_packetWrites = mode; }
    void setLiveViewPayloadType(quint8 type) { m_payloadType = type; }
    void setLiveViewIntervalMs(int ms);
    void setDescription(const QByteArray &xml) { m_description = xml; }
    // The address actTakePicture and startLiveview answer with; empty for the simulator's own.
    void setPostviewUrl(const QString &url) { m_postviewUrl = url; }
    void setLiveViewUrl(const QString &url) { m_liveViewUrl = url; }
    // Leaves the postview address out of actTakePicture's result.
    void setNoPostviewAddress(bool none) { m_noPostviewAddress = none; }
    void setApiList(const QStringList &names);
    // The battery entry's members, or no battery entry at all with an empty object.
    void setBatteryEntry(const QJsonObject &entry);
    // Replaces the event entries the camera reports (after availableApiList).
    void setEventEntries(const QList<QJsonObject> &entries);
    void changeState(); // answers every held getEvent

    QSize pictureSize() const { return m_pictureSize; }
    QSize liveViewSize() const { return m_liveViewSize; }
    int shots() const { return m_shots; }
    // Live-view streams still connected.
    int openStreams() const;
    QList<Request> requests() const { return m_requests; }
    QStringList methods() const; // JSON-RPC methods and GET paths, in order
    void clearRequests() { m_requests.clear(); }
    QJsonObject entry(const QString &type) const;

private:
    struct Connection
    {
        QByteArray buffer;
        bool answered = false;
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const QByteArray &method, const QByteArray &path,
                const QHash<QByteArray, QByteArray> &headers, const QByteArray &body);
    void answerRpc(QTcpSocket *socket, const Request &request);
    QJsonObject rpcResult(const Request &request, bool &hold);
    QJsonArray eventResult() const;
    void respond(QTcpSocket *socket, int status, const QByteArray &contentType, const QByteArray &body,
                 qint64 cutAfter = -1, qint64 declared = -1);
    void startStream(QTcpSocket *socket);
    void streamTick();
    QByteArray livePacket();
    QByteArray picture(const QSize &size, const QString &text) const;
    void readDiscovery();
    QByteArray defaultDescription() const;

    QTcpServer *m_server = nullptr;
    QUdpSocket *m_udp = nullptr;
    quint16 m_port = 0;
    QElapsedTimer m_clock;
    QList<Request> m_requests;
    QHash<QTcpSocket *, Connection> m_connections;
    QList<QPointer<QTcpSocket>> m_heldEvents;
    QList<QPointer<QTcpSocket>> m_streams;
    QTimer *m_streamTimer = nullptr;

    QHash<QString, QPair<int, QString>> m_rpcErrors;
    QHash<QString, int> m_httpErrors;
    QStringList m_silent;
    QHash<QString, int> m_delays;
    QHash<QString, qint64> m_cutAfter;
    QHash<QTcpSocket *, qint64> m_streamSent;
    qint64 m_postviewMinimum = 0;
    qint64 m_postviewDeclared = -1;
    PacketWrites m_packetWrites = PacketWrites::OnePerWrite;
    quint8 m_payloadType = 0x01;
    QByteArray m_description;
    QString m_postviewUrl;
    QString m_liveViewUrl;
    bool m_noPostviewAddress = false;
    QHash<QTcpSocket *, QByteArray> m_pendingHalf; // the second half of a packet split across writes

    QStringList m_apiList;
    QHash<QString, QJsonObject> m_entries;
    QStringList m_entryOrder;
    bool m_liveView = false;
    QString m_postviewSize = QStringLiteral("2M");
    QSize m_pictureSize = QSize(640, 480);
    QSize m_liveViewSize = QSize(160, 120);
    int m_shots = 0;
    int m_frames = 0;
};

#pragma once

#include "webserver/zvhttprequest.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <memory>

class QIODevice;
class QSslSocket;
class QTcpSocket;
class QuaZip;
struct QuaZipFileInfo64;
class ZvHttpRange;
class ZvHttpServer;
class ZvWebLoop;

// One connection of the preview server, driven by its thread's loop without ever blocking:
// reads a request head (and a form body), offers it to the request handlers, otherwise
// serves the index, a folder file or a package member. Bodies leave in bounded chunks (files
// straight from the page cache), throttled by the server's speed limit. A connection the
// client keeps serves its next requests in order; handlers' answers, forms and errors close it.
class ZvWebConnection : public QObject
{
    Q_OBJECT

public:
    // Plain: descriptor, already non-blocking. TLS: the connection makes its socket on it.
    ZvWebConnection(ZvWebLoop *loop, int descriptor, bool tls);
    ~ZvWebConnection() override;

    int descriptor() const { return m_fd; }
    const QHostAddress &peer() const { return m_peer; }
    bool isIdle() const { return m_phase == Handshake || m_phase == Head; }

    void start();
    // The loop's events for a plain descriptor.
    void readable();
    void writable();
    // Ends the connection when one of its deadlines has passed; true when it ended.
    bool checkDeadlines(qint64 now);
    // Closed at once: evicted, or the thread ends.
    void abort();

    // The loop's list of idle connections.
    ZvWebConnection *idlePrevious = nullptr;
    ZvWebConnection *idleNext = nullptr;
    bool inIdleList = false;
    qint64 idleSince = 0;

private:
    enum Phase { Handshake, Head, Body, Sending, Linger, Done };

    void received(const char *data, qint64 size);
    // Reads the heads that have arrived and answers them in order.
    void process();
    void headComplete();
    // Answers a 400 or 421 and is false when the request's host is not this server's.
    bool hostAccepted();
    // The 405 of a known method the server refuses, with the methods its target allows.
    void refuseMethod();
    QByteArray allowedMethods(const QString &path) const;
    // After an answer on a kept connection: waits for the next request.
    void nextRequest();
    void dispatch();
    void finish();
    void closeAll();
    void watchFor(bool read, bool write);

    // The request handlers' turn; true when one took the request.
    bool offerToHandlers();
    void handlePost();
    // Whether the path names a file or folder the server would give a GET (under a prefix).
    bool namesServedFile(const QString &path) const;
    void sendFile(const QString &path, bool isGet, const ZvHttpRange &range);
    void sendTopLevel(const QString &path, bool isGet);
    void sendFolderFile(const QString &path, const QString &prefix, const QString &rest, bool isGet,
                        const ZvHttpRange &range);
    void sendListing(const QString &path, const QString &folder, const QString &shown, bool isGet, bool unthrottled);
    void sendLiveReloadScript(bool isGet);
    // 304 with the validators instead of the body.
    void sendNotModified(bool cacheable, const QByteArray &validators);
    void sendPackageMember(const QString &path, const QString &prefix, const QString &package, const QString &rest,
                           bool isGet, const ZvHttpRange &range);
    // A text whose compression failed, as it is, under the plain file's tag.
    void sendUncompressed(const QByteArray &body, const QByteArray &contentType, bool cacheable, const QByteArray &tag,
                          qint64 modified, bool isGet);
    // A range of a stored or deflated member from the package's own bytes, without inflating what
    // comes before it each time; false when the member must be read from its start.
    bool sendMemberRange(const QByteArray &head, const QString &package, QuaZip *zip, const QuaZipFileInfo64 &info,
                         const QByteArray &version, qint64 start, qint64 end);
    void sendRefusal(const QString &prefix, bool unknownPrefix, bool unthrottled);
    void sendNotFound(const QString &what);
    void sendStatus(int status, const QByteArray &extraHeaders = QByteArray());
    void redirect(const QString &location);

    QByteArray defaultHttpHeader(bool cacheable) const;
    void appendDefaultHeader(QByteArray *head, bool cacheable) const;
    // Status line, common lines, type and the length lines of a body of length bytes.
    // Returns false (after answering 416) when the range lies outside the content.
    bool contentHeader(QByteArray *head, const QByteArray &contentType, bool cacheable, qint64 length,
                       const ZvHttpRange &range, qint64 *start, qint64 *end,
                       const QByteArray &validators = QByteArray());
    // A whole response held in memory.
    void sendBuffer(const QByteArray &response, bool unthrottled);
    // head, then count bytes of an open file from offset (the connection takes the descriptor).
    void sendFileRange(QByteArray head, int file, qint64 offset, qint64 count, bool unthrottled);
    // head, then count bytes of a device from its current position, read in bounded chunks.
    void sendDevice(const QByteArray &head, QIODevice *device, qint64 count, bool unthrottled);
    void beginSending(bool unthrottled);
    void pump();
    bool fillFromBody();
    qint64 writeOut(const char *data, qint64 size);
    void log(const QString &text);

    ZvWebLoop *m_loop;
    ZvHttpServer *m_server;
    int m_fd;
    QSslSocket *m_ssl = nullptr;
    QHostAddress m_peer;
    quint16 m_peerPort = 0;
    Phase m_phase = Head;

    // Reading.
    QByteArray m_in;
    QByteArray m_line; // the head line being read
    ZvHttpRequest m_request;
    QByteArray m_body;
    qint64 m_progressDeadline = 0; // the head or body must advance before this
    qint64 m_headDeadline = 0;     // and be whole before this
    QByteArray m_origin;

    // Sending: m_out from m_outPosition, then the rest of the file or device.
    QByteArray m_out;
    qint64 m_outPosition = 0;
    int m_file = -1;
    qint64 m_fileOffset = 0;
    qint64 m_bodyRemaining = 0;
    std::unique_ptr<QuaZip> m_zip;
    std::unique_ptr<QIODevice> m_device;
    bool m_throttled = false;
    bool m_waiting = false; // a throttle pause is running
    int m_watch = -1;       // what the loop watches for: 1 read, 2 write; -1 not yet in its set
    bool m_linger = false;  // refused: read what still comes before closing
    qint64 m_stallDeadline = 0;

    std::unique_ptr<QTcpSocket> m_handlerSocket; // what the request handlers write to

    // Persistence.
    bool m_keepAlive = false;       // the answer being sent leaves the connection open
    bool m_awaitingRequest = false; // kept open, and nothing of the next request has come yet
    bool m_processing = false;
    qint64 m_idleDeadline = 0; // a kept connection's next request must begin before this
    int m_requests = 0;
};

#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QThread>

class QIODevice;
class QTcpSocket;
class ZvHttpRange;
class ZvHttpRequest;
class ZvHttpServer;

// One connection of the preview server, on its own thread: reads one request, offers it to
// the request handlers, otherwise serves the index, a folder file or a package member, and
// closes. Bodies are streamed from disk in bounded chunks, throttled by the server's limit.
class ZvWebCientThread : public QThread
{
    Q_OBJECT

public:
    ZvWebCientThread(ZvHttpServer* server, qintptr descriptor);

protected:
    void run() override;

private:
    bool openSocket();
    bool readHead(ZvHttpRequest& request, const QDeadlineTimer& deadline);
    bool readBody(qint64 length, QByteArray* body, const QDeadlineTimer& deadline);
    bool waitForData(const QDeadlineTimer& deadline);
    void closeSocket();

    void handlePost(const ZvHttpRequest& request, const QByteArray& body);
    void sendFile(const QString& path, bool isGet, const ZvHttpRange& range);
    void sendTopLevel(const QString& path, bool isGet);
    void sendFolderFile(const QString& path, const QString& prefix, const QString& rest, bool isGet,
                        const ZvHttpRange& range);
    void sendPackageMember(const QString& path, const QString& prefix, const QString& package, const QString& rest,
                           bool isGet, const ZvHttpRange& range);
    void sendRefusal(const QString& prefix, bool unknownPrefix, bool unthrottled);
    void sendNotFound(const QString& what);
    // A short plain-text answer for a request that is refused before anything is served.
    void sendStatus(int status, const char* reason);
    void redirect(const QString& location);

    QByteArray defaultHttpHeader(bool cacheable) const;
    // Status line, common lines, type and the length lines of a body of length bytes.
    // Returns false (after answering 416) when the range lies outside the content.
    bool contentHeader(QByteArray* head, const QByteArray& contentType, bool cacheable, qint64 length,
                       const ZvHttpRange& range, qint64* start, qint64* end);
    // A response held in memory; one write without a limit.
    void sendBuffer(const QByteArray& response, bool unthrottled);
    // head, then count bytes of body from its current position, read in bounded chunks.
    void sendStream(const QByteArray& head, QIODevice* body, qint64 count, bool unthrottled);
    bool writeData(const QByteArray& data, bool throttled);
    bool drain(qint64 pendingLimit);
    void log(const QString& text);

    ZvHttpServer* m_server;
    QPointer<QTcpSocket> m_socket;
    qintptr m_descriptor;
    QByteArray m_origin;
    QString m_peer;
};

#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A request handler of another area (help redirect, cloud login callback) hosted by the
// local web server. Handlers run on the connection's thread: one that takes a request
// writes the complete response to the socket and returns true; it never closes the socket.
class ZvHttpServerHandler : public QObject
{
    Q_OBJECT

public:
    ZvHttpServerHandler() = default;

    virtual bool handlePost(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &fields);
    // Called for GET and HEAD; path fully decoded, query items decoded (last value wins).
    virtual bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &query);
    // A whole response whose page posts values (and the application version) to target at once.
    virtual QByteArray postData(const QUrl &target, const QMap<QString, QString> &values);
    // Status line, "Connection: close", content type and the empty line; no length.
    virtual QByteArray defaultHeader(int status, const QByteArray &contentType);

    // The application's version text ("name version/revision") sent along by postData.
    static void setVersionTextProvider(std::function<QString()> provider);
    static QString versionText();
};

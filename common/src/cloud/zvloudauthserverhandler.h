#pragma once

#include "webserver/zvhttpserverhandler.h"

#include <QHostAddress>

class ZvloudAuth;

// The preview server's routes of the cloud sign-in: the browser login's redirect "/zvoa",
// its success page, the dashboard hand-over and the subscription page and callback. Runs on
// the server's connection threads and answers loopback peers only.
class ZvloudAuthServerHandler : public ZvHttpServerHandler
{
    Q_OBJECT
public:
    explicit ZvloudAuthServerHandler(ZvloudAuth *auth);

    bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &query) override;

    // 127.0.0.0/8, ::1 and their IPv4-mapped forms.
    static bool isLoopbackPeer(const QHostAddress &peer);

private:
    QByteArray answerFor(const QString &path, const QMap<QString, QString> &query, bool *handled);

    ZvloudAuth *auth;
};

#include "cloud/zvloudauthserverhandler.h"

#include "cloud/zvloudapi.h"
#include "cloud/zvloudauth.h"
#include "system/zvtsan.h"
#include "webserver/zvhttpserver.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray escapeHtml(const QString &text) { return text.toHtmlEscaped().toUtf8(); }

// Pages that carry a token must not be kept by the browser nor named to the next site.
QByteArray withPrivacyHeaders(QByteArray response)
{
    const int end = response.indexOf("\r\n");
    if (end > 0)
        response.insert(end + 2, "Cache-Control: no-store\r\nReferrer-Policy: no-referrer\r\n");
    return response;
}

} // namespace

ZvloudAuthServerHandler::ZvloudAuthServerHandler(ZvloudAuth *auth)
    : auth(auth)
{
}

bool ZvloudAuthServerHandler::isLoopbackPeer(const QHostAddress &peer)
{
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    if (isV4)
        return (v4 >> 24) == 127;
    return peer.isEqual(QHostAddress::LocalHostIPv6, QHostAddress::StrictConversion);
}

bool ZvloudAuthServerHandler::handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &query)
{
    const bool ours = path == QLatin1String("/zvoa") || path == QLatin1String("/zvoa/done") ||
                      path.startsWith(QLatin1String("/zvloud/settoken_")) ||
                      path.startsWith(QLatin1String("/zvloud/updatesub")) ||
                      path.startsWith(QLatin1String("/zvloud/buysub"));
    if (!ours || !socket || !socket->isOpen() || socket->state() != QAbstractSocket::ConnectedState)
        return false;
    QByteArray response;
    if (!isLoopbackPeer(socket->peerAddress())) {
        response = defaultHeader(403, "text/plain") + "Not Allowed\r\n";
    } else {
        bool handled = false;
        response = answerFor(path, query, &handled);
        if (!handled)
            return false;
    }
    socket->write(response);
    socket->flush();
    return true;
}

QByteArray ZvloudAuthServerHandler::answerFor(const QString &path, const QMap<QString, QString> &query, bool *handled)
{
    *handled = true;
    if (path == QLatin1String("/zvoa/done")) {
        // Raised from the GUI thread, a little after the page went out.
        zvTsanQueuedCall(auth, [] { QTimer::singleShot(10, [] { ZvloudAuth::bringToFront(); }); });
        return defaultHeader(200, "text/html") +
               "<html><head>\n<title>OAuth Success</title>\n</head>\n<body><pre>\n"
               "Success! You can now close this window, and continue in the application!\n"
               "</pre></body></html>\n";
    }
    if (path == QLatin1String("/zvoa")) {
        const QString code = query.value(QStringLiteral("code"));
        if (auth->acceptRedirect(query.value(QStringLiteral("state")), code)) {
            QByteArray header = defaultHeader(200, "text/html");
            header = header.mid(header.indexOf("\r\n") + 2); // keep the content-type line
            header = header.mid(header.indexOf("\r\n") + 2);
            return "HTTP/1.1 303 See Other\r\nLocation: /zvoa/done\r\nConnection: close\r\n" + header +
                   "<html><body><pre>\nRedirect\n<a href='/zvoa/done'>/zvoa/done</a>\n</pre></body></html>\n";
        }
        QByteArray line;
        const QString error = query.value(QStringLiteral("error"));
        if (!error.isEmpty())
            line = "Error: " + escapeHtml(error) + "\n";
        else if (!code.isEmpty())
            line = "Wronge state!\n";
        else
            line = "No code!\n";
        return defaultHeader(200, "text/html") + "<html><head>\n<title>OAuth Error</title>\n</head>\n<body><pre>\n" +
               line + "</pre></body></html>\n";
    }
    if (path.startsWith(QLatin1String("/zvloud/settoken_"))) {
        QString token;
        if (!auth->takeDashboardToken(path.mid(int(qstrlen("/zvloud/settoken_"))), &token))
            return withPrivacyHeaders(defaultHeader(403, "text/plain") + "Not Allowed\r\n");
        QMap<QString, QString> fields;
        fields.insert(QStringLiteral("zv_token"), token);
        return withPrivacyHeaders(
            postData(QUrl(auth->dashboardUrl() + QStringLiteral("/auth/kalveroapp"), QUrl::TolerantMode), fields));
    }
    if (path.startsWith(QLatin1String("/zvloud/updatesub"))) {
        if (auto api = zvapi)
            emit api->updateSub();
        return defaultHeader(200, "text/plain") + "ok\r\n";
    }
    if (path.startsWith(QLatin1String("/zvloud/buysub"))) {
        const auto api = zvapi;
        const auto names = api ? api->currentAccountNames() : std::pair<QString, QString>();
        QMap<QString, QString> fields;
        fields.insert(QStringLiteral("account"), names.first);
        fields.insert(QStringLiteral("account_label"), names.second);
        const int port = auth->server() ? auth->server()->serverPort() : 0;
        fields.insert(QStringLiteral("zv_sub_callback"),
                      QStringLiteral("http://127.0.0.1:%1/zvloud/updatesub").arg(port));
        return withPrivacyHeaders(
            postData(QUrl(auth->siteUrl() + QStringLiteral("/cloud-account/"), QUrl::TolerantMode), fields));
    }
    *handled = false;
    return QByteArray();
}

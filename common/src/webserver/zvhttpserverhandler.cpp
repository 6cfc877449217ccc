/*
 * Builds ready-made answers for handlers and keeps the version text they send along. The two
 * handle methods refuse their request by default, so a subclass overrides only what it serves.
 * postData builds a form page that submits itself and asks versionText for its last field. That
 * text comes from a process-wide provider guarded by one mutex, which may be set or replaced from
 * another thread at any time.
 */
#include "webserver/zvhttpserverhandler.h"

#include "text/zvtexttools.h"

#include <QCoreApplication>
#include <QMutex>

namespace {

QMutex providerMutex;
// Created on first use. Both callers hold providerMutex for as long as they use the returned
// reference.
std::function<QString()> &provider()
{
    static std::function<QString()> function;
    return function;
}

// Attribute text: quotes, ampersand and angle brackets become entities; line breaks are kept,
// so a forwarded value arrives exactly as it was received.
QByteArray attribute(const QString &text) { return encodeXmlEntities(text).toUtf8(); }

} // namespace

bool ZvHttpServerHandler::handlePost(QTcpSocket *, const QString &, const QMap<QString, QString> &) { return false; }

bool ZvHttpServerHandler::handleGet(QTcpSocket *, const QString &, const QMap<QString, QString> &) { return false; }

QByteArray ZvHttpServerHandler::postData(const QUrl &target, const QMap<QString, QString> &values)
{
    QByteArray out;
    out += "HTTP/1.1 200 Ok\r\nConnection: close\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n";
    out += "<html><body><pre>\n";
    // The encoded URL is plain ASCII, so Latin-1 loses nothing, but an ampersand between query
    // items must still be escaped inside the attribute.
    out += "<form action='" + attribute(QString::fromLatin1(target.toEncoded())) +
           "' method='POST' id='redir' name='redir'>";
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        out += "<input type='hidden' name='" + attribute(it.key()) + "' value='" + attribute(it.value()) + "'>";
    out += "<input type='hidden' name='zv_app_version' value='" + attribute(versionText()) + "'>";
    out += "</form>";
    out += "</pre></body></html>\n";
    // The script follows the form because document.redir must already exist when it runs.
    out += "<script type='text/javascript'>document.redir.submit();</script>\n";
    return out;
}

QByteArray ZvHttpServerHandler::defaultHeader(int status, const QByteArray &contentType)
{
    QByteArray out;
    // Other codes keep their number and get a filler phrase: 404 goes out as "404 Unknown".
    if (status == 200)
        out += "HTTP/1.1 200 OK\r\n";
    else if (status == 403)
        out += "HTTP/1.1 403 Not Allowed\r\n";
    else
        out += "HTTP/1.1 " + QByteArray::number(status) + " Unknown\r\n";
    out += "Connection: close\r\n";
    out += "Content-Type: " + contentType + "; charset=\"utf-8\"\r\n";
    out += "\r\n";
    return out;
}

void ZvHttpServerHandler::setVersionTextProvider(std::function<QString()> function)
{
    QMutexLocker lock(&providerMutex);
    provider() = std::move(function);
}

QString ZvHttpServerHandler::versionText()
{
    // The provider is copied under the lock and called after its release. Called inside, a
    // provider that itself came back to versionText would deadlock, as the mutex is not recursive.
    std::function<QString()> function;
    {
        QMutexLocker lock(&providerMutex);
        function = provider();
    }
    if (function)
        return function();
    return QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
}

/*
 * Turns a local help path into a redirect to the online documentation. handleGet claims the paths
 * under the marker and lets targetFor build the address from the base, the version derived from
 * the build's label and the remaining path parts. The base can be replaced at run time; a mutex
 * guards that shared override.
 */
#include "webserver/zvapphelpredirect.h"

#include <QMutex>
#include <QTcpSocket>
#include <QUrl>

namespace {

const char marker[] = "/doc_redir/";

QMutex baseMutex;
QString &baseOverride()
{
    static QString base;
    return base;
}

} // namespace

QString ZvAppHelpRedirect::documentationVersion(const QString &versionLabel)
{
    // The test is case-sensitive and comes first: "7.1beta2" gives "beta", while "7.1.2" gives
    // "7".
    if (versionLabel.contains(QLatin1String("beta")))
        return QStringLiteral("beta");
    return versionLabel.section(QLatin1Char('.'), 0, 0);
}

void ZvAppHelpRedirect::setDocumentationBase(const QString &base)
{
    // Plain http only for loopback hosts (tests); the documentation itself is https.
    const QUrl url(base);
    const bool loopback = url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost");
    // A refused base leaves the earlier setting in force; an empty one passes and clears the
    // override.
    if (!base.isEmpty() && url.scheme() != QLatin1String("https") &&
        !(url.scheme() == QLatin1String("http") && loopback))
        return;
    QMutexLocker lock(&baseMutex);
    baseOverride() = base;
}

QString ZvAppHelpRedirect::documentationBase()
{
    // The lock is held until the returned string has been made, so a concurrent change cannot
    // disturb the read.
    QMutexLocker lock(&baseMutex);
    return baseOverride().isEmpty() ? QStringLiteral(ZV_DOC_BASE_URL) : baseOverride();
}

QString ZvAppHelpRedirect::targetFor(const QString &path)
{
    QString target = documentationBase() + QStringLiteral("/doc/rundivo/") +
                     documentationVersion(QStringLiteral(ZV_DOC_VERSION_LABEL)) + QLatin1Char('/');
    const QStringList parts = path.split(QLatin1Char('/'));
    // "/doc_redir/skin/timer" splits into "", "doc_redir", "skin" and "timer", so the page begins
    // at index 2 and the result ends in "skin/timer/".
    for (int i = 2; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty())
            continue;
        // Encoded as a path segment: blanks, quotes or line breaks of the request cannot
        // break the header line or the page.
        target += QString::fromLatin1(QUrl::toPercentEncoding(parts.at(i))) + QLatin1Char('/');
    }
    return target;
}

bool ZvAppHelpRedirect::handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &)
{
    if (!path.startsWith(QLatin1String(marker)))
        return false;
    const QByteArray target = targetFor(path).toUtf8();
    QByteArray response = "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + target +
                          "\r\nConnection: close\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"
                          "<html><body><pre>\n307 Temporary Redirect\n<a href='" +
                          target + "'>" + target + "</a>\n</pre></body></html>\n";
    // With a null or closed socket nothing is written, yet the request still counts as handled.
    if (socket && socket->isOpen()) {
        socket->write(response);
        socket->flush();
    }
    return true;
}

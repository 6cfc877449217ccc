/*
 * Turns the bytes of an update feed into at most one release to offer. read parses the body, walks
 * the items of the channel and keeps the highest version above the running build whose download
 * address passes isAllowedAddress. Nothing is shared between calls: the result goes out through
 * best, which is reset first, so a failed read leaves version 0.
 */
#include "zvsparkle/zvappcast.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHostAddress>

namespace {

QDomElement firstChild(const QDomElement &parent, const QString &name) { return parent.firstChildElement(name); }

} // namespace

QString ZvAppcast::getOsString() { return QStringLiteral("linux64"); }

// A text with dots, such as "1.2", fails to parse and gives 0, and then any positive feed version
// counts as newer.
quint32 ZvAppcast::buildFromVersion(const QString &version)
{
    QString digits = version.toLower();
    digits.remove(QLatin1Char('m'));
    digits.remove(QLatin1Char('s'));
    bool ok = false;
    const uint value = digits.toUInt(&ok, 10);
    return ok ? quint32(value) : 0;
}

bool ZvAppcast::isAllowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

ZvAppcast::Outcome ZvAppcast::read(const QByteArray &body, qint64 runningBuild, Release *best, QString *error)
{
    *best = Release();
    if (body.size() > MaxFeedBytes) {
        if (error)
            *error = QStringLiteral("Error: feed larger than %1 bytes").arg(MaxFeedBytes);
        return NotXml;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(body, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("Error: %1 in line %2 column %3").arg(message).arg(line).arg(column);
        return NotXml;
    }
    const QDomElement rss = document.documentElement();
    // Well-formed XML with another root counts as read with no release, not as an error.
    if (rss.tagName() != QLatin1String("rss"))
        return Read;
    const QDomElement channel = firstChild(rss, QStringLiteral("channel"));
    for (QDomElement item = channel.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item"))) {
        Release release;
        for (QDomElement child = item.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString name = child.tagName();
            if (name == QLatin1String("title")) {
                release.title = child.text().trimmed();
            } else if (name == QLatin1String("description")) {
                release.description = child.text().trimmed();
            } else if (name == QLatin1String("sparkle:releaseNotesLink")) {
                release.releaseNotesLink = QUrl(child.text().trimmed());
            } else if (name == QLatin1String("enclosure")) {
                // This skips the enclosure, not the item. If no other enclosure fills downloadUrl,
                // it stays empty and the item is dropped below.
                if (!child.attribute(QStringLiteral("sparkle:os")).isEmpty())
                    continue;
                bool ok = false;
                release.version = child.attribute(QStringLiteral("sparkle:version")).toLongLong(&ok, 10);
                if (!ok)
                    release.version = 0;
                release.shortVersion = child.attribute(QStringLiteral("sparkle:shortVersionString"));
                release.downloadUrl = QUrl(child.attribute(QStringLiteral("url")));
            }
        }
        // A download that is not https is never offered.
        if (!isAllowedAddress(release.downloadUrl))
            continue;
        // With build 7002 and items 7001, 7005, 7003, only 7005 is kept. On equal versions the
        // first item wins, and version 0 from an unreadable number never passes.
        if (release.version > runningBuild && release.version > best->version) {
            if (release.shortVersion.isEmpty())
                release.shortVersion = QString::number(release.version);
            *best = release;
        }
    }
    return Read;
}

/*
 * Maps each entry to a base URL, taken from an override if there is one and from a table of
 * defaults otherwise. address() builds on base(), so an override changes both. Overrides must pass
 * isAllowedAddress() and are cut down to scheme, host and port before they are stored.
 */
#include "system/zvoutsideaddresses.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace ZvOutsideAddresses {
namespace {

// No default case, so compilers can warn when a new entry has no base here.
QUrl defaultBase(Entry entry)
{
    switch (entry) {
    case YoutubeDataApi: return QUrl(QStringLiteral("https://www.googleapis.com"));
    case VimeoDataApi:
    case VimeoRedirect: return QUrl(QStringLiteral("https://vimeo.com"));
    case MakerSite: return QUrl(QStringLiteral("https://www.zevrin-software.com"));
    case VimeoWebPage: return QUrl(QStringLiteral("https://www.vimeo.com"));
    case YoutubeWebPage:
    case YoutubeEmbed:
    case YoutubeIframeApi: return QUrl(QStringLiteral("https://www.youtube.com"));
    case VimeoPlayer:
    case VimeoPlayerApi: return QUrl(QStringLiteral("https://player.vimeo.com"));
    case PoeditSite: return QUrl(QStringLiteral("https://poedit.net"));
    case CloudSite: return QUrl(QStringLiteral("https://www.zevrin-software.com"));
    case CloudApi: return QUrl(QStringLiteral("https://api.zevrin.cloud"));
    case CloudDashboard: return QUrl(QStringLiteral("https://dashboard.zevrin.cloud"));
    case CloudHostingTerms: return QUrl(QStringLiteral("https://www.zevrin-software.com"));
    }
    return QUrl();
}

// An empty path makes address() answer an empty string.
QString path(Entry entry)
{
    switch (entry) {
    case YoutubeEmbed: return QStringLiteral("/embed/");
    case VimeoPlayer: return QStringLiteral("/video/");
    case YoutubeIframeApi: return QStringLiteral("/iframe_api");
    case VimeoPlayerApi: return QStringLiteral("/api/player.js");
    case PoeditSite: return QStringLiteral("/");
    case CloudHostingTerms: return QStringLiteral("/cloud-hosting-terms/");
    default: return QString();
    }
}

// Guards overrides, which one thread may read through base() while another sets them.
QMutex overridesLock;
QHash<int, QUrl> overrides;

} // namespace

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QLatin1String("127"))
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255)
            return false;
    }
    return true;
}

bool isAllowedAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host())));
}

QUrl base(Entry entry)
{
    QMutexLocker lock(&overridesLock);
    const auto found = overrides.constFind(int(entry));
    return found != overrides.constEnd() ? *found : defaultBase(entry);
}

QString address(Entry entry)
{
    const QString p = path(entry);
    return p.isEmpty() ? QString() : base(entry).toString(QUrl::FullyEncoded) + p;
}

bool setForTesting(Entry entry, const QUrl &url)
{
    QMutexLocker lock(&overridesLock);
    if (url.isEmpty()) {
        overrides.remove(int(entry));
        return true;
    }
    if (!isAllowedAddress(url))
        return false;
    const QString scheme = url.scheme().toLower();
    QUrl clean;
    clean.setScheme(scheme);
    clean.setHost(url.host());
    clean.setPort(url.port());
    overrides.insert(int(entry), clean);
    return true;
}

} // namespace ZvOutsideAddresses

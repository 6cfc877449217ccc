#include "cloud/zvcloudaddresses.h"

#include "system/zvoutsideaddresses.h"

#include <QSettings>

namespace ZvCloudAddresses {
namespace {

QString fromSettings(const char *key, ZvOutsideAddresses::Entry entry, const QString &path = QString())
{
    QSettings settings;
    QString text = settings.value(QLatin1String(key)).toString().trimmed();
    if (text.isEmpty()) {
        text = ZvOutsideAddresses::address(entry);
        if (text.isEmpty())
            text = ZvOutsideAddresses::base(entry).toString(QUrl::FullyEncoded) + path;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!ZvOutsideAddresses::isAllowedAddress(url))
        return QString();
    while (text.endsWith(QLatin1Char('/')) && path.isEmpty())
        text.chop(1);
    return text;
}

} // namespace

QString site() { return fromSettings("zvloud/site_url", ZvOutsideAddresses::CloudSite); }
QString api() { return fromSettings("zvloud/api_url", ZvOutsideAddresses::CloudApi); }
QString dashboard() { return fromSettings("zvloud/dashboard_url", ZvOutsideAddresses::CloudDashboard); }
QString hostingTerms() { return fromSettings("zvloud/terms_url", ZvOutsideAddresses::CloudHostingTerms); }

void setAllForTesting(const QUrl &base)
{
    QSettings settings;
    const QString text = base.toString(QUrl::FullyEncoded);
    settings.setValue(QStringLiteral("zvloud/site_url"), text);
    settings.setValue(QStringLiteral("zvloud/api_url"), text);
    settings.setValue(QStringLiteral("zvloud/dashboard_url"), text);
    settings.setValue(QStringLiteral("zvloud/terms_url"), text + QStringLiteral("/cloud-hosting-terms/"));
}

} // namespace ZvCloudAddresses

/*
 * Works out the addresses the cloud client talks to. An address is looked up in two steps:
 * configured takes the text from the settings or the built-in source, and fromSettings passes it
 * on when isAllowedAddress accepts it. The settings are read again on every call, so a changed
 * setting counts from the next request on. apiRefusal repeats the check for the API address to
 * give the user a reason where api returns an empty string.
 */
#include "cloud/zvcloudaddresses.h"

#include "system/zvoutsideaddresses.h"

#include <QCoreApplication>
#include <QSettings>

namespace ZvCloudAddresses {
namespace {

// The setting is trimmed first, so one holding just spaces counts as unset. The path matters just
// for the last fallback, base plus path.
QString configured(const char *key, ZvOutsideAddresses::Entry entry, const QString &path)
{
    QSettings settings;
    QString text = settings.value(QLatin1String(key)).toString().trimmed();
    if (text.isEmpty()) {
        text = ZvOutsideAddresses::address(entry);
        if (text.isEmpty())
            text = ZvOutsideAddresses::base(entry).toString(QUrl::FullyEncoded) + path;
    }
    return text;
}

QString fromSettings(const char *key, ZvOutsideAddresses::Entry entry, const QString &path = QString())
{
    QString text = configured(key, entry, path);
    // StrictMode makes a malformed address invalid, where the tolerant parser would try to repair
    // it.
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

QString apiRefusal()
{
    const QString text = configured("zvloud/api_url", ZvOutsideAddresses::CloudApi, QString());
    const QUrl url(text, QUrl::StrictMode);
    if (ZvOutsideAddresses::isAllowedAddress(url))
        return QString();
    // Plain http with a host gets its own text, since there the scheme is what has to change.
    if (url.isValid() && url.scheme().toLower() == QLatin1String("http") && !url.host().isEmpty())
        return QCoreApplication::translate("ZvCloudAddresses",
                                           "The cloud address %1 was refused: an address outside this computer "
                                           "must use https.")
            .arg(text);
    return QCoreApplication::translate("ZvCloudAddresses",
                                       "The cloud address %1 was refused: it must be an https address.")
        .arg(text);
}

// Writes to the application's stored settings, so the addresses stay changed until the keys are
// set again or removed.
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

/*
 * Reads and writes a project's language, translation and cloud settings in its DOM node. Getters
 * supply a fallback for plain values that are not stored, while the three translation maps are
 * read without one. The language fallback is the only computed one: it comes from the system
 * locale through languageOfLocale.
 */
#include "project/config/rdvconfigobjectprojectsettings.h"

#include <QLocale>

RdvConfigObjectProjectSettings::RdvConfigObjectProjectSettings(QDomNode node)
    : ZvConfigNode(node)
{
}

QString RdvConfigObjectProjectSettings::languageOfLocale(const QLocale &locale)
{
    // The C locale (no language set, as on servers and in containers) reads as English.
    if (locale.language() == QLocale::C)
        return QStringLiteral("en");
    // QLocale::name gives language and territory joined by an underscore, so German for Germany,
    // "de_DE", becomes "de-DE".
    return locale.name().replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString RdvConfigObjectProjectSettings::language() const
{
    // The fallback is worked out at each call and not written back. A project without a stored
    // language can therefore read as "de-DE" on one computer and "en-US" on another until
    // setLanguage is called.
    return readValueString("language", languageOfLocale(QLocale::system()));
}
void RdvConfigObjectProjectSettings::setLanguage(const QString &value) { writeValueString("language", value); }

bool RdvConfigObjectProjectSettings::translateHotspotMedia() const
{
    // On unless a 0 is stored.
    return readValueInteger("translatehotspotmedia", 1) != 0;
}
void RdvConfigObjectProjectSettings::setTranslateHotspotMedia(bool value)
{
    writeValueInteger("translatehotspotmedia", value ? 1 : 0);
}

QString RdvConfigObjectProjectSettings::translationsPath() const
{
    // A relative folder name; this getter returns it as stored and does not resolve it.
    return readValueString("translationspath", QStringLiteral("translations"));
}
void RdvConfigObjectProjectSettings::setTranslationsPath(const QString &value)
{
    writeValueString("translationspath", value);
}

QVariantMap RdvConfigObjectProjectSettings::translationsAvailable() const
{
    return readValueMap("translationsavailable");
}
void RdvConfigObjectProjectSettings::setTranslationsAvailable(const QVariantMap &value)
{
    writeValueMap("translationsavailable", value);
}

QVariantMap RdvConfigObjectProjectSettings::translationsNames() const { return readValueMap("translationsnames"); }
void RdvConfigObjectProjectSettings::setTranslationsNames(const QVariantMap &value)
{
    writeValueMap("translationsnames", value);
}

QVariantMap RdvConfigObjectProjectSettings::translationsEnabled() const { return readValueMap("translationsenabled"); }
void RdvConfigObjectProjectSettings::settranslationsEnabled(const QVariantMap &value)
{
    // Writes the whole map under one key, so a caller changing one entry should read the map,
    // change it and pass all of it back.
    writeValueMap("translationsenabled", value);
}

QString RdvConfigObjectProjectSettings::cloudId() const { return readValueString("cloudid", QString()); }
void RdvConfigObjectProjectSettings::setCloudId(const QString &value) { writeValueString("cloudid", value); }

QString RdvConfigObjectProjectSettings::cloudAccountId() const { return readValueString("cloudaccountid", QString()); }
void RdvConfigObjectProjectSettings::setCloudAccountId(const QString &value)
{
    writeValueString("cloudaccountid", value);
}

/*
 * Interface to the project-wide settings, usable through methods or by property name. The three
 * translation maps are separate settings with separate keys, and nothing here keeps their entries
 * in step, so code that adds or drops a translation has to update each map it concerns.
 */
#pragma once

#include "config/zvconfignode.h"

// Enough for the reference parameter below; the source file includes the full header.
class QLocale;

// Element "projectsettings": language, translations and cloud identifiers of the project.
class RdvConfigObjectProjectSettings : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language WRITE setLanguage)
    Q_PROPERTY(bool translateHotspotMedia READ translateHotspotMedia WRITE setTranslateHotspotMedia)
    Q_PROPERTY(QString translationsPath READ translationsPath WRITE setTranslationsPath)
    Q_PROPERTY(QVariantMap translationsAvailable READ translationsAvailable WRITE setTranslationsAvailable)
    Q_PROPERTY(QVariantMap translationsNames READ translationsNames WRITE setTranslationsNames)
    Q_PROPERTY(QVariantMap translationsEnabled READ translationsEnabled WRITE settranslationsEnabled)
    Q_PROPERTY(QString cloudId READ cloudId WRITE setCloudId)
    Q_PROPERTY(QString cloudAccountId READ cloudAccountId WRITE setCloudAccountId)
public:
    explicit RdvConfigObjectProjectSettings(QDomNode node);

    // A project's language when it names none: the locale's name with "-" between language and
    // territory.
    static QString languageOfLocale(const QLocale &locale);
    // Falls back to languageOfLocale for the system locale, so the result can depend on the
    // computer.
    QString language() const;
    void setLanguage(const QString &value);
    bool translateHotspotMedia() const;
    void setTranslateHotspotMedia(bool value);
    QString translationsPath() const;
    void setTranslationsPath(const QString &value);
    // Returned by value: edits to the map reach the project only through the setter.
    QVariantMap translationsAvailable() const;
    void setTranslationsAvailable(const QVariantMap &value);
    QVariantMap translationsNames() const;
    void setTranslationsNames(const QVariantMap &value);
    QVariantMap translationsEnabled() const;
    // The lower-case "t" is part of the name that Q_PROPERTY refers to, so both must change
    // together.
    void settranslationsEnabled(const QVariantMap &value);
    QString cloudId() const;
    void setCloudId(const QString &value);
    QString cloudAccountId() const;
    void setCloudAccountId(const QString &value);
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Reads an appcast (RSS with the "sparkle:" attributes) and picks the newest release for
// this platform that is newer than the running build. Pure: no network, no widgets.
class ZvAppcast
{
public:
    // A body larger than this is refused like one that is not XML.
    static constexpr qint64 MaxFeedBytes = 4 * 1024 * 1024;

    struct Release
    {
        qint64 version = 0;
        QString shortVersion;
        QString title;
        QString description;
        QUrl releaseNotesLink;
        QUrl downloadUrl;
    };

    enum Outcome { NotXml, Read };

    // best.version stays 0 when no item is newer. error holds the parser's line when NotXml.
    static Outcome read(const QByteArray &body, qint64 runningBuild, Release *best, QString *error = nullptr);

    // The platform name an enclosure's "sparkle:os" would have to carry; items that name any
    // platform are never taken.
    static QString getOsString();
    // The running build from a version text: lower case, "m" and "s" dropped, then decimal;
    // 0 when that fails or does not fit 32 bits ("7002s" gives 7002).
    static quint32 buildFromVersion(const QString &version);
    // https anywhere, http only on a loopback host.
    static bool isAllowedAddress(const QUrl &url);
};

#pragma once

#include <QString>
#include <QStringList>

#include "system/zvresult.h"

// Writes "rundivo_player.js" into an output: the player source with a banner in front,
// the version and about-box markers replaced and the "//" lines dropped.
class ZvPlayerScript
{
public:
    struct Info
    {
        QString appNameVersion; // e.g. "Rundivo 4.0"
        QString version;        // the application version
        QString revision;       // the build revision
        QString buildDate;      // its last four characters are the year of the notice
        bool hideAboutBox = false;
    };

    // ":/resources/rundivo_player_gc.js", the built-in player.
    static QString defaultSource();

    static QStringList banner(const Info &info);
    // The source's lines as they are written (markers replaced, "//" lines dropped).
    static QStringList scriptLines(const QString &sourceText, const Info &info);

    // Writes the script to target (its folder is created); the error names the file that failed.
    static ZvResult<> write(const QString &source, const QString &target, const Info &info);
};

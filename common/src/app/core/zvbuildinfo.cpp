/*
 * Turns constants fixed at build time into the program's revision, commit and date values, with
 * parsers that also accept such texts from a caller.
 */
#include "app/core/zvbuildinfo.h"

#include "zvbuildrevision_p.h"

#include <QCoreApplication>
#include <QLocale>

QString zvBuildRevisionNumber() { return QStringLiteral(ZV_BUILD_REVISION_NUMBER); }

QString zvBuildCommitId() { return QStringLiteral(ZV_BUILD_COMMIT_ID); }

QString zvAppVerRevText(const QString &revision)
{
    return QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
           QLatin1Char('/') + revision;
}

QDate zvParseCompileDate(const QString &text)
{
    // Compilers write English month names, so the system locale must not be used here.
    // simplified() squeezes the padding blank: "Sep  1 2023" becomes "Sep 1 2023", which fits the
    // single "d".
    return QLocale(QStringLiteral("en_US")).toDate(text.simplified(), QStringLiteral("MMM d yyyy"));
}

QTime zvParseCompileTime(const QString &text)
{
    return QTime::fromString(text.simplified(), QStringLiteral("HH:mm:ss"));
}

QDate zvCompileDate() { return zvParseCompileDate(QStringLiteral(__DATE__)); }

QDateTime zvCompileDateTime() { return QDateTime(zvCompileDate(), zvParseCompileTime(QStringLiteral(__TIME__))); }

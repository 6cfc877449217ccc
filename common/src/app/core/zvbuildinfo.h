#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// When and from what the program was built. Readable without an application object,
// so the batch generator and the script banner use the same identity.

// The build number from the build system (decimal digits).
QString zvBuildRevisionNumber();
// The source revision id of the build (8 hexadecimal digits; empty outside a checkout).
QString zvBuildCommitId();
// "Name Version/revision" from the application's name and version.
QString zvAppVerRevText(const QString &revision);

QDate zvCompileDate();
QDateTime zvCompileDateTime();
// The compilers' texts: "Sep  1 2023" (a single-digit day padded with a blank), "15:29:41".
QDate zvParseCompileDate(const QString &text);
QTime zvParseCompileTime(const QString &text);

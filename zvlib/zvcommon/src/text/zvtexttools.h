#pragma once

#include <QByteArray>
#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPainter;

// Escaping for JavaScript string literals (pure ASCII, safe in '...' and "...").
QByteArray escapeJson(const QString &text);
QString encodeJson(const QString &text);

// Escaping for HTML content and XML; with onlyNonAscii only characters >= 128 are encoded.
QString encodeHtmlEntities(const QString &text);
QString encodeXmlEntities(const QString &text, bool onlyNonAscii = false);
QString removeHtmlTags(const QString &text);

QString percentEncode(const QString &text);
QString urlSafeString(const QString &text);

// Spaces a trailing "+" or "-" of a calc() expression; other texts pass unchanged.
QString sanitizeCssCalcString(const QString &text);

// Prefixes every line with n tabs.
QStringList srcIntend(QStringList lines, int n);

// Expands %c, %0c, %C ... patterns of a file-name template in place.
void expandPatternFilename(const QMap<QChar, QVariant> &patterns, QString &text);

// "1.235 MB" style size with the system locale.
QString formattedSize(qint64 bytes);

QString shortenString(const QString &text, int maxLen);
void shortenStringToFitWidth(QString &text, int width, QPainter *painter);
QString shortenFilePath(const QString &path, int maxLen);

// Console-output display helpers: overwrite the start of the last line, follow carriage returns.
void zvReplaceChunk(QString &text, const QString &chunk);
QString zvParseCR(const QString &current, const QString &output);

bool validJsonString(const QString &text);
bool validJsonObject(const QString &text);
bool checkBrackets(const QString &text);
QString useDefault(const QString &text, const QString &fallback);

QString getTargetStringFromPanTiltFov(double pan, double tilt, double fov);
bool getPanTiltFovFromTargetString(const QString &text, double &pan, double &tilt, double &fov);

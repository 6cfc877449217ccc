#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The gettext subset exchanged with translation editors: escaping of quoted PO
// strings in both directions, the catalogue reader and a catalogue's language.

// Phrase id (msgid) to translation (msgstr), ordered by UTF-16 code units.
using ZvPhraseMap = QMap<QString, QString>;

// The text escaped for the inside of a PO string, as UTF-8.
QByteArray escapePo(const QString &text);
// The text that the characters between a PO string's quotes stand for.
QString descapePo(const QString &quoted);
// The msgid/msgstr pairs of a catalogue or template; the header entry, plural
// entries and obsolete entries are not kept.
ZvPhraseMap parsePoText(const QString &text);
// The "Language" header field with "_" as "-", else the file's base name.
QString getLanguageFromPOFile(const QString &text, const QString &fileName);
// Decodes a catalogue's bytes: UTF-8 unless a byte order mark names another
// Unicode encoding; line ends become "\n".
QString decodePoBytes(const QByteArray &bytes);

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QDomDocument;
class ZvConfigNode;

// The skin clipboard: XML text on the system clipboard (clipboard mode, never the selection
// buffer). Any program can put text there, so reading it is guarded like reading a skin file.
namespace SkinClipboard {

enum class Parsed {
    Xml,     // doc holds the document
    NotXml,  // plain text: the skin paste makes a text element of it
    Refused, // nested too deeply or expanding entities past the reader's limit: nothing is pasted
};

// Parses text after the skin reader's streaming pass; a refusal writes a debug line.
Parsed parse(const QString &text, QDomDocument *doc);

// A position key of a pasted record: missing, unreadable or not finite as a float reads as 0.
float readNumber(const ZvConfigNode &node, const QByteArray &key);

// The clipboard's text and picture; empty without a GUI application.
QString text();
QImage image();
void setText(const QString &text);

} // namespace SkinClipboard

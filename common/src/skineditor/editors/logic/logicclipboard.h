#pragma once

#include <QDomDocument>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(zvLogicEditorLog)

namespace LogicClipboard {

// The clipboard's text as a document whose root element is exactly rootTag; a null document
// for anything else. Nesting is checked before the text is parsed, so a hostile text builds
// no deep tree.
QDomDocument read(const QString &rootTag);
// Whether the clipboard holds such a document.
bool offers(const QString &rootTag);
// Puts the document's text, indented by 2, on the clipboard.
void write(const QDomDocument &document);

// A number as the logic texts store it: six significant digits where they read back to the
// same number, else the shortest text that does.
QString numberText(double value);

} // namespace LogicClipboard

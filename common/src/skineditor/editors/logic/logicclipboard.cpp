/*
 * Moves XML text to and from the system clipboard and formats numbers for it. read() filters in
 * steps, from empty text through the depth guard and the parser to the root tag, and every failure
 * gives the same null document. offers() is therefore a full read whose result is thrown away.
 */
#include "skineditor/editors/logic/logicclipboard.h"

#include "skin/skinxmlguard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

Q_LOGGING_CATEGORY(zvLogicEditorLog, "rundivo.skineditor.logic")

namespace LogicClipboard {

QDomDocument read(const QString &rootTag)
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return QDomDocument();
    QString error;
    int line = 0;
    int column = 0;
    if (!SkinXmlGuard::check(text, SkinXmlGuard::clipboardMaxDepth, &error, &line, &column)) {
        qCDebug(zvLogicEditorLog) << "clipboard refused:" << error << line << column;
        return QDomDocument();
    }
    QDomDocument document;
    if (!document.setContent(text))
        return QDomDocument();
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != rootTag)
        return QDomDocument();
    return document;
}

bool offers(const QString &rootTag) { return !read(rootTag).isNull(); }

void write(const QDomDocument &document) { QGuiApplication::clipboard()->setText(document.toString(2)); }

QString numberText(double value)
{
    const QString six = QString::number(value, 'g', 6);
    // 1234567 becomes 1.23457e+06, which reads back as 1234570, so the shortest exact form is
    // used.
    if (six.toDouble() == value)
        return six;
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace LogicClipboard

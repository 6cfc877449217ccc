/*
 * Reads and writes the system clipboard for the skin editor and sorts pasted text into XML, plain
 * text or refused input. parse() runs the streaming guard before it builds a DOM, and looks at
 * entity declarations just when the DOM parser fails.
 */
#include "skineditor/controller/skinclipboard.h"

#include "config/zvconfignode.h"
#include "skin/skinxmlguard.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QMimeData>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace {

// Whether the text declares entities in a DTD: a parse failure of such a text is an expansion
// the reader refused, not plain text that happens to start with "<".
bool declaresEntities(const QString &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The raw text is searched as well, for declarations that the reader's entity list does
        // not contain.
        if (token == QXmlStreamReader::DTD)
            return !reader.entityDeclarations().isEmpty() || reader.text().contains(QLatin1String("<!ENTITY"));
        // A DTD can stand only before the root element, so the first start tag settles the
        // question without reading the rest.
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Invalid)
            return false;
    }
    return false;
}

QClipboard *systemClipboard()
{
    // QGuiApplication::clipboard() needs a GUI application; in a console process the cast gives
    // null and the callers fall back to empty results.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

namespace SkinClipboard {

Parsed parse(const QString &text, QDomDocument *doc)
{
    QString error;
    int line = 0;
    int column = 0;
    // Must come before setContent(), which would otherwise build the whole tree of a text that is
    // nested too deeply.
    if (!SkinXmlGuard::check(text, SkinXmlGuard::clipboardMaxDepth, &error, &line, &column)) {
        qCDebug(zvSkinEditorLog) << "Paste refused:" << error << "at line" << line << "column" << column;
        return Parsed::Refused;
    }
    if (doc->setContent(text, &error, &line, &column))
        return Parsed::Xml;
    if (declaresEntities(text)) {
        qCDebug(zvSkinEditorLog) << "Paste refused:" << error << "at line" << line << "column" << column;
        return Parsed::Refused;
    }
    return Parsed::NotXml;
}

float readNumber(const ZvConfigNode &node, const QByteArray &key)
{
    const double value = node.readValueFloat(key, 0.0);
    // Checked as a double because converting a value outside float's range is undefined: 1e39
    // exceeds the maximum of about 3.4e38 and becomes 0.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    return float(value);
}

QString text()
{
    QClipboard *clipboard = systemClipboard();
    return clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
}

QImage image()
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return QImage();
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasImage())
        return QImage();
    return clipboard->image(QClipboard::Clipboard);
}

void setText(const QString &text)
{
    if (QClipboard *clipboard = systemClipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

} // namespace SkinClipboard

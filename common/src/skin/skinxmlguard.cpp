#include "skin/skinxmlguard.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Index of needle in text from `from`, or the end of text.
qsizetype skipPast(const QString &text, qsizetype from, QLatin1String needle)
{
    const qsizetype found = text.indexOf(needle, from);
    return found < 0 ? text.size() : found + needle.size();
}

// The deepest nesting of start tags by a light scan that skips comments, CDATA sections,
// processing instructions and quoted attribute values: exact for well-formed XML, a fraction of
// a full reader's time. -1 for a declaration (DOCTYPE) it does not follow.
int scannedDepth(const QString &text)
{
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    int depth = 0;
    int deepest = 0;
    qsizetype i = 0;
    while (i < size) {
        if (chars[i] != QLatin1Char('<')) {
            ++i;
            continue;
        }
        ++i;
        if (i >= size)
            break;
        const QChar next = chars[i];
        if (next == QLatin1Char('/')) {
            --depth;
            i = skipPast(text, i, QLatin1String(">"));
        } else if (next == QLatin1Char('?')) {
            i = skipPast(text, i, QLatin1String("?>"));
        } else if (next == QLatin1Char('!')) {
            if (QStringView(text).mid(i, 3) == QLatin1String("!--"))
                i = skipPast(text, i + 3, QLatin1String("-->"));
            else if (QStringView(text).mid(i, 8) == QLatin1String("![CDATA["))
                i = skipPast(text, i + 8, QLatin1String("]]>"));
            else
                return -1;
        } else {
            deepest = std::max(deepest, ++depth);
            QChar quote;
            QChar previous;
            while (i < size) {
                const QChar c = chars[i];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('>')) {
                    break;
                }
                previous = c;
                ++i;
            }
            if (previous == QLatin1Char('/'))
                --depth;
            ++i;
        }
    }
    return deepest;
}

} // namespace

namespace SkinXmlGuard {

QString depthError(int depthLimit)
{
    return QCoreApplication::translate("Skin", "elements nested deeper than %1 levels").arg(depthLimit);
}

bool check(const QString &text, QString *error, int *line, int *column)
{
    return check(text, maxDepth, error, line, column);
}

bool check(const QString &text, int depthLimit, QString *error, int *line, int *column)
{
    // Most files are far from the limit: the full reader only runs to find the place of a refusal.
    const int scanned = scannedDepth(text);
    if (scanned >= 0 && scanned <= depthLimit)
        return true;
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > depthLimit) {
                *error = depthError(depthLimit);
                *line = int(reader.lineNumber());
                *column = int(reader.columnNumber());
                return false;
            }
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Invalid: return true; // the parser reports it
        default: break;
        }
    }
    return true;
}

} // namespace SkinXmlGuard

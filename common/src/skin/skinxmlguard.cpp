#include "skin/skinxmlguard.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace SkinXmlGuard {

bool check(const QString &text, QString *error, int *line, int *column)
{
    return check(text, maxDepth, error, line, column);
}

bool check(const QString &text, int depthLimit, QString *error, int *line, int *column)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > depthLimit) {
                *error = QCoreApplication::translate("Skin", "elements nested deeper than %1 levels").arg(depthLimit);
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

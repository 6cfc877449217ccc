#include "skin/skinxmlguard.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace SkinXmlGuard {

bool check(const QString &text, QString *error, int *line, int *column)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                *error = QCoreApplication::translate("Skin", "elements nested deeper than %1 levels").arg(maxDepth);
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

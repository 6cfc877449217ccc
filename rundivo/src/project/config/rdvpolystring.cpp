#include "project/config/rdvpolystring.h"

#include <QRegularExpression>

QString generatePolyString(const QPolygon &polygon)
{
    QString text;
    for (const QPoint &point : polygon)
        text += QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y());
    return text;
}

void parsePolyString(const QString &text, QPolygon *polygon)
{
    if (!polygon)
        return;
    // The closing parenthesis is optional: old writers left some out.
    static const QRegularExpression pattern(QStringLiteral("\\((-?\\d+),(-?\\d+)\\)*"));
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Numbers outside the int range read as 0.
        polygon->append(QPoint(match.capturedView(1).toInt(), match.capturedView(2).toInt()));
    }
}

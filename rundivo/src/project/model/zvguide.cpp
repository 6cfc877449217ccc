/*
 * Converts a guide between its stored position and pixels from the centre, and between a record
 * and its text form. Both texts are plain joins, with "/" between fields and "|" between guides,
 * and reading splits them the same way.
 */
#include "project/model/zvguide.h"

#include "config/zvkeywordlookup.h"

#include <QStringList>

int ZvGuide::getPixelPosition(int size) const
{
    // Percent counts from the edge, so half the size is taken off: 25 percent of 200 is 50, which
    // is -50 from the centre. setPosition turns -50 back into 25.
    if (unit == GuideUnitPercent)
        return int(double(size) * position / 100.0) - size / 2;
    return int(position);
}

void ZvGuide::setPosition(int pixel, int size)
{
    // A size of 0 has no percentage; the position becomes 0 instead of dividing by zero.
    if (unit == GuideUnitPercent)
        position = size != 0 ? double(pixel + size / 2) / double(size) * 100.0 : 0.0;
    else
        position = pixel;
}

QString ZvGuide::toString() const
{
    return QStringList{ id,
                        orientation == Qt::Horizontal ? QStringLiteral("1") : QStringLiteral("0"),
                        QString::number(position, 'f', 2),
                        zvMapText(objectGuideUnitMap, unit),
                        mirrored ? QStringLiteral("1") : QStringLiteral("0"),
                        locked ? QStringLiteral("1") : QStringLiteral("0") }
        .join(QLatin1Char('/'));
}

void ZvGuide::fromString(const QString &text)
{
    // Fields that are missing keep a fresh record's values.
    const QStringList f = text.split(QLatin1Char('/'));
    // An index past the end gives an empty string, so a short text reads without a range error.
    const auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
    id = field(0);
    orientation = field(1) == QLatin1String("1") ? Qt::Horizontal : Qt::Vertical;
    position = field(2).toDouble(); // C locale; 0 when no number
    unit = zvMapValue(objectGuideUnitMap, field(3), GuideUnitPixels);
    mirrored = field(4) == QLatin1String("1");
    locked = field(5) == QLatin1String("1");
    global = true;
}

QString ZvGuide::listToString(const QList<ZvGuide *> &guides)
{
    QStringList parts;
    for (const ZvGuide *g : guides)
        parts.append(g->toString());
    return parts.join(QLatin1Char('|'));
}

QList<ZvGuide *> ZvGuide::listFromString(const QString &text)
{
    QList<ZvGuide *> list;
    // Skipping empty parts makes an empty text an empty list instead of one blank guide.
    const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        auto *g = new ZvGuide;
        g->fromString(part);
        list.append(g);
    }
    return list;
}

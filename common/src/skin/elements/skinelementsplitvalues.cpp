/*
 * Converts between lists in memory and string lists in a config node. The writers store as many
 * entries as they are given, while the readers accept exactly four, so callers have to keep their
 * lists at four.
 */
#include "skin/elements/skinelementsplitvalues.h"

#include "config/zvconfignode.h"

#include <QStringList>

namespace SplitValues {

void readInts(const ZvConfigNode &node, const ZvConfigKey &key, QList<int> *values)
{
    const QStringList stored = node.readValueStringList(key, QStringList());
    // Leaves the caller's values as they are, so its defaults survive a missing tag.
    if (stored.size() != 4)
        return;
    values->clear();
    for (const QString &text : stored)
        values->append(text.toInt()); // no number (or out of range) gives 0
}

void writeInts(ZvConfigNode *node, const ZvConfigKey &key, const QList<int> &values)
{
    QStringList texts;
    for (int value : values)
        texts.append(QString::number(value));
    node->writeValueStringList(key, texts);
}

void readColors(const ZvConfigNode &node, const ZvConfigKey &key, QList<QColor> *values)
{
    const QStringList stored = node.readValueStringList(key, QStringList());
    if (stored.size() != 4)
        return;
    values->clear();
    // Text that names no colour gives an invalid QColor but still fills its place in the list.
    for (const QString &text : stored)
        values->append(QColor(text));
}

void writeColors(ZvConfigNode *node, const ZvConfigKey &key, const QList<QColor> &values)
{
    QStringList texts;
    // Red with an alpha of 128 becomes #80ff0000.
    for (const QColor &color : values)
        texts.append(color.name(QColor::HexArgb));
    node->writeValueStringList(key, texts);
}

} // namespace SplitValues

#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>

#include "config/zvconfignode.h"

// The four-entry lists of box elements (radii, border widths and colours, paddings):
// one sibling tag per entry; a stored list is taken only when it has exactly four.
namespace SplitValues {

void readInts(const ZvConfigNode &node, const ZvConfigKey &key, QList<int> *values);
void writeInts(ZvConfigNode *node, const ZvConfigKey &key, const QList<int> &values);
void readColors(const ZvConfigNode &node, const ZvConfigKey &key, QList<QColor> *values);
// Each colour as its ARGB name ("#aarrggbb").
void writeColors(ZvConfigNode *node, const ZvConfigKey &key, const QList<QColor> &values);

} // namespace SplitValues

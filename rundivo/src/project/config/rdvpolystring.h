#pragma once

#include <QPolygon>
#include <QString>

// The stored form of one outline: every point as "(" x "," y ")", without
// separators, e.g. "(10,20)(30,20)(30,40)". The empty polygon is the empty text.
QString generatePolyString(const QPolygon &polygon);
// Appends the points found in the text; text between points is ignored.
void parsePolyString(const QString &text, QPolygon *polygon);

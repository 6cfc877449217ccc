#pragma once

#include <QMap>
#include <QMultiMap>
#include <QString>

// Lookups on the keyword maps. They only read: the maps are shared with the
// preview worker thread without a lock, so nothing may ever insert into them.

// Value to text (keyword, display name, CSS or script text); empty when the
// map holds no entry for the value.
template <typename E> inline QString zvMapText(const QMap<E, QString> &map, E value) { return map.value(value); }

// For the multi-keyword map: the keyword inserted last for the value.
template <typename E> inline QString zvMapText(const QMultiMap<E, QString> &map, E value) { return map.value(value); }

// Text to value: the first entry in ascending order of value whose text equals
// the whole text, letter case included; otherwise the fallback.
template <typename E> inline E zvMapValue(const QMap<E, QString> &map, const QString &text, E fallback)
{
    return map.key(text, fallback);
}

// Same for the multi-keyword map; among the pairs of one value the most
// recently inserted is visited first.
template <typename E> inline E zvMapValue(const QMultiMap<E, QString> &map, const QString &text, E fallback)
{
    return map.key(text, fallback);
}

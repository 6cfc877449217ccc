#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QList>
#include <QSet>
#include <QString>

// What a record holds that this reader does not know (from a newer or another writer), kept as
// XML text so that a save writes it back where it was.
struct SkinKeptXml
{
    struct Key
    {
        QString after; // tag of the sibling it followed; empty when it came first
        QString xml;
    };
    struct Item
    {
        int position = 0; // among the record's items of its tag, the kept ones counted
        QString xml;
    };
    QList<Key> keys;
    QList<Item> actions;  // "action"
    QList<Item> children; // "element"

    bool isEmpty() const { return keys.isEmpty() && actions.isEmpty() && children.isEmpty(); }

    // The direct children of record whose tags are neither read nor in structural.
    static QList<Key> unknownKeys(const QDomNode &record, const QSet<QByteArray> &read,
                                  const QSet<QString> &structural);
    static QString text(const QDomNode &node);
    // Puts the keys back into record: after their sibling when it was written, else at the end
    // of the plain keys; a key the writer wrote itself stays as written.
    static void restoreKeys(QDomNode record, const QList<Key> &keys);
    // Writes keys, actions and children back into the element's record.
    void restoreInto(QDomNode record) const;
};

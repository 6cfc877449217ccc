#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class ZvConfigNode;
struct ZvXmlNode;

// What a record holds that this reader does not know (from a newer or another writer), kept as
// XML text so that a save writes it back where it was.
struct SkinKeptXml
{
    struct Key
    {
        QString after; // tag of the sibling it followed; empty when it came first
        QString xml;
    };
    struct Attribute
    {
        QString tag;        // the key element it sat on; empty for the record itself
        int occurrence = 0; // which element of that tag, counted from 0
        QString name;
        QString value;
    };
    struct Item
    {
        int position = 0; // among the record's items of its tag, the kept ones counted
        QString xml;
        QStringList before; // as SkinKeptXml::before
    };
    // A known key whose text is none of the reader's keywords: written back as it came while
    // the writer writes the keyword it was read as (the field was not edited).
    // A key whose text holds comments or instructions has its whole content as written in text
    // (markup): the field shows the text without them.
    struct Value
    {
        QString tag;
        QString text;
        QString shown;
        bool markup = false;
    };
    // A comment or processing instruction among the record's children, after the occurrence-th
    // child element of tag (first when tag is empty). One that followed the last element record
    // of the list, with no element after it, stays at the end (last) whatever is added or deleted.
    // One written before an element record is that record's (before).
    struct Aside
    {
        QString tag;
        int occurrence = 0;
        QString xml;
        bool last = false;
    };
    // The comments and instructions written right before an element record: they go wherever
    // the element goes, and with it when it is deleted (undo brings them back with it).
    QStringList before;
    QList<Key> keys;
    QList<Attribute> attributes;
    QList<Aside> asides;
    QList<Value> values;
    QList<Item> actions;     // "action"
    QList<Item> modifiers;   // "modifier"
    QList<Item> logicBlocks; // "logicblock"
    QList<Item> children;    // "element"

    // A reader that shows an unknown value otherwise than as the fallback keyword says so.
    void showValueAs(const QString &tag, const QString &shown)
    {
        for (Value &value : values) {
            if (value.tag == tag)
                value.shown = shown;
        }
    }

    bool isEmpty() const
    {
        return keys.isEmpty() && attributes.isEmpty() && values.isEmpty() && asides.isEmpty() && before.isEmpty() &&
               actions.isEmpty() && modifiers.isEmpty() && logicBlocks.isEmpty() && children.isEmpty();
    }

    // For each child element record of record ("element"), in order, the comments and
    // instructions written right before it; empty when record holds none.
    static QList<QStringList> asidesBeforeRecords(const ZvConfigNode *record);

    // The direct children of record whose tags are neither read nor in structural.
    static QList<Key> unknownKeys(const QDomNode &record, const QSet<QByteArray> &read,
                                  const QSet<QString> &structural);
    // Takes the unknown keys and every attribute of record and of its keys (structural records
    // keep their own); records of their own (actions, children...) stay.
    void takeUnknown(const QDomNode &record, const QSet<QByteArray> &read, const QSet<QString> &structural);
    // The same of a record's element, in whichever tree it lives, and its unknown values.
    void takeUnknown(const ZvConfigNode *record, const QSet<QByteArray> &read, const QSet<QString> &structural);
    static QString text(const QDomNode &node);
    static QString text(const ZvConfigNode *record);
    // Puts the keys back into record: after their sibling when it was written, else at the end
    // of the plain keys; a key the writer wrote itself stays as written.
    static void restoreKeys(QDomNode record, const QList<Key> &keys);
    // Writes keys, attributes and records of their own back into the record.
    void restoreInto(QDomNode record) const;
    void restoreInto(ZvConfigNode *record) const;

    // Notes, while it lives, which keys a reader reads of node; keepInto then takes the rest.
    // Without keep it notes nothing and keeps nothing (pasted and inserted records).
    class Reading
    {
    public:
        Reading(ZvConfigNode *node, bool keep);
        ~Reading();
        Reading(const Reading &) = delete;
        Reading &operator=(const Reading &) = delete;

        // Records of their own, read by other readers, go in structural.
        void keepInto(SkinKeptXml *kept, const QSet<QString> &structural = QSet<QString>());

    private:
        ZvConfigNode *m_node;
        bool m_keep;
        QSet<QByteArray> m_read;
    };
};

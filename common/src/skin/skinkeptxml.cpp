#include "skin/skinkeptxml.h"

#include <QDomDocument>
#include <QTextStream>

namespace {

QDomNode imported(QDomDocument doc, const QString &xml)
{
    QDomDocument parsed;
    if (!parsed.setContent(xml))
        return QDomNode();
    return doc.importNode(parsed.documentElement(), true);
}

bool isItemTag(const QString &tag)
{
    return tag == QLatin1String("element") || tag == QLatin1String("action") || tag == QLatin1String("modifier") ||
           tag == QLatin1String("logicblock");
}

void restoreItems(QDomNode record, const QString &tag, const QList<SkinKeptXml::Item> &items)
{
    for (const SkinKeptXml::Item &item : items) {
        const QDomNode node = imported(record.ownerDocument(), item.xml);
        if (node.isNull())
            continue;
        int seen = 0;
        QDomElement last;
        QDomElement at;
        for (QDomElement e = record.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
            if (seen++ == item.position) {
                at = e;
                break;
            }
            last = e;
        }
        if (!at.isNull())
            record.insertBefore(node, at);
        else if (!last.isNull())
            record.insertAfter(node, last);
        else
            record.appendChild(node);
    }
}

} // namespace

QString SkinKeptXml::text(const QDomNode &node)
{
    QString xml;
    QTextStream stream(&xml);
    node.save(stream, -1);
    return xml;
}

QList<SkinKeptXml::Key> SkinKeptXml::unknownKeys(const QDomNode &record, const QSet<QByteArray> &read,
                                                 const QSet<QString> &structural)
{
    QList<Key> keys;
    QString after;
    for (QDomElement e = record.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (!structural.contains(tag) && !read.contains(tag.toUtf8()))
            keys.append({ after, text(e) });
        after = tag;
    }
    return keys;
}

void SkinKeptXml::restoreKeys(QDomNode record, const QList<Key> &keys)
{
    QSet<QString> written;
    for (QDomElement e = record.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        written.insert(e.tagName());
    for (const Key &key : keys) {
        const QDomNode node = imported(record.ownerDocument(), key.xml);
        if (node.isNull() || written.contains(node.nodeName()))
            continue;
        QDomElement anchor = key.after.isEmpty() ? QDomElement() : record.firstChildElement(key.after);
        // A list key is a run of its tag: the key goes after the whole run.
        while (!anchor.isNull() && anchor.nextSiblingElement().tagName() == key.after)
            anchor = anchor.nextSiblingElement();
        if (!anchor.isNull()) {
            record.insertAfter(node, anchor);
            continue;
        }
        QDomNode before = record.firstChild();
        if (!key.after.isEmpty()) {
            while (!before.isNull() && !(before.isElement() && isItemTag(before.nodeName())))
                before = before.nextSibling();
        }
        if (before.isNull())
            record.appendChild(node);
        else
            record.insertBefore(node, before);
    }
}

void SkinKeptXml::restoreInto(QDomNode record) const
{
    restoreKeys(record, keys);
    restoreItems(record, QStringLiteral("action"), actions);
    restoreItems(record, QStringLiteral("element"), children);
}

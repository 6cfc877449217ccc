#include "skin/skinkeptxml.h"

#include "config/zvconfignode.h"
#include "config/zvxmltree.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QTextStream>

namespace {

QDomNode imported(QDomDocument doc, const QString &xml)
{
    QDomDocument parsed;
    if (!parsed.setContent(xml))
        return QDomNode();
    return doc.importNode(parsed.documentElement(), true);
}

// Records of their own inside a record; plain keys come before them.
bool isItemTag(const QString &tag)
{
    static const QSet<QString> items{ QStringLiteral("element"),          QStringLiteral("action"),
                                      QStringLiteral("modifier"),         QStringLiteral("logicblock"),
                                      QStringLiteral("expression"),       QStringLiteral("condition"),
                                      QStringLiteral("filterexpression"), QStringLiteral("subcolor") };
    return items.contains(tag);
}

QDomElement nthChild(const QDomNode &record, const QString &tag, int occurrence)
{
    QDomElement e = record.firstChildElement(tag);
    for (int i = 0; i < occurrence && !e.isNull(); ++i)
        e = e.nextSiblingElement(tag);
    return e;
}

// The records of their own as the writer orders them; a kept one whose tag has no written
// sibling goes before the first record of a later tag.
const QStringList &itemOrder()
{
    static const QStringList order{ QStringLiteral("action"), QStringLiteral("modifier"), QStringLiteral("logicblock"),
                                    QStringLiteral("element") };
    return order;
}

bool isLaterItem(const QString &tag, const QString &than)
{
    const int at = itemOrder().indexOf(than);
    return at >= 0 && itemOrder().indexOf(tag) > at;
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
        if (at.isNull() && last.isNull()) {
            for (QDomElement e = record.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                if (isLaterItem(e.tagName(), tag)) {
                    at = e;
                    break;
                }
            }
        }
        if (!at.isNull())
            record.insertBefore(node, at);
        else if (!last.isNull())
            record.insertAfter(node, last);
        else
            record.appendChild(node);
    }
}

// The same rules over a tree read without a DOM.

ZvXmlNode *nextElement(const ZvXmlNode *e)
{
    const ZvXmlNode::Children &siblings = e->parent->children;
    for (qsizetype i = e->parent->indexOf(e) + 1; i < siblings.size(); ++i) {
        if (siblings[i]->isElement())
            return siblings[i];
    }
    return nullptr;
}

ZvXmlNode *nthChild(const ZvXmlNode *record, const QString &tag, int occurrence)
{
    for (ZvXmlNode *e : record->children) {
        if (e->isElement() && e->name() == tag && occurrence-- == 0)
            return e;
    }
    return nullptr;
}

QString xmlText(const ZvXmlNode *node)
{
    QString xml;
    ZvXmlTree::write(node, &xml, 0, -1);
    return xml;
}

void restoreItems(ZvXmlNode *record, const QString &tag, const QList<SkinKeptXml::Item> &items)
{
    for (const SkinKeptXml::Item &item : items) {
        ZvXmlNode *node = record->tree->parseFragment(item.xml);
        if (!node)
            continue;
        int seen = 0;
        int last = -1;
        int at = -1;
        for (int i = 0; i < int(record->children.size()); ++i) {
            const ZvXmlNode *e = record->children[i];
            if (!e->isElement() || e->name() != tag)
                continue;
            if (seen++ == item.position) {
                at = i;
                break;
            }
            last = i;
        }
        for (int i = 0; at < 0 && last < 0 && i < int(record->children.size()); ++i) {
            const ZvXmlNode *e = record->children[i];
            if (e->isElement() && isLaterItem(e->name(), tag))
                at = i;
        }
        if (at >= 0)
            record->insert(at, node);
        else if (last >= 0)
            record->insert(last + 1, node);
        else
            record->append(node);
    }
}

void restoreKeys(ZvXmlNode *record, const QList<SkinKeptXml::Key> &keys)
{
    QSet<QString> written;
    for (const ZvXmlNode *e : record->children) {
        if (e->isElement())
            written.insert(e->name());
    }
    for (const SkinKeptXml::Key &key : keys) {
        ZvXmlNode *node = record->tree->parseFragment(key.xml);
        if (!node || written.contains(node->name()))
            continue;
        ZvXmlNode *anchor = key.after.isEmpty() ? nullptr : nthChild(record, key.after, 0);
        // A list key is a run of its tag: the key goes after the whole run.
        for (ZvXmlNode *next = anchor ? nextElement(anchor) : nullptr; next && next->name() == key.after;
             next = nextElement(next))
            anchor = next;
        if (anchor) {
            record->insert(record->indexOf(anchor) + 1, node);
            continue;
        }
        int before = 0;
        if (!key.after.isEmpty()) {
            while (before < int(record->children.size()) &&
                   !(record->children[before]->isElement() && isItemTag(record->children[before]->name())))
                ++before;
        }
        record->insert(before, node);
    }
}

} // namespace

QString SkinKeptXml::text(const ZvConfigNode *record)
{
    return record->xml ? xmlText(record->xml) : text(record->node);
}

void SkinKeptXml::takeUnknown(const ZvConfigNode *record, const QSet<QByteArray> &read, const QSet<QString> &structural)
{
    values.clear();
    for (const ZvUnknownValue &value : record->unknownValues())
        values.append({ value.key, value.text, value.shown });
    if (!record->xml) {
        takeUnknown(record->node, read, structural);
        return;
    }
    const ZvXmlNode *e = record->xml;
    // The record's structural and read tags marked once, in place of a look-up per key.
    const quint32 pass = zvXmlNewMark();
    for (const QString &tag : structural) {
        if (const ZvXmlTag *t = e->tree->findTag(tag))
            t->marks[0] = pass;
    }
    for (const ZvXmlNode *child : e->children) {
        // A key read once is read in every element of its tag.
        if (child->isElement() && (child->keyRead || (!read.isEmpty() && read.contains(child->key()))))
            child->tag->marks[1] = pass;
    }
    const auto isStructural = [pass](const ZvXmlNode *c) { return c->tag->marks[0] == pass; };
    const auto isRead = [pass](const ZvXmlNode *c) { return c->tag->marks[1] == pass; };
    keys.clear();
    const QString *after = nullptr;
    for (const ZvXmlNode *child : e->children) {
        if (!child->isElement())
            continue;
        if (!isStructural(child) && !isRead(child))
            keys.append({ after ? *after : QString(), xmlText(child) });
        after = &child->name();
    }
    attributes.clear();
    for (const auto &a : e->attributes)
        attributes.append({ QString(), 0, a.first, a.second });
    for (const ZvXmlNode *child : e->children) {
        // Unknown keys carry their attributes in their text; records keep their own.
        if (!child->isElement() || !child->hasAttributes())
            continue;
        if (isStructural(child) || !isRead(child))
            continue;
        int occurrence = 0;
        for (const ZvXmlNode *before : e->children) {
            if (before == child)
                break;
            if (before->isElement() && before->tag == child->tag)
                ++occurrence;
        }
        for (const auto &a : child->attributes)
            attributes.append({ child->name(), occurrence, a.first, a.second });
    }
}

void SkinKeptXml::restoreInto(ZvConfigNode *record) const
{
    for (const Value &value : values) {
        // An edit of the field writes another keyword: the edit wins.
        if (record->hasKey(value.tag.toUtf8()) && record->readValueString(value.tag.toUtf8(), QString()) == value.shown)
            record->writeValueString(value.tag.toUtf8(), value.text);
    }
    if (!record->xml) {
        restoreInto(record->node);
        return;
    }
    ZvXmlNode *e = record->xml;
    ::restoreKeys(e, keys);
    for (const Attribute &attribute : attributes) {
        // An attribute of a key that was not written again goes with it.
        ZvXmlNode *on = attribute.tag.isEmpty() ? e : nthChild(e, attribute.tag, attribute.occurrence);
        if (on && !on->hasAttribute(attribute.name))
            on->setAttribute(attribute.name, attribute.value);
    }
    restoreItems(e, QStringLiteral("action"), actions);
    restoreItems(e, QStringLiteral("modifier"), modifiers);
    restoreItems(e, QStringLiteral("logicblock"), logicBlocks);
    restoreItems(e, QStringLiteral("element"), children);
}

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

void SkinKeptXml::takeUnknown(const QDomNode &record, const QSet<QByteArray> &read, const QSet<QString> &structural)
{
    keys = unknownKeys(record, read, structural);
    attributes.clear();
    const auto take = [this](const QDomElement &e, const QString &tag, int occurrence) {
        const QDomNamedNodeMap all = e.attributes();
        for (int i = 0; i < all.count(); ++i) {
            const QDomAttr attribute = all.item(i).toAttr();
            attributes.append({ tag, occurrence, attribute.name(), attribute.value() });
        }
    };
    take(record.toElement(), QString(), 0);
    for (QDomElement e = record.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Unknown keys carry their attributes in their text; records keep their own.
        if (!e.hasAttributes())
            continue;
        const QString tag = e.tagName();
        if (structural.contains(tag) || !read.contains(tag.toUtf8()))
            continue;
        int occurrence = 0;
        for (QDomElement before = e.previousSiblingElement(tag); !before.isNull();
             before = before.previousSiblingElement(tag))
            ++occurrence;
        take(e, tag, occurrence);
    }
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
    for (const Attribute &attribute : attributes) {
        // An attribute of a key that was not written again goes with it.
        QDomElement on =
            attribute.tag.isEmpty() ? record.toElement() : nthChild(record, attribute.tag, attribute.occurrence);
        if (!on.isNull() && !on.hasAttribute(attribute.name))
            on.setAttribute(attribute.name, attribute.value);
    }
    restoreItems(record, QStringLiteral("action"), actions);
    restoreItems(record, QStringLiteral("modifier"), modifiers);
    restoreItems(record, QStringLiteral("logicblock"), logicBlocks);
    restoreItems(record, QStringLiteral("element"), children);
}

SkinKeptXml::Reading::Reading(ZvConfigNode *node, bool keep)
    : m_node(node)
    , m_keep(keep && node)
{
    if (m_keep)
        m_node->setReadKeys(&m_read);
}

SkinKeptXml::Reading::~Reading()
{
    if (m_keep)
        m_node->setReadKeys(nullptr);
}

void SkinKeptXml::Reading::keepInto(SkinKeptXml *kept, const QSet<QString> &structural)
{
    if (!m_keep) {
        kept->keys.clear();
        kept->attributes.clear();
        kept->values.clear();
        return;
    }
    kept->takeUnknown(m_node, m_read, structural);
}

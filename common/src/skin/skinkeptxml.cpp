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

// Element records own the comments and instructions written right before them (taken by
// their reader, see asidesBeforeRecords): the record that holds them leaves them out.
bool ownsAsidesBefore(QStringView tag, const QSet<QString> &structural)
{
    return tag == QLatin1String("element") && structural.contains(QStringLiteral("element"));
}

bool isAside(const QDomNode &node) { return node.isComment() || node.isProcessingInstruction(); }

// Where a node goes that comes before at: before the comments and instructions that are at's.
QDomNode beforeAsidesOf(QDomNode at)
{
    while (!at.isNull() && isAside(at.previousSibling()))
        at = at.previousSibling();
    return at;
}

// A comment or instruction read back for doc; null when the text holds none.
QDomNode importedAside(QDomDocument doc, const QString &xml)
{
    QDomDocument parsed;
    if (!parsed.setContent(QStringLiteral("<a>") + xml + QStringLiteral("</a>")))
        return QDomNode();
    return doc.importNode(parsed.documentElement().firstChild(), true);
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
            record.insertBefore(node, beforeAsidesOf(at));
        else if (!last.isNull())
            record.insertAfter(node, last);
        else
            record.appendChild(node);
        for (const QString &aside : item.before) {
            const QDomNode made = importedAside(record.ownerDocument(), aside);
            if (!made.isNull())
                record.insertBefore(made, node);
        }
    }
}

// The same rules over a tree read without a DOM.

QString xmlText(const ZvXmlNode *node)
{
    // On one line the neighbours change nothing, so the node is written as if alone: finding
    // its place among its siblings would cost a pass over them for every key kept.
    auto *alone = const_cast<ZvXmlNode *>(node);
    ZvXmlNode *parent = std::exchange(alone->parent, nullptr);
    QString xml;
    ZvXmlTree::write(node, &xml, 0, -1);
    alone->parent = parent;
    return xml;
}

// Makes order the record's children: nodes of the tree, each once.
void setChildren(ZvXmlNode *record, const std::vector<ZvXmlNode *> &order)
{
    if (record->holdsText) {
        // A sole text becomes a node of its own first, as any insertion makes it.
        ZvXmlNode *probe = record->tree->create(ZvXmlNode::Text, QString());
        record->append(probe);
        record->children.removeLast();
        std::vector<ZvXmlNode *> all(record->children.cbegin(), record->children.cend());
        all.insert(all.end(), order.begin(), order.end());
        record->children.clear();
        for (ZvXmlNode *node : all) {
            node->parent = record;
            record->children.append(node);
        }
        return;
    }
    record->children.clear();
    record->children.reserve(qsizetype(order.size()));
    for (ZvXmlNode *node : order) {
        node->parent = record;
        record->children.append(node);
    }
}

// A comment or instruction read back into the record's tree; null when the text holds none.
ZvXmlNode *asideNode(ZvXmlTree *tree, const QString &xml)
{
    ZvXmlNode *wrapper = tree->parseFragment(QStringLiteral("<a>") + xml + QStringLiteral("</a>"));
    if (!wrapper)
        return nullptr;
    for (ZvXmlNode *child : wrapper->children) {
        if (child->kind == ZvXmlNode::Comment || child->kind == ZvXmlNode::Instruction) {
            wrapper->children.clear();
            child->parent = nullptr;
            return child;
        }
    }
    return nullptr;
}

bool isAside(const ZvXmlNode *node) { return node->kind == ZvXmlNode::Comment || node->kind == ZvXmlNode::Instruction; }

// Where a node goes that comes before the child at index: before the comments and instructions
// that are that child's.
int beforeAsidesOf(const ZvXmlNode *record, int index)
{
    while (index > 0 && isAside(record->children[index - 1]))
        --index;
    return index;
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
            record->insert(beforeAsidesOf(record, at), node);
        else if (last >= 0)
            record->insert(last + 1, node);
        else
            record->append(node);
        for (const QString &xml : item.before) {
            if (ZvXmlNode *aside = asideNode(record->tree, xml))
                record->insert(record->indexOf(node), aside);
        }
    }
}

void restoreKeys(ZvXmlNode *record, const QList<SkinKeptXml::Key> &keys)
{
    if (keys.isEmpty())
        return;
    // The children as a linked list, so that each key goes in at no cost of its own however
    // many there are: after the first run of the tag it followed, first when it came first,
    // else at the end of the plain keys. A key the writer wrote itself stays as written.
    std::vector<ZvXmlNode *> nodes(record->children.cbegin(), record->children.cend());
    const int written = int(nodes.size());
    std::vector<int> next(nodes.size());
    std::vector<int> prev(nodes.size());
    for (int i = 0; i < written; ++i) {
        next[i] = i + 1 < written ? i + 1 : -1;
        prev[i] = i - 1;
    }
    int head = written > 0 ? 0 : -1;
    int tail = written - 1;
    QSet<const ZvXmlTag *> writtenTags;
    QHash<const ZvXmlTag *, int> first;
    int firstItem = -1;
    for (int i = 0; i < written; ++i) {
        const ZvXmlNode *e = nodes[i];
        if (!e->isElement())
            continue;
        writtenTags.insert(e->tag);
        if (!first.contains(e->tag))
            first.insert(e->tag, i);
        if (firstItem < 0 && isItemTag(e->name()))
            firstItem = beforeAsidesOf(record, i);
    }
    // The last element of each tag's first run found so far: runs grow only at their end.
    QHash<const ZvXmlTag *, int> runEnd;
    const auto nextElement = [&](int i) {
        for (i = next[i]; i >= 0 && !nodes[i]->isElement(); i = next[i]) {
        }
        return i;
    };
    const auto link = [&](int node, int before, int after) {
        prev[node] = after;
        next[node] = before;
        if (after >= 0)
            next[after] = node;
        else
            head = node;
        if (before >= 0)
            prev[before] = node;
        else
            tail = node;
    };
    for (const SkinKeptXml::Key &key : keys) {
        ZvXmlNode *node = record->tree->parseFragment(key.xml);
        if (!node || writtenTags.contains(node->tag))
            continue;
        const int index = int(nodes.size());
        nodes.push_back(node);
        next.push_back(-1);
        prev.push_back(-1);
        const ZvXmlTag *after = key.after.isEmpty() ? nullptr : record->tree->findTag(key.after);
        const auto found = after ? first.constFind(after) : first.cend();
        if (found != first.cend()) {
            int anchor = runEnd.value(after, *found);
            for (int more = nextElement(anchor); more >= 0 && nodes[more]->tag == after; more = nextElement(more))
                anchor = more;
            runEnd.insert(after, anchor);
            link(index, next[anchor], anchor);
        } else if (key.after.isEmpty()) {
            link(index, head, -1);
        } else if (firstItem >= 0) {
            link(index, firstItem, prev[firstItem]);
        } else {
            link(index, -1, tail);
        }
        if (!first.contains(node->tag))
            first.insert(node->tag, index);
    }
    std::vector<ZvXmlNode *> order;
    order.reserve(nodes.size());
    for (int i = head; i >= 0; i = next[i])
        order.push_back(nodes[i]);
    setChildren(record, order);
}

void restoreAsides(ZvXmlNode *record, const QList<SkinKeptXml::Aside> &asides)
{
    if (asides.isEmpty())
        return;
    std::vector<ZvXmlNode *> leading;
    std::vector<ZvXmlNode *> trailing;
    QHash<QPair<QString, int>, std::vector<ZvXmlNode *>> after;
    for (const SkinKeptXml::Aside &aside : asides) {
        ZvXmlNode *node = asideNode(record->tree, aside.xml);
        if (!node)
            continue;
        if (aside.last)
            trailing.push_back(node);
        else if (aside.tag.isEmpty())
            leading.push_back(node);
        else
            after[qMakePair(aside.tag, aside.occurrence)].push_back(node);
    }
    std::vector<ZvXmlNode *> order = leading;
    order.reserve(record->children.size() + asides.size());
    QHash<const ZvXmlTag *, int> seen;
    for (ZvXmlNode *child : record->children) {
        order.push_back(child);
        if (!child->isElement() || after.isEmpty())
            continue;
        const auto found = after.find(qMakePair(child->name(), seen[child->tag]++));
        if (found == after.end())
            continue;
        order.insert(order.end(), found->begin(), found->end());
        after.erase(found);
    }
    // Their element is gone: they stay, at the end, in their order.
    for (const SkinKeptXml::Aside &aside : asides) {
        const auto left = after.find(qMakePair(aside.tag, aside.occurrence));
        if (left == after.end())
            continue;
        order.insert(order.end(), left->begin(), left->end());
        after.erase(left);
    }
    order.insert(order.end(), trailing.begin(), trailing.end());
    setChildren(record, order);
}

// A node of a key's text as written there: a comment or instruction written alone ends its line.
QString inText(QString xml, bool aside)
{
    if (aside && xml.endsWith(QLatin1Char('\n')))
        xml.chop(1);
    return xml;
}

// Whether the writer wrote what the value was read as: the field was not edited. The text of a
// key with comments is as the file has it, so a number may be spelt otherwise ("140 ", "10.50").
bool readsAs(const QString &written, const SkinKeptXml::Value &value)
{
    if (written == value.shown || !value.markup)
        return written == value.shown;
    const QString shown = value.shown.trimmed();
    bool isNumber = false;
    bool wasNumber = false;
    const double number = written.toDouble(&isNumber);
    return written == shown || (isNumber && number == shown.toDouble(&wasNumber) && wasNumber);
}

// The key's content made the markup given (text with comments and instructions).
void setContent(ZvXmlNode *key, const QString &markup)
{
    ZvXmlNode *parsed =
        key ? key->tree->parseFragment(QStringLiteral("<a>") + markup + QStringLiteral("</a>")) : nullptr;
    if (!parsed)
        return;
    for (ZvXmlNode *c : key->children)
        c->parent = nullptr;
    key->children.clear();
    key->holdsText = false;
    key->value.clear();
    key->storedText = false;
    const ZvXmlNode::Children content = std::exchange(parsed->children, {});
    for (ZvXmlNode *c : content) {
        c->parent = key;
        key->children.push_back(c);
    }
}

void setContent(QDomElement key, const QString &markup)
{
    QDomDocument parsed;
    if (key.isNull() || !parsed.setContent(QStringLiteral("<a>") + markup + QStringLiteral("</a>")))
        return;
    while (key.hasChildNodes())
        key.removeChild(key.firstChild());
    for (QDomNode c = parsed.documentElement().firstChild(); !c.isNull(); c = c.nextSibling())
        key.appendChild(key.ownerDocument().importNode(c, true));
}

// A read key whose text holds comments or instructions: its content as written (xml), while the
// writer writes what it was read as (shown: an unreadable value's, else its text).
void keepAsWritten(QList<SkinKeptXml::Value> *values, const QString &tag, const QString &xml, const QString &text)
{
    for (SkinKeptXml::Value &value : *values) {
        if (value.tag == tag) {
            value.text = xml;
            value.markup = true;
            return;
        }
    }
    values->append({ tag, xml, text, true });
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
        QSet<QString> seen;
        for (QDomElement key = record->node.firstChildElement(); !key.isNull(); key = key.nextSiblingElement()) {
            const QString tag = key.tagName();
            if (structural.contains(tag) || !read.contains(tag.toUtf8()) || seen.contains(tag))
                continue;
            seen.insert(tag);
            bool marked = false;
            bool nested = false;
            for (QDomNode c = key.firstChild(); !c.isNull(); c = c.nextSibling()) {
                marked = marked || isAside(c);
                nested = nested || c.isElement();
            }
            if (!marked || nested)
                continue;
            QString xml;
            for (QDomNode c = key.firstChild(); !c.isNull(); c = c.nextSibling())
                xml += inText(text(c), isAside(c));
            keepAsWritten(&values, tag, xml, key.text());
        }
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
    const auto keepMarkup = [this, e](const ZvXmlNode *key, bool skip) {
        if (skip || key->holdsText || key->children.isEmpty())
            return;
        bool marked = false;
        for (const ZvXmlNode *c : key->children) {
            if (c->isElement())
                return;
            marked = marked || isAside(c);
        }
        // The reader reads the first key of a tag.
        if (!marked || e->child(key->tag) != key)
            return;
        QString xml;
        for (const ZvXmlNode *c : key->children)
            xml += inText(xmlText(c), isAside(c));
        keepAsWritten(&values, key->name(), xml, key->text());
    };
    asides.clear();
    QHash<const ZvXmlTag *, int> occurrences;
    const ZvXmlNode *previous = nullptr;
    int previousOccurrence = 0;
    qsizetype sincePrevious = -1; // the first aside after the last element
    for (const ZvXmlNode *child : e->children) {
        if (isAside(child)) {
            if (sincePrevious < 0)
                sincePrevious = asides.size();
            asides.append({ previous ? previous->name() : QString(), previousOccurrence, xmlText(child) });
            continue;
        }
        if (!child->isElement())
            continue;
        if (sincePrevious >= 0 && ownsAsidesBefore(child->name(), structural))
            asides.erase(asides.begin() + sincePrevious, asides.end());
        sincePrevious = -1;
        const int occurrence = occurrences[child->tag]++;
        previous = child;
        previousOccurrence = occurrence;
        keepMarkup(child, isStructural(child) || !isRead(child));
        // Unknown keys carry their attributes in their text; records keep their own.
        if (!child->hasAttributes() || isStructural(child) || !isRead(child))
            continue;
        for (const auto &a : child->attributes)
            attributes.append({ child->name(), occurrence, a.first, a.second });
    }
    for (qsizetype i = sincePrevious; i >= 0 && previous && i < asides.size(); ++i)
        asides[i].last = ownsAsidesBefore(previous->name(), structural);
}

void SkinKeptXml::restoreInto(ZvConfigNode *record) const
{
    for (const Value &value : values) {
        // An edit of the field writes another value: the edit wins.
        const QByteArray tag = value.tag.toUtf8();
        if (!record->hasKey(tag) || !readsAs(record->readValueString(tag, QString()), value))
            continue;
        if (!value.markup)
            record->writeValueString(tag, value.text);
        else if (record->xml)
            setContent(record->xml->child(tag), value.text);
        else
            setContent(record->node.firstChildElement(value.tag), value.text);
    }
    if (!record->xml) {
        restoreInto(record->node);
        return;
    }
    ZvXmlNode *e = record->xml;
    if (ZvXmlNode *parent = before.isEmpty() ? nullptr : e->parent) {
        // The writer has just appended the record: it is last most of the time.
        int at = parent->children.back() == e ? int(parent->children.size()) - 1 : parent->indexOf(e);
        for (const QString &xml : before) {
            if (ZvXmlNode *aside = asideNode(e->tree, xml))
                parent->insert(at++, aside);
        }
    }
    ::restoreKeys(e, keys);
    if (!attributes.isEmpty()) {
        // The keys that carry attributes found in one pass, and the names each has, so that
        // many attributes cost no look-up among the others.
        QHash<QPair<QString, int>, ZvXmlNode *> carriers;
        for (const Attribute &attribute : attributes) {
            if (!attribute.tag.isEmpty())
                carriers.insert(qMakePair(attribute.tag, attribute.occurrence), nullptr);
        }
        QHash<const ZvXmlTag *, int> occurrences;
        for (ZvXmlNode *child : e->children) {
            if (child->isElement() && !carriers.isEmpty()) {
                const auto found = carriers.find(qMakePair(child->name(), occurrences[child->tag]++));
                if (found != carriers.end())
                    *found = child;
            }
        }
        QHash<ZvXmlNode *, QSet<QString>> names;
        for (const Attribute &attribute : attributes) {
            // An attribute of a key that was not written again goes with it.
            ZvXmlNode *on =
                attribute.tag.isEmpty() ? e : carriers.value(qMakePair(attribute.tag, attribute.occurrence));
            if (!on)
                continue;
            auto known = names.find(on);
            if (known == names.end()) {
                known = names.insert(on, {});
                for (const auto &a : on->attributes)
                    known->insert(a.first);
            }
            if (!known->contains(attribute.name)) {
                known->insert(attribute.name);
                on->attributes.append({ attribute.name, attribute.value });
            }
        }
    }
    restoreItems(e, QStringLiteral("action"), actions);
    restoreItems(e, QStringLiteral("modifier"), modifiers);
    restoreItems(e, QStringLiteral("logicblock"), logicBlocks);
    restoreItems(e, QStringLiteral("element"), children);
    restoreAsides(e, asides);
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
    asides.clear();
    QHash<QString, int> occurrences;
    QString previous;
    int previousOccurrence = 0;
    qsizetype sincePrevious = -1;
    for (QDomNode child = record.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (isAside(child)) {
            if (sincePrevious < 0)
                sincePrevious = asides.size();
            asides.append({ previous, previousOccurrence, text(child) });
        } else if (child.isElement()) {
            if (sincePrevious >= 0 && ownsAsidesBefore(child.nodeName(), structural))
                asides.erase(asides.begin() + sincePrevious, asides.end());
            sincePrevious = -1;
            previousOccurrence = occurrences[previous = child.nodeName()]++;
        }
    }
    for (qsizetype i = sincePrevious; i >= 0 && i < asides.size(); ++i)
        asides[i].last = ownsAsidesBefore(previous, structural);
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
            before = beforeAsidesOf(before);
        }
        if (before.isNull())
            record.appendChild(node);
        else
            record.insertBefore(node, before);
    }
}

void SkinKeptXml::restoreInto(QDomNode record) const
{
    for (const QString &aside : before) {
        const QDomNode made = importedAside(record.ownerDocument(), aside);
        if (!made.isNull() && !record.parentNode().isNull())
            record.parentNode().insertBefore(made, record);
    }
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
    for (const Aside &aside : asides) {
        const QDomNode node = importedAside(record.ownerDocument(), aside.xml);
        if (node.isNull())
            continue;
        const QDomElement anchor =
            aside.tag.isEmpty() || aside.last ? QDomElement() : nthChild(record, aside.tag, aside.occurrence);
        if (!anchor.isNull())
            record.insertAfter(node, anchor);
        else if (aside.tag.isEmpty() && !aside.last)
            record.insertBefore(node, record.firstChild());
        else
            record.appendChild(node);
    }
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
        kept->asides.clear();
        return;
    }
    kept->takeUnknown(m_node, m_read, structural);
}

QList<QStringList> SkinKeptXml::asidesBeforeRecords(const ZvConfigNode *record)
{
    // The same rule as the record's own asides leave them out by (ownsAsidesBefore).
    QList<QStringList> found;
    QStringList pending;
    bool any = false;
    const auto element = [&](QStringView tag) {
        if (tag == QLatin1String("element")) {
            found.append(pending);
            any = any || !pending.isEmpty();
        }
        pending.clear();
    };
    if (record->xml) {
        for (const ZvXmlNode *child : record->xml->children) {
            if (isAside(child))
                pending.append(xmlText(child));
            else if (child->isElement())
                element(child->name());
        }
    } else {
        for (QDomNode child = record->node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (isAside(child))
                pending.append(text(child));
            else if (child.isElement())
                element(child.nodeName());
        }
    }
    return any ? found : QList<QStringList>();
}

#include "config/zvxmltree.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

void appendEscaped(QString *out, const QString &text, bool attribute)
{
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QLatin1String replacement;
        switch (d[i].unicode()) {
        case u'<': replacement = QLatin1String("&lt;"); break;
        case u'&': replacement = QLatin1String("&amp;"); break;
        case u'>':
            if (i >= 2 && d[i - 1] == u']' && d[i - 2] == u']')
                replacement = QLatin1String("&gt;");
            break;
        case u'\r': replacement = QLatin1String("&#xd;"); break;
        // Only an attribute's value escapes these: a text keeps them as they are.
        case u'"': replacement = attribute ? QLatin1String("&quot;") : QLatin1String(); break;
        case u'\n': replacement = attribute ? QLatin1String("&#xa;") : QLatin1String(); break;
        case u'\t': replacement = attribute ? QLatin1String("&#x9;") : QLatin1String(); break;
        default: break;
        }
        if (replacement.size() == 0)
            continue;
        out->append(d + copied, i - copied);
        out->append(replacement);
        copied = i + 1;
    }
    out->append(d + copied, n - copied);
}

void appendIndent(QString *out, int depth, int indent)
{
    if (indent >= 1)
        out->append(QString(depth * indent, QLatin1Char(' ')));
}

bool textAt(const ZvXmlNode::Children &siblings, qsizetype index)
{
    return index >= 0 && index < siblings.size() && siblings[index]->isText();
}

} // namespace

ZvXmlNode *ZvXmlNode::child(const QByteArray &key) const
{
    // Readers look up a hundred keys in records of a hundred: the size and first byte decide most.
    const qsizetype size = key.size();
    const char *bytes = key.constData();
    for (ZvXmlNode *c : children) {
        if (c->key.size() == size && size > 0 && c->key.at(0) == bytes[0] && c->kind == Element &&
            memcmp(c->key.constData(), bytes, size_t(size)) == 0)
            return c;
    }
    return nullptr;
}

QString ZvXmlNode::text() const
{
    if (isText() || holdsText)
        return value;
    // A key holds one text most of the time: that one is shared, not copied.
    if (children.size() == 1 && children.front()->isText())
        return children.front()->value;
    QString result;
    for (const ZvXmlNode *c : children) {
        if (c->isText())
            result += c->value;
        else if (c->kind == Element)
            result += c->text();
    }
    return result;
}

void ZvXmlNode::setSoleText(const QString &text)
{
    for (ZvXmlNode *c : children)
        c->parent = nullptr;
    children.clear();
    value = text;
    holdsText = true;
}

namespace {

// The held text as a node of its own, before another node joins it.
void spellOutText(ZvXmlNode *e)
{
    if (!e->holdsText)
        return;
    e->holdsText = false;
    ZvXmlNode *text = e->tree->create(ZvXmlNode::Text, e->value);
    text->parent = e;
    e->children.push_back(text);
    e->value = QString();
}

} // namespace

int ZvXmlNode::indexOf(const ZvXmlNode *c) const
{
    const auto found = std::find(children.begin(), children.end(), c);
    return found == children.end() ? -1 : int(found - children.begin());
}

void ZvXmlNode::append(ZvXmlNode *c)
{
    if (c->parent)
        c->parent->remove(c);
    spellOutText(this);
    c->parent = this;
    children.push_back(c);
}

void ZvXmlNode::insert(int index, ZvXmlNode *c)
{
    if (c->parent)
        c->parent->remove(c);
    spellOutText(this);
    c->parent = this;
    children.insert(children.cbegin() + qBound(0, index, int(children.size())), c);
}

void ZvXmlNode::remove(ZvXmlNode *c)
{
    const auto found = std::find(children.begin(), children.end(), c);
    if (found == children.end())
        return;
    children.erase(found);
    c->parent = nullptr;
}

ZvXmlNode *ZvXmlNode::appendElement(const QString &tag)
{
    ZvXmlNode *e = tree->create(Element, tag);
    append(e);
    return e;
}

ZvXmlNode *ZvXmlNode::appendElement(const QByteArray &key)
{
    ZvXmlNode *e = tree->createElement(key);
    append(e);
    return e;
}

QString ZvXmlNode::attribute(const QString &attributeName) const
{
    for (const auto &a : attributes) {
        if (a.first == attributeName)
            return a.second;
    }
    return QString();
}

bool ZvXmlNode::hasAttribute(const QString &attributeName) const
{
    for (const auto &a : attributes) {
        if (a.first == attributeName)
            return true;
    }
    return false;
}

void ZvXmlNode::setAttribute(const QString &attributeName, const QString &attributeValue)
{
    for (auto &a : attributes) {
        if (a.first == attributeName) {
            a.second = attributeValue;
            return;
        }
    }
    attributes.append({ attributeName, attributeValue });
}

ZvXmlNode *ZvXmlTree::element(QStringView tag)
{
    // Skins repeat a few dozen tags many thousand times: each is made once.
    const size_t h = qHash(tag);
    const Tag *found = nullptr;
    for (auto it = m_tagIndex.constFind(h); it != m_tagIndex.cend() && it.key() == h; ++it) {
        if (it.value()->name == tag) {
            found = it.value();
            break;
        }
    }
    if (!found) {
        m_tags.push_back({ tag.toString(), tag.toUtf8() });
        found = &m_tags.back();
        m_tagIndex.insert(h, found);
        m_keyIndex.insert(found->key, found);
    }
    return element(found);
}

ZvXmlNode *ZvXmlTree::element(const Tag *tag)
{
    m_nodes.emplace_back();
    ZvXmlNode *node = &m_nodes.back();
    node->tree = this;
    node->name = tag->name;
    node->key = tag->key;
    return node;
}

ZvXmlNode *ZvXmlTree::create(ZvXmlNode::Kind kind, const QString &nameOrValue)
{
    if (kind == ZvXmlNode::Element)
        return element(nameOrValue);
    m_nodes.emplace_back();
    ZvXmlNode *node = &m_nodes.back();
    node->tree = this;
    node->kind = kind;
    node->value = nameOrValue;
    return node;
}

ZvXmlNode *ZvXmlTree::createElement(const QByteArray &key)
{
    const Tag *found = m_keyIndex.value(key);
    return found ? element(found) : element(QString::fromUtf8(key));
}

ZvXmlNode *ZvXmlTree::setRoot(const QString &tag)
{
    m_root = create(ZvXmlNode::Element, tag);
    return m_root;
}

namespace {

// Reads the reader's nodes into top (null: the first element becomes the result).
template <typename MakeElement, typename MakeNode>
ZvXmlNode *readNodes(QXmlStreamReader &reader, MakeElement makeElement, MakeNode makeNode, bool *unsupported)
{
    ZvXmlNode *top = nullptr;
    ZvXmlNode *current = nullptr;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ZvXmlNode *e = makeElement(reader.qualifiedName());
            const QXmlStreamAttributes attributes = reader.attributes();
            e->attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute &a : attributes)
                e->attributes.append({ a.qualifiedName().toString(), a.value().toString() });
            if (current)
                current->append(e);
            else if (!top)
                top = e;
            current = e;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (current)
                current = current->parent;
            break;
        case QXmlStreamReader::Characters:
            if (!current)
                break;
            if (reader.isCDATA())
                current->append(makeNode(ZvXmlNode::CData, reader.text().toString()));
            else if (reader.isWhitespace())
                break;
            else if (current->children.empty() && !current->holdsText)
                current->setSoleText(reader.text().toString());
            else
                current->append(makeNode(ZvXmlNode::Text, reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            if (current)
                current->append(makeNode(ZvXmlNode::Comment, reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (current) {
                ZvXmlNode *pi = makeNode(ZvXmlNode::Instruction, reader.processingInstructionData().toString());
                pi->name = reader.processingInstructionTarget().toString();
                current->append(pi);
            }
            break;
        case QXmlStreamReader::EntityReference: *unsupported = true; break;
        default: break;
        }
    }
    return top;
}

} // namespace

bool ZvXmlTree::parse(const QString &text, QString *error, int *line, int *column)
{
    m_unsupported = false;
    QXmlStreamReader reader(text);
    m_root = read(reader, &m_unsupported);
    if (reader.hasError()) {
        if (error)
            *error = reader.errorString();
        if (line)
            *line = int(reader.lineNumber());
        if (column)
            *column = int(reader.columnNumber());
        m_root = nullptr;
        return false;
    }
    return m_root != nullptr;
}

ZvXmlNode *ZvXmlTree::parseFragment(const QString &text)
{
    QXmlStreamReader reader(text);
    bool unsupported = false;
    ZvXmlNode *top = read(reader, &unsupported);
    return reader.hasError() ? nullptr : top;
}

ZvXmlNode *ZvXmlTree::read(QXmlStreamReader &reader, bool *unsupported)
{
    reader.setNamespaceProcessing(false);
    return readNodes(
        reader, [this](QStringView tag) { return element(tag); },
        [this](ZvXmlNode::Kind kind, const QString &value) { return create(kind, value); }, unsupported);
}

namespace {

void appendStartTag(QString *out, const ZvXmlNode *e)
{
    out->append(QLatin1Char('<'));
    out->append(e->name);
    if (e->attributes.isEmpty())
        return;
    QList<QPair<QString, QString>> sorted = e->attributes;
    // By the bytes of the names, as saved files have always sorted them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.first.toUtf8() < b.first.toUtf8(); });
    for (const auto &a : qAsConst(sorted)) {
        out->append(QLatin1Char(' '));
        out->append(a.first);
        out->append(QLatin1String("=\""));
        appendEscaped(out, a.second, true);
        out->append(QLatin1Char('"'));
    }
}

void appendAll(QString *out, std::initializer_list<QStringView> parts)
{
    for (const QStringView part : parts)
        out->append(part);
}

// A node without children, between siblings that are text or not.
void writeLeaf(const ZvXmlNode *node, bool textBefore, bool textAfter, QString *out, int depth, int indent)
{
    switch (node->kind) {
    case ZvXmlNode::Text: appendEscaped(out, node->value, false); return;
    case ZvXmlNode::CData: appendAll(out, { u"<![CDATA[", node->value, u"]]>" }); return;
    case ZvXmlNode::Comment:
        if (!textBefore)
            appendIndent(out, depth, indent);
        // A comment may not end in "--->".
        appendAll(out, { u"<!--", node->value, node->value.endsWith(QLatin1Char('-')) ? u" -->" : u"-->" });
        if (!textAfter)
            out->append(QLatin1Char('\n'));
        return;
    case ZvXmlNode::Instruction: appendAll(out, { u"<?", node->name, u" ", node->value, u"?>\n" }); return;
    case ZvXmlNode::Element:
        if (!textBefore)
            appendIndent(out, depth, indent);
        appendStartTag(out, node);
        if (node->holdsText) {
            out->append(QLatin1Char('>'));
            appendEscaped(out, node->value, false);
            appendAll(out, { u"</", node->name, u">" });
        } else {
            out->append(QLatin1String("/>"));
        }
        if (!textAfter && indent != -1)
            out->append(QLatin1Char('\n'));
        return;
    }
}

} // namespace

void ZvXmlTree::write(const ZvXmlNode *node, QString *out, int depth, int indent)
{
    const ZvXmlNode *parent = node->parent;
    const int at = parent ? parent->indexOf(node) : -1;
    const bool textBefore = parent && textAt(parent->children, at - 1);
    const bool textAfter = parent && textAt(parent->children, at + 1);
    if (node->kind != ZvXmlNode::Element || node->children.empty()) {
        writeLeaf(node, textBefore, textAfter, out, depth, indent);
        return;
    }
    // Elements with children open here and close when their last child is written: a stack of
    // places in place of recursion, so deep trees use no deep stack.
    struct Place
    {
        const ZvXmlNode *element;
        qsizetype next;
        bool textAfter;
    };
    const auto open = [&](const ZvXmlNode *e, bool before, bool after, int level, std::vector<Place> *stack) {
        if (!before)
            appendIndent(out, level, indent);
        appendStartTag(out, e);
        out->append(QLatin1Char('>'));
        if (!e->children.front()->isText() && indent != -1)
            out->append(QLatin1Char('\n'));
        stack->push_back({ e, 0, after });
    };
    std::vector<Place> stack;
    open(node, textBefore, textAfter, depth, &stack);
    while (!stack.empty()) {
        Place &top = stack.back();
        const ZvXmlNode *e = top.element;
        const int level = depth + int(stack.size());
        if (top.next < e->children.size()) {
            const qsizetype i = top.next++;
            const ZvXmlNode *c = e->children[i];
            const bool before = textAt(e->children, i - 1);
            const bool after = textAt(e->children, i + 1);
            if (c->kind == ZvXmlNode::Element && !c->children.empty())
                open(c, before, after, level, &stack);
            else
                writeLeaf(c, before, after, out, level, indent);
            continue;
        }
        if (!e->children.back()->isText())
            appendIndent(out, level - 1, indent);
        appendAll(out, { u"</", e->name, u">" });
        if (!top.textAfter && indent != -1)
            out->append(QLatin1Char('\n'));
        stack.pop_back();
    }
}

QByteArray ZvXmlTree::toByteArray(int indent) const
{
    if (!m_root)
        return QByteArray();
    QString out;
    // About what a node takes in a skin: one growth in place of many.
    out.reserve(qsizetype(m_nodes.size()) * 40);
    write(m_root, &out, 0, indent);
    return out.toUtf8();
}

/*
 * Reads XML into a tree of nodes, lets callers search and edit it, and writes it back as text. The
 * tree owns nodes, tag records and short texts in blocks, so a node pointer holds until the tree
 * is destroyed, and removing a node only detaches it. parse() and parseFragment() both go through
 * read(), while toByteArray() goes through write(). An element with a single plain text holds it
 * in its own value, marked by holdsText, and has no children then; append() and insert() turn that
 * text into a child before they add another node.
 */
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
    // Start of the run not yet written. Unchanged characters are appended in runs and not one by
    // one: for "a<b" the loop writes "a" and the replacement at index 1, sets this to 2, and the
    // last append adds "b".
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QLatin1String replacement;
        switch (d[i].unicode()) {
        case u'<': replacement = QLatin1String("&lt;"); break;
        case u'&': replacement = QLatin1String("&amp;"); break;
        case u'>':
            // XML forbids "]]>" in plain text, so a ">" is escaped only after two closing
            // brackets; elsewhere it stays readable.
            if (i >= 2 && d[i - 1] == u']' && d[i - 2] == u']')
                replacement = QLatin1String("&gt;");
            break;
        // An XML reader turns a raw carriage return into a line feed, so it survives saving and
        // loading only as a character reference.
        case u'\r': replacement = QLatin1String("&#xd;"); break;
        // Only an attribute's value escapes these: a text keeps them as they are.
        case u'"': replacement = attribute ? QLatin1String("&quot;") : QLatin1String(); break;
        // In an attribute a raw line feed or tab would be read back as a space.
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

// Depth 2 with indent 4 gives 8 spaces. Indents 0 and -1 both add none; they differ in that -1
// also drops the line breaks around elements.
void appendIndent(QString *out, int depth, int indent)
{
    if (indent >= 1)
        out->append(QString(depth * indent, QLatin1Char(' ')));
}

// An index outside the list counts as no text, so callers can ask for the neighbours of the first
// and last child without a check.
bool textAt(const ZvXmlNode::Children &siblings, qsizetype index)
{
    return index >= 0 && index < siblings.size() && siblings[index]->isText();
}

} // namespace

namespace {

// Stands in for the tag of nodes that have none, so name() and key() can return references that
// stay valid.
const ZvXmlTag noTag;

constexpr int nodesPerBlock = 1024;
// Texts longer than half a block get strings of their own.
constexpr qsizetype charsPerBlock = 32768;

} // namespace

// The first call on a thread returns 1. Marks from different threads can be equal, so they may
// only be compared within one thread.
quint32 zvXmlNewMark()
{
    // Tags are the tree's, and a tree is read on one thread at a time.
    static thread_local quint32 last = 0;
    return ++last;
}

const QString &ZvXmlNode::name() const { return (tag ? tag : &noTag)->name; }

const QByteArray &ZvXmlNode::key() const { return (tag ? tag : &noTag)->key; }

ZvXmlNode *ZvXmlNode::child(const QByteArray &key) const
{
    // A key that no element of the tree has is in no record.
    const ZvXmlTag *wanted = tree->findTag(key);
    return wanted ? child(wanted) : nullptr;
}

ZvXmlNode *ZvXmlNode::child(const ZvXmlTag *wanted) const
{
    // Comparing pointers is enough because a tree keeps one record per name; the wanted tag must
    // therefore come from this same tree. The kind is checked too, since processing instructions
    // also carry a tag.
    for (ZvXmlNode *c : children) {
        if (c->tag == wanted && c->kind == Element)
            return c;
    }
    return nullptr;
}

namespace {

// A stored text only points into a block of the tree. The deep copy made here lets the returned
// string outlive the tree; other values own their data and are shared.
QString owned(const ZvXmlNode *node)
{
    return node->storedText ? QString(node->value.constData(), node->value.size()) : node->value;
}

} // namespace

// Joins the texts below this node in document order, skipping comments and instructions: "x", a
// child element holding "y", then "z" give "xyz".
QString ZvXmlNode::text() const
{
    if (isText() || holdsText)
        return owned(this);
    // A key holds one text most of the time: that one is shared, not copied.
    if (children.size() == 1 && children.front()->isText())
        return owned(children.front());
    QString result;
    for (const ZvXmlNode *c : children) {
        // As a view: appended to an empty string, a stored text would be shared, not copied.
        if (c->isText())
            result += QStringView(c->value);
        else if (c->kind == Element)
            result += c->text();
    }
    return result;
}

// Avoids a copy where one string holds the whole text, and fills scratch only for mixed content.
// The view is valid as long as the node's value, or scratch, is left unchanged and alive.
QStringView ZvXmlNode::textView(QString *scratch) const
{
    if (isText() || holdsText)
        return value;
    if (children.size() == 1 && children.front()->isText())
        return children.front()->value;
    *scratch = text();
    return *scratch;
}

// The former children are detached but stay allocated in the tree. Their parent is reset so that a
// later append() elsewhere does not look for them here.
void ZvXmlNode::setSoleText(const QString &text)
{
    for (ZvXmlNode *c : children)
        c->parent = nullptr;
    children.clear();
    value = text;
    storedText = false;
    holdsText = true;
}

void ZvXmlNode::setValue(const QString &text)
{
    value = text;
    storedText = false;
}

namespace {

// The held text as a node of its own, before another node joins it.
void spellOutText(ZvXmlNode *e)
{
    if (!e->holdsText)
        return;
    e->holdsText = false;
    ZvXmlNode *text = e->tree->create(ZvXmlNode::Text, e->value);
    // The new node's value still points into the same block, so the flag must move with it;
    // otherwise owned() would hand out a string tied to the tree's memory.
    text->storedText = e->storedText;
    text->parent = e;
    e->children.push_back(text);
    e->value = QString();
    e->storedText = false;
}

} // namespace

int ZvXmlNode::indexOf(const ZvXmlNode *c) const
{
    const auto found = std::find(children.begin(), children.end(), c);
    return found == children.end() ? -1 : int(found - children.begin());
}

void ZvXmlNode::append(ZvXmlNode *c)
{
    // Leaving the old parent first keeps a node in one child list at a time. It must not be an
    // ancestor of this node, or the tree would become a loop.
    if (c->parent)
        c->parent->remove(c);
    spellOutText(this);
    c->parent = this;
    children.push_back(c);
}

// The index is applied after the node has left its old place: moving a to index 2 in a, b, c first
// leaves b, c and then gives b, c, a. An index out of range is clamped, and a held text counts as
// child 0.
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

// A missing attribute gives a null string; hasAttribute() tells it apart from one that is present
// but empty.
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

ZvXmlTree::~ZvXmlTree()
{
    for (ZvXmlNode *block : m_nodeBlocks)
        delete[] block;
    for (QChar *block : m_textBlocks)
        delete[] block;
}

const ZvXmlTag *ZvXmlTree::findTag(QStringView name) const
{
    const size_t h = qHash(name);
    // Different names can share a hash, so each entry under it is compared by name.
    for (auto it = m_tagIndex.constFind(h); it != m_tagIndex.cend() && it.key() == h; ++it) {
        if (it.value()->name == name)
            return it.value();
    }
    return nullptr;
}

const ZvXmlTag *ZvXmlTree::tag(QStringView name)
{
    // Skins repeat a few dozen tags many thousand times: each is made once.
    if (const ZvXmlTag *found = findTag(name))
        return found;
    m_tags.push_back({ name.toString(), name.toUtf8() });
    // Nodes and both indexes keep this address, so m_tags must never move or drop its elements.
    const ZvXmlTag *made = &m_tags.back();
    m_tagIndex.insert(qHash(name), made);
    m_keyIndex.insert(made->key, made);
    return made;
}

// Blocks are never resized: a full one is followed by a new one, which keeps the addresses of
// earlier nodes valid.
ZvXmlNode *ZvXmlTree::newNode()
{
    if (m_nodeBlocks.empty() || m_nodesInBlock == nodesPerBlock) {
        m_nodeBlocks.push_back(new ZvXmlNode[nodesPerBlock]);
        m_nodesInBlock = 0;
    }
    ZvXmlNode *node = m_nodeBlocks.back() + m_nodesInBlock++;
    node->tree = this;
    return node;
}

ZvXmlNode *ZvXmlTree::element(const ZvXmlTag *elementTag)
{
    ZvXmlNode *node = newNode();
    node->tag = elementTag;
    return node;
}

void ZvXmlTree::store(ZvXmlNode *node, QStringView text)
{
    const qsizetype n = text.size();
    // Texts up to 16384 characters go into a shared block. With 30000 characters used, a text of
    // 4000 no longer fits into 32768, so a new block is begun and the rest of the old one stays
    // unused.
    node->storedText = n <= charsPerBlock / 2;
    if (!node->storedText) {
        node->value = text.toString();
        return;
    }
    if (m_textBlocks.empty() || m_textInBlock + n > charsPerBlock) {
        m_textBlocks.push_back(new QChar[charsPerBlock]);
        m_textInBlock = 0;
    }
    QChar *at = m_textBlocks.back() + m_textInBlock;
    std::copy(text.begin(), text.end(), at);
    m_textInBlock += n;
    // fromRawData() does not copy, so the string is good only while the tree lives; storedText
    // records that.
    node->value = QString::fromRawData(at, n);
}

ZvXmlNode *ZvXmlTree::create(ZvXmlNode::Kind kind, const QString &nameOrValue)
{
    if (kind == ZvXmlNode::Element)
        return element(tag(nameOrValue));
    ZvXmlNode *node = newNode();
    node->kind = kind;
    node->value = nameOrValue;
    return node;
}

ZvXmlNode *ZvXmlTree::createElement(const QByteArray &key)
{
    const ZvXmlTag *found = findTag(key);
    return element(found ? found : tag(QString::fromUtf8(key)));
}

ZvXmlNode *ZvXmlTree::setRoot(const QString &tag)
{
    m_root = create(ZvXmlNode::Element, tag);
    return m_root;
}

// A depthLimit of 0 means no limit. Too deep a document returns false with line and column set but
// error untouched, so the caller must check m_tooDeep's case apart from a syntax error. An
// unresolved entity only sets m_unsupported and does not fail the call.
bool ZvXmlTree::parse(const QString &text, QString *error, int *line, int *column, int depthLimit)
{
    m_unsupported = false;
    m_tooDeep = false;
    QXmlStreamReader reader(text);
    m_root = read(reader, &m_unsupported, depthLimit);
    if (m_tooDeep) {
        if (line)
            *line = int(reader.lineNumber());
        if (column)
            *column = int(reader.columnNumber());
        m_root = nullptr;
        return false;
    }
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

// The result has no parent and the root is left as it was, so the caller has to attach it. The
// local flag keeps the fragment from changing the tree's m_unsupported.
ZvXmlNode *ZvXmlTree::parseFragment(const QString &text)
{
    QXmlStreamReader reader(text);
    bool unsupported = false;
    ZvXmlNode *top = read(reader, &unsupported, 0);
    return reader.hasError() ? nullptr : top;
}

ZvXmlNode *ZvXmlTree::read(QXmlStreamReader &reader, bool *unsupported, int depthLimit)
{
    // Names keep their prefix as written, and a prefix without a declaration is no error.
    reader.setNamespaceProcessing(false);
    // The first element becomes the result, with what it holds.
    ZvXmlNode *top = nullptr;
    ZvXmlNode *current = nullptr;
    const ZvXmlTag *previous = nullptr;
    int depth = 0;
    const auto textNode = [this](ZvXmlNode::Kind kind, QStringView text) {
        ZvXmlNode *node = newNode();
        node->kind = kind;
        store(node, text);
        return node;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (depthLimit > 0 && ++depth > depthLimit) {
                m_tooDeep = true;
                return top;
            }
            const QStringView name = reader.qualifiedName();
            // Each tag remembers which tag followed it last, which often saves the hash lookup. In
            // a, b, a, b the second b is guessed from the first pair; a wrong guess only costs the
            // normal lookup and is then replaced.
            const ZvXmlTag *guess = previous ? previous->next : nullptr;
            const ZvXmlTag *found = guess && guess->name == name ? guess : tag(name);
            if (previous)
                previous->next = found;
            previous = found;
            ZvXmlNode *e = element(found);
            const QXmlStreamAttributes attributes = reader.attributes();
            if (!attributes.isEmpty()) {
                e->attributes.reserve(attributes.size());
                for (const QXmlStreamAttribute &a : attributes)
                    e->attributes.append({ a.qualifiedName().toString(), a.value().toString() });
            }
            if (current)
                current->append(e);
            else if (!top)
                top = e;
            current = e;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (current)
                current = current->parent;
            break;
        case QXmlStreamReader::Characters:
            if (!current)
                break;
            // Tested before white space, so a CDATA section of blanks is kept while blanks between
            // elements are dropped.
            if (reader.isCDATA()) {
                current->append(textNode(ZvXmlNode::CData, reader.text()));
            } else if (reader.isWhitespace()) {
                break;
            } else if (current->children.empty() && !current->holdsText) {
                // The first text needs no node of its own. If an element or a further text
                // follows, append() turns it into child 0, so the order is kept.
                store(current, reader.text());
                current->holdsText = true;
            } else {
                current->append(textNode(ZvXmlNode::Text, reader.text()));
            }
            break;
        case QXmlStreamReader::Comment:
            if (current)
                current->append(create(ZvXmlNode::Comment, reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (current) {
                ZvXmlNode *pi = create(ZvXmlNode::Instruction, reader.processingInstructionData().toString());
                pi->tag = tag(reader.processingInstructionTarget());
                current->append(pi);
            }
            break;
        case QXmlStreamReader::EntityReference: *unsupported = true; break;
        default: break;
        }
    }
    return top;
}

namespace {

void appendStartTag(QString *out, const ZvXmlNode *e)
{
    out->append(QLatin1Char('<'));
    out->append(e->name());
    if (e->attributes.isEmpty())
        return;
    // A copy is sorted, so writing leaves the node's own order alone. By bytes, "Zoom" comes
    // before "alpha".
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
    case ZvXmlNode::Instruction: appendAll(out, { u"<?", node->name(), u" ", node->value, u"?>\n" }); return;
    case ZvXmlNode::Element:
        if (!textBefore)
            appendIndent(out, depth, indent);
        appendStartTag(out, node);
        if (node->holdsText) {
            out->append(QLatin1Char('>'));
            appendEscaped(out, node->value, false);
            appendAll(out, { u"</", node->name(), u">" });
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
    // White space is added only where no text is adjacent, because beside a text it would become
    // part of that text on the next read.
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
        // Level of the children: with depth 0 and one open element it is 1, and the end tag uses
        // level - 1.
        const int level = depth + int(stack.size());
        if (top.next < e->children.size()) {
            // Advanced before open() is called: its push may move the stack's elements, so top
            // must not be used after it in this round.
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
        appendAll(out, { u"</", e->name(), u">" });
        if (!top.textAfter && indent != -1)
            out->append(QLatin1Char('\n'));
        stack.pop_back();
    }
}

// Without a root the result is empty. The output starts with the root element; no XML declaration
// is written.
QByteArray ZvXmlTree::toByteArray(int indent) const
{
    if (!m_root)
        return QByteArray();
    QString out;
    // About what a node takes in a skin: one growth in place of many.
    out.reserve(qsizetype(m_nodeBlocks.size()) * nodesPerBlock * 40);
    write(m_root, &out, 0, indent);
    return out.toUtf8();
}

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <deque>
#include <vector>

class QXmlStreamReader;
class ZvXmlTree;

// A tag of a ZvXmlTree, made once per tree however often it occurs.
struct ZvXmlTag
{
    QString name;   // tag, or target of an instruction
    QByteArray key; // the tag in UTF-8, for look-ups by key
    // Two scratch marks of one pass over a record, which sets them to its own number
    // (zvXmlNewMark), so that a set of tags costs no look-up by name.
    mutable quint32 marks[2] = { 0, 0 };
    // The start tag that came next the last time a read met this one: records repeat their
    // order, so the guess saves most look-ups by name.
    mutable const ZvXmlTag *next = nullptr;
};

// Numbers for the tag marks of a pass, new each time, on the thread that runs it.
quint32 zvXmlNewMark();

// One node of a ZvXmlTree. Nodes belong to their tree and live as long as it does, also once
// taken out of their parent.
struct ZvXmlNode
{
    enum Kind : quint8 { Element, Text, CData, Comment, Instruction };

    Kind kind = Element;
    // An element whose whole content is one text holds it in value, with no node of its own
    // (most keys are that); it becomes a child node once anything else joins it.
    bool holdsText = false;
    // value is a view of text the tree keeps (read from a file), not a string of its own: it is
    // copied when it leaves the tree.
    bool storedText = false;
    // A key element that a reader noting its reads has read (ZvConfigNode::setReadKeys).
    mutable bool keyRead = false;
    const ZvXmlTag *tag = nullptr; // an element's or an instruction's; null for the rest
    // Text, comment or instruction data; an element's text while holdsText.
    QString value;
    QList<QPair<QString, QString>> attributes;
    // Most elements hold one text: that one is kept without an allocation of its own.
    using Children = QVarLengthArray<ZvXmlNode *, 1>;
    Children children;
    ZvXmlNode *parent = nullptr;
    ZvXmlTree *tree = nullptr;

    bool isElement() const { return kind == Element; }
    bool isText() const { return kind == Text || kind == CData; }
    bool hasAttributes() const { return !attributes.isEmpty(); }
    const QString &name() const;
    const QByteArray &key() const;
    // The first child element with the key as tag, or null.
    ZvXmlNode *child(const QByteArray &key) const;
    // The first child element of the tag, or null.
    ZvXmlNode *child(const ZvXmlTag *tag) const;
    // The text of every text node below, in document order.
    QString text() const;
    // The same without a copy where it is one piece; else made in scratch.
    QStringView textView(QString *scratch) const;
    // The element's content made the one text given.
    void setSoleText(const QString &text);
    // A text or comment node's value replaced.
    void setValue(const QString &text);
    int indexOf(const ZvXmlNode *child) const;
    void append(ZvXmlNode *child);
    void insert(int index, ZvXmlNode *child);
    void remove(ZvXmlNode *child);
    // An element of the tree appended to this one.
    ZvXmlNode *appendElement(const QString &tag);
    ZvXmlNode *appendElement(const QByteArray &key);
    QString attribute(const QString &name) const;
    bool hasAttribute(const QString &name) const;
    void setAttribute(const QString &name, const QString &value);
};

// An XML document as a plain tree, read by a stream reader and written by a stream writer, in
// the form the DOM reads and writes: text of spaces only between elements is dropped; elements
// indent by the given width, attributes go sorted by name.
class ZvXmlTree
{
public:
    ZvXmlTree() = default;
    ZvXmlTree(const ZvXmlTree &) = delete;
    ZvXmlTree &operator=(const ZvXmlTree &) = delete;

    ~ZvXmlTree();

    ZvXmlNode *create(ZvXmlNode::Kind kind, const QString &nameOrValue);
    ZvXmlNode *createElement(const QByteArray &key);
    // The tree's tag of that key or name, or null when no element of the tree ever had it.
    const ZvXmlTag *findTag(const QByteArray &key) const { return m_keyIndex.value(key); }
    const ZvXmlTag *findTag(QStringView name) const;
    // A new element that is the document element.
    ZvXmlNode *setRoot(const QString &tag);
    ZvXmlNode *root() const { return m_root; }

    // Reads a whole document; false with the reader's message and place on a fault. With a
    // depth limit, elements nested deeper end the read (tooDeep(), no message): no deep tree is
    // built.
    bool parse(const QString &text, QString *error = nullptr, int *line = nullptr, int *column = nullptr,
               int depthLimit = 0);
    // Reads one element written by write(); its nodes join this tree, without a parent. Null
    // when it is no well-formed element.
    ZvXmlNode *parseFragment(const QString &text);

    // The node and what it holds, as the DOM saves a node at depth and indent (-1: one line).
    static void write(const ZvXmlNode *node, QString *out, int depth, int indent);
    // The document element and everything in it, indented by indent, in UTF-8.
    QByteArray toByteArray(int indent) const;

    // Set by the last parse when the text held what the tree does not model (entity references
    // of a document type); the caller reads it another way.
    bool unsupported() const { return m_unsupported; }
    // Set by the last parse when elements nested deeper than its limit.
    bool tooDeep() const { return m_tooDeep; }

private:
    const ZvXmlTag *tag(QStringView name);
    ZvXmlNode *newNode();
    ZvXmlNode *element(const ZvXmlTag *tag);
    // A text read from a file as the node's value: a view of the tree's own store.
    void store(ZvXmlNode *node, QStringView text);
    // The reader's nodes as this tree's: the first element, with what it holds.
    ZvXmlNode *read(QXmlStreamReader &reader, bool *unsupported, int depthLimit);

    // Nodes and texts in blocks: a skin holds hundreds of thousands of small ones.
    std::vector<ZvXmlNode *> m_nodeBlocks;
    int m_nodesInBlock = 0;
    std::vector<QChar *> m_textBlocks;
    qsizetype m_textInBlock = 0;
    std::deque<ZvXmlTag> m_tags;
    QMultiHash<size_t, const ZvXmlTag *> m_tagIndex;
    QHash<QByteArray, const ZvXmlTag *> m_keyIndex;
    ZvXmlNode *m_root = nullptr;
    bool m_unsupported = false;
    bool m_tooDeep = false;
};

/*
 * Gives typed access to the child elements of one XML element, held either as a DOM node or as a
 * ZvXmlNode; a non-null xml selects the second. Typed readers fetch the text of a key and parse
 * it, while typed writers format a text and hand it to writeValueString(). Lists and maps instead
 * work on all elements of the key and replace them as a whole. Between setReadKeys() with a set
 * and with null, reads are noted, and integers, floats and colours that do not parse are collected
 * in m_unknownValues.
 */
#include "config/zvconfignode.h"

#include "config/zvxmltree.h"

#include <QDataStream>
#include <QDomDocument>
#include <QDomText>
#include <QIODevice>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Binary map values use the data-stream format of Qt 6.0.
constexpr QDataStream::Version mapBinStreamVersion = QDataStream::Qt_6_0;

// QDomElement::text() returns CDATA content too, so a writer that passed over it would leave old
// text behind.
bool isTextNode(const QDomNode &n) { return n.isText() || n.isCDATASection(); }

// Streams the type id, a null flag and the payload, then makes them XML-friendly with Base64. A
// value type new to these maps must also be added to allowedBinType(), since the decoder drops
// others.
QString encodeBinValue(const QVariant &value)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(mapBinStreamVersion);
    stream << value;
    return QString::fromLatin1(data.toBase64());
}

// Only plain value types are accepted from a file: everything else (user
// types, images, nested variant containers) could make the stream build
// arbitrary objects or reserve memory for counts the data does not hold.
bool allowedBinType(quint32 typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QColor: return true;
    default: return false;
    }
}

QVariant decodeBinValue(const QString &text)
{
    // Decoding skips characters that are not Base64 instead of failing, so damaged text shows up
    // only in the checks below.
    const QByteArray data = QByteArray::fromBase64(text.toLatin1());
    // Header: type id (4 bytes), null flag (1 byte).
    constexpr qsizetype headerSize = 5;
    if (data.size() < headerSize)
        return QVariant();
    // QDataStream writes big-endian by default. The id is looked at here, before the stream gets
    // to build anything from it.
    const quint32 typeId = qFromBigEndian<quint32>(data.constData());
    if (!allowedBinType(typeId))
        return QVariant();
    if (typeId == QMetaType::QStringList) {
        // Every string takes at least its 4-byte length.
        if (data.size() < headerSize + 4)
            return QVariant();
        // A list of "a" and "b" takes 5 + 4 + 2 * (4 + 2) = 21 bytes; its count 2 needs at least 8
        // of the 12 bytes after the count and passes. A count of a million would need 4000000 and
        // is refused before memory is reserved for it. The 64-bit product matters: 0x40000000 * 4
        // would wrap to 0 in 32 bits.
        const quint32 count = qFromBigEndian<quint32>(data.constData() + headerSize);
        if (quint64(count) * 4 > quint64(data.size() - headerSize - 4))
            return QVariant();
    }
    QDataStream stream(data);
    stream.setVersion(mapBinStreamVersion);
    QVariant value;
    stream >> value;
    // Catches a payload that ends too early, which the header checks cannot see.
    if (stream.status() != QDataStream::Ok || value.metaType().id() != int(typeId))
        return QVariant();
    return value;
}

} // namespace

ZvConfigNode::ZvConfigNode(QDomNode node)
    : QObject(nullptr)
    , node(node)
{
    // Runs the base version only; subclasses call their own at the end of their constructor.
    createCfgChilds();
}

// Keeps the bare pointer and does not delete it, so the tree must outlive this object. The DOM
// node stays null.
ZvConfigNode::ZvConfigNode(ZvXmlNode *xml)
    : QObject(nullptr)
    , xml(xml)
{
    createCfgChilds();
}

// By now the subclass part is gone, so a call could reach only the base version. Subclasses have
// to release their child objects in their own destructors.
ZvConfigNode::~ZvConfigNode() { ZvConfigNode::deleteCfgChilds(); }

void ZvConfigNode::updateCfgChilds()
{
    deleteCfgChilds();
    createCfgChilds();
}

void ZvConfigNode::deleteCfgChilds() {}

void ZvConfigNode::createCfgChilds() {}

QDomElement ZvConfigNode::keyElement(const QByteArray &key) const
{
    // Noted before the search, so a key that was asked for counts as read even when it is missing.
    noteRead(key);
    const QString tag = QString::fromUtf8(key);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == tag)
            return child.toElement();
    }
    return QDomElement();
}

void ZvConfigNode::setReadKeys(QSet<QByteArray> *keys)
{
    // The set is not copied: it must stay valid until this is called with null. That closing call
    // leaves the unknown values in place, so they can be fetched after the reading.
    m_readKeys = keys;
    if (keys)
        m_unknownValues.clear();
    // Marks of an earlier reading are not this one's.
    if (keys && xml) {
        for (const ZvXmlNode *child : xml->children)
            child->keyRead = false;
    }
}

// Does not note the key as read; a mere test for presence leaves the record of reads unchanged.
bool ZvConfigNode::hasKey(const ZvConfigKey &key) const
{
    if (xml)
        return xml->child(key) != nullptr;
    return !node.firstChildElement(QString::fromUtf8(key)).isNull();
}

void ZvConfigNode::noteUnknownValue(const QByteArray &key, const QString &text, const QString &shown) const
{
    // A missing key reads as its default: nothing was written to keep.
    if (text == shown || !hasKey(key))
        return;
    const QString name = QString::fromUtf8(key);
    // One entry for each key: the first reading is kept, and reading the key again adds nothing.
    for (const ZvUnknownValue &value : qAsConst(m_unknownValues)) {
        if (value.key == name)
            return;
    }
    m_unknownValues.append({ name, text, shown });
}

void ZvConfigNode::setUnknownValueShown(const QString &key, const QString &shown)
{
    // Changes only keys already noted; for another key this does nothing.
    for (ZvUnknownValue &value : m_unknownValues) {
        if (value.key == key)
            value.shown = shown;
    }
}

ZvXmlNode *ZvConfigNode::xmlKey(const QByteArray &key) const
{
    // Needs a non-null xml. Only an element that was found is noted here, whereas keyElement()
    // notes the key itself.
    ZvXmlNode *e = xml->child(key);
    if (e)
        noteRead(e);
    return e;
}

QString ZvConfigNode::keyText(const QByteArray &key) const
{
    // Missing and empty both come out as an empty text. Callers that must tell them apart use
    // readValueString().
    if (xml) {
        const ZvXmlNode *e = xmlKey(key);
        return e ? e->text() : QString();
    }
    const QDomElement e = keyElement(key);
    return e.isNull() ? QString() : e.text();
}

QStringView ZvConfigNode::keyView(const QByteArray &key, QString *scratch) const
{
    // The view can point into the tree or into scratch, so scratch must outlive it and stay
    // unchanged. For a missing DOM key scratch is not touched, which is why callers pass a fresh
    // string.
    if (xml) {
        const ZvXmlNode *e = xmlKey(key);
        return e ? e->textView(scratch) : QStringView();
    }
    const QDomElement e = keyElement(key);
    if (!e.isNull())
        *scratch = e.text();
    return *scratch;
}

QDomNode ZvConfigNode::findAddNode(const QByteArray &key)
{
    QDomElement e = keyElement(key);
    // Without an element to append to, the returned node is null, and the caller has to check for
    // that.
    if (e.isNull() && node.isElement()) {
        e = node.ownerDocument().createElement(QString::fromUtf8(key));
        node.appendChild(e);
    }
    return e;
}

ZvXmlNode *ZvConfigNode::findAddXml(const QByteArray &key)
{
    // Null tells the caller that this object works on the DOM, where findAddNode() is the
    // counterpart.
    if (!xml)
        return nullptr;
    ZvXmlNode *e = xmlKey(key);
    return e ? e : xml->appendElement(key);
}

ZvConfigNode::ChildElement ZvConfigNode::appendChildElement(const QString &tag)
{
    // Appends even if the tag exists already, as repeated children need. Just one of the two
    // handles is filled, matching the backing in use.
    if (xml)
        return ChildElement{ tag, QDomElement(), xml->appendElement(tag) };
    QDomElement element = node.ownerDocument().createElement(tag);
    node.appendChild(element);
    return ChildElement{ tag, element, nullptr };
}

void ZvConfigNode::removeChildNode(const ZvConfigNode *child)
{
    // Only the link to the parent is cut; the child object itself is not deleted and remains with
    // its owner.
    if (xml) {
        if (child->xml && child->xml->parent == xml)
            xml->remove(child->xml);
        return;
    }
    // An element of another parent stays where it is.
    if (child->node.parentNode() == node)
        node.removeChild(child->node);
}

// A deep copy without a parent, so edits to either element do not reach the other. The result is a
// plain ZvConfigNode, not the subclass, and belongs to the caller.
ZvConfigNode *ZvConfigNode::clone() const { return new ZvConfigNode(node.cloneNode(true)); }

QString ZvConfigNode::asString() const
{
    QString text;
    QTextStream stream(&text);
    node.save(stream, 2);
    // The stream buffers, so text may be incomplete without this.
    stream.flush();
    return text;
}

QString ZvConfigNode::value(const QByteArray &id) const { return readValueString(id, QString()); }

QString ZvConfigNode::value(const QString &id) const { return readValueString(id.toLatin1(), QString()); }

// ---- reads

QString ZvConfigNode::readValueString(const ZvConfigKey &key, const QString &def) const
{
    // The default is for a missing element only; one that is present but empty gives an empty
    // string. The number, colour and date readers use their default in both cases.
    if (xml) {
        const ZvXmlNode *e = xmlKey(key);
        return e ? e->text() : def;
    }
    const QDomElement e = keyElement(key);
    return e.isNull() ? def : e.text();
}

QList<QString> ZvConfigNode::readValueStringList(const ZvConfigKey &key, const QList<QString> &def) const
{
    noteRead(key);
    QList<QString> result;
    bool found = false;
    if (xml) {
        // Tags compared by the tree's own, not by their bytes.
        const ZvXmlTag *tag = xml->tree->findTag(key);
        // A tag unknown to the whole tree cannot occur among the children.
        if (!tag)
            return def;
        for (const ZvXmlNode *child : xml->children) {
            if (child->tag == tag && child->isElement()) {
                noteRead(child);
                found = true;
                result.append(child->text());
            }
        }
        return found ? result : def;
    }
    const QString tag = QString::fromUtf8(key);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == tag) {
            found = true;
            result.append(child.toElement().text());
        }
    }
    return found ? result : def;
}

int ZvConfigNode::readValueInteger(const ZvConfigKey &key, int def) const
{
    QString scratch;
    const QStringView text = keyView(key, &scratch);
    if (text.isEmpty())
        return def;
    bool ok = false;
    // A failed conversion gives 0, not the default. So "1.5" and the too large "99999999999" both
    // read as 0 and, having a finite value as a double, are noted with 0 as the shown text.
    const int value = text.toInt(&ok, 10);
    // While keys are noted, a text that is no number is noted as read as 0 (one that spells an
    // infinite number is read as an absurd number, not kept).
    if (!ok && m_readKeys && std::isfinite(text.toDouble()))
        noteUnknownValue(key, text.toString(), QString::number(value));
    return value;
}

unsigned int ZvConfigNode::readValueUInteger(const ZvConfigKey &key, unsigned int def) const
{
    QString scratch;
    const QStringView text = keyView(key, &scratch);
    // Text such as "-1" does not convert and reads as 0; the default covers only missing or empty
    // text.
    return text.isEmpty() ? def : text.toUInt(nullptr, 10);
}

double ZvConfigNode::readValueFloat(const ZvConfigKey &key, double def) const
{
    QString scratch;
    const QStringView text = keyView(key, &scratch);
    if (text.isEmpty())
        return def;
    bool ok = false;
    // Expects a decimal point whatever the user's locale. Overflowing text such as "1e999" gives
    // infinity with ok false, and the isfinite test below keeps it out of the notes.
    const double value = text.toDouble(&ok);
    if (!ok && m_readKeys && std::isfinite(value))
        noteUnknownValue(key, text.toString(), QString::number(value, 'g', 6));
    return value;
}

QColor ZvConfigNode::readValueColor(const ZvConfigKey &key, const QColor &def) const
{
    QString scratch;
    const QStringView text = keyView(key, &scratch);
    if (text.isEmpty())
        return def;
    // An explicit none gives an invalid colour, which differs from a missing key, where the
    // default applies.
    if (text == QLatin1String("none"))
        return QColor();
    // An optional decimal alpha follows the colour. In "#ff8000,128" the comma is at 7, so the
    // first 7 characters give the colour and the rest gives alpha 128. An alpha of 300 is limited
    // to 255, and one that is no number becomes 0, fully transparent.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    QColor color = QColor::fromString(comma < 0 ? text : text.left(comma));
    if (color.isValid() && comma >= 0)
        color.setAlpha(qBound(0, text.mid(comma + 1).toInt(nullptr, 10), 255));
    // While keys are noted, a text that is no colour is noted as read as none.
    if (!color.isValid() && m_readKeys)
        noteUnknownValue(key, text.toString(), QStringLiteral("none"));
    return color;
}

QDate ZvConfigNode::readValueDate(const ZvConfigKey &key, const QDate &def) const
{
    const QString text = keyText(key);
    // Text that is no ISO date gives an invalid date; the default is not used for it.
    return text.isEmpty() ? def : QDate::fromString(text, Qt::ISODate);
}

QDateTime ZvConfigNode::readValueDateTime(const ZvConfigKey &key, const QDateTime &def) const
{
    const QString text = keyText(key);
    return text.isEmpty() ? def : QDateTime::fromString(text, Qt::ISODate);
}

QVariant ZvConfigNode::readValueVariant(const ZvConfigKey &key, const QVariant &def) const
{
    const QString text = keyText(key);
    return text.isEmpty() ? def : QVariant(text);
}

QByteArray ZvConfigNode::readValueByteArray(const ZvConfigKey &key, const QByteArray &def) const
{
    return readValueString(key, QString::fromUtf8(def)).toLatin1();
}

template <typename Decode> QMap<QString, QVariant> ZvConfigNode::readMap(const QByteArray &key, Decode decode) const
{
    // Entries of all elements with this key are merged, and a later id replaces an earlier one:
    // a=1 in the first element and a=2, b=3 in the second give a=2, b=3. Entries without an id are
    // skipped, and a missing key gives an empty map.
    noteRead(key);
    const QString valueTag = QStringLiteral("value");
    const QString idAttr = QStringLiteral("id");
    QMap<QString, QVariant> result;
    if (xml) {
        const ZvXmlTag *tag = xml->tree->findTag(key);
        if (!tag)
            return result;
        for (const ZvXmlNode *child : xml->children) {
            if (child->tag != tag || !child->isElement())
                continue;
            noteRead(child);
            for (const ZvXmlNode *v : child->children) {
                if (!v->isElement() || v->name() != valueTag)
                    continue;
                const QString id = v->attribute(idAttr);
                if (!id.isEmpty())
                    result.insert(id, decode(v->text()));
            }
        }
        return result;
    }
    const QString tag = QString::fromUtf8(key);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != tag)
            continue;
        for (QDomElement v = child.firstChildElement(); !v.isNull(); v = v.nextSiblingElement()) {
            if (v.tagName() != valueTag)
                continue;
            const QString id = v.attribute(idAttr);
            if (!id.isEmpty())
                result.insert(id, decode(v.text()));
        }
    }
    return result;
}

QMap<QString, QVariant> ZvConfigNode::readValueMap(const ZvConfigKey &key) const
{
    return readMap(key, [](const QString &text) { return QVariant(text); });
}

QMap<QString, QVariant> ZvConfigNode::readValueMapBin(const ZvConfigKey &key) const
{
    // An entry that cannot be decoded stays in the map under its id with an invalid QVariant.
    return readMap(key, decodeBinValue);
}

// ---- writes

void ZvConfigNode::removeKeys(const QByteArray &key)
{
    // Needs a non-null xml.
    const ZvXmlTag *tag = xml->tree->findTag(key);
    if (!tag)
        return;
    auto &children = xml->children;
    // The predicate also clears the parent pointer of each match. That is sound because remove_if
    // applies it exactly once to each child. The nodes are only detached here, not deleted.
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [tag](ZvXmlNode *child) {
                                      if (child->tag != tag || !child->isElement())
                                          return false;
                                      child->parent = nullptr;
                                      return true;
                                  }),
                   children.end());
}

void ZvConfigNode::writeValueString(const ZvConfigKey &key, const QString &value)
{
    if (xml) {
        ZvXmlNode *e = xmlKey(key);
        if (!e) {
            // An empty value does not create an element. If the element exists, it stays and just
            // loses its text, so it then reads as empty and not as missing.
            if (value.isEmpty())
                return;
            xml->appendElement(key)->setSoleText(value);
            return;
        }
        if (e->children.empty()) {
            e->setSoleText(value);
            return;
        }
        // Only the element's own text changes: comments and child elements stay.
        ZvXmlNode *target = nullptr;
        auto &children = e->children;
        // The first text node becomes the target and later ones are dropped. Writing "x" over
        // "ab", a comment and "cd" leaves "x" and the comment; keeping "cd" would make the key
        // read as "xcd".
        for (auto it = children.begin(); it != children.end();) {
            if ((*it)->isText() && target) {
                (*it)->parent = nullptr;
                it = children.erase(it);
                continue;
            }
            if ((*it)->isText())
                target = *it;
            ++it;
        }
        if (target)
            target->setValue(value);
        else
            e->insert(0, xml->tree->create(ZvXmlNode::Text, value));
        return;
    }
    if (!node.isElement())
        return;
    QDomElement e = keyElement(key);
    QDomDocument doc = node.ownerDocument();
    if (e.isNull()) {
        if (value.isEmpty())
            return;
        e = doc.createElement(QString::fromUtf8(key));
        e.appendChild(doc.createTextNode(value));
        node.appendChild(e);
        return;
    }
    // Only the element's own text changes: comments and child elements stay.
    QDomNode target;
    for (QDomNode child = e.firstChild(); !child.isNull();) {
        // Fetched first, because a removed child no longer has a next sibling.
        const QDomNode next = child.nextSibling();
        if (isTextNode(child)) {
            if (target.isNull())
                target = child;
            else
                e.removeChild(child);
        }
        child = next;
    }
    // In Qt a null reference node makes insertBefore() put the text first, the same place as
    // insert(0) in the tree branch.
    if (target.isNull())
        e.insertBefore(doc.createTextNode(value), QDomNode());
    else
        target.setNodeValue(value);
}

void ZvConfigNode::writeValueStringList(const ZvConfigKey &key, const QList<QString> &value)
{
    if (xml) {
        // The old elements go and the new ones are appended, so the list moves behind the other
        // children. An empty list leaves no element at all, and a later read then returns its
        // default.
        removeKeys(key);
        for (const QString &s : value)
            xml->appendElement(key)->setSoleText(s);
        return;
    }
    if (!node.isElement())
        return;
    const QString tag = QString::fromUtf8(key);
    for (QDomNode child = node.firstChild(); !child.isNull();) {
        const QDomNode next = child.nextSibling();
        if (child.isElement() && child.nodeName() == tag)
            node.removeChild(child);
        child = next;
    }
    QDomDocument doc = node.ownerDocument();
    for (const QString &s : value) {
        QDomElement e = doc.createElement(tag);
        e.appendChild(doc.createTextNode(s));
        node.appendChild(e);
    }
}

void ZvConfigNode::writeValueInteger(const ZvConfigKey &key, int value)
{
    writeValueString(key, QString::number(value, 10));
}

void ZvConfigNode::writeValueUInteger(const ZvConfigKey &key, unsigned int value)
{
    writeValueString(key, QString::number(value, 10));
}

void ZvConfigNode::writeValueFloat(const ZvConfigKey &key, double value)
{
    // Six significant digits: 123.456789 is stored as 123.457, so a value read back can differ
    // slightly from the one written.
    writeValueString(key, QString::number(value, 'g', 6));
}

void ZvConfigNode::writeValueColor(const ZvConfigKey &key, const QColor &value)
{
    // Written out as a word, so that it reads back as no colour; an empty text would bring back
    // the reader's default.
    if (!value.isValid()) {
        writeValueString(key, QStringLiteral("none"));
        return;
    }
    QString text = value.name();
    // name() leaves out the alpha, so it is appended when the colour is not opaque, in the form
    // readValueColor() splits at the comma.
    if (value.alpha() != 255)
        text += QLatin1Char(',') + QString::number(value.alpha());
    writeValueString(key, text);
}

void ZvConfigNode::writeValueDate(const ZvConfigKey &key, const QDate &value)
{
    // An invalid date clears an existing element or creates none; either way the next read returns
    // its default.
    writeValueString(key, value.isValid() ? value.toString(Qt::ISODate) : QString());
}

void ZvConfigNode::writeValueDateTime(const ZvConfigKey &key, const QDateTime &value)
{
    writeValueString(key, value.isValid() ? value.toString(Qt::ISODate) : QString());
}

void ZvConfigNode::writeValueVariant(const ZvConfigKey &key, const QVariant &value)
{
    // Only the text is kept, so readValueVariant() returns a string whatever type went in.
    writeValueString(key, value.toString());
}

void ZvConfigNode::writeValueByteArray(const ZvConfigKey &key, const QByteArray &value)
{
    writeValueString(key, QString::fromUtf8(value));
}

template <typename Encode>
void ZvConfigNode::writeMap(const QByteArray &key, const QMap<QString, QVariant> &value, Encode encode)
{
    if (xml) {
        removeKeys(key);
        // Created even for an empty map. Entries follow in the key order of QMap, so equal maps
        // give equal output. Keys should not be empty, as readMap() skips entries without an id.
        ZvXmlNode *mapElement = xml->appendElement(key);
        const QString valueTag = QStringLiteral("value");
        const QString idAttr = QStringLiteral("id");
        for (auto it = value.cbegin(); it != value.cend(); ++it) {
            ZvXmlNode *v = mapElement->appendElement(valueTag);
            v->setAttribute(idAttr, it.key());
            v->setSoleText(encode(it.value()));
        }
        return;
    }
    if (!node.isElement())
        return;
    const QString tag = QString::fromUtf8(key);
    // Every element of the key goes, so no stale duplicate merges into later reads.
    for (QDomNode child = node.firstChild(); !child.isNull();) {
        const QDomNode next = child.nextSibling();
        if (child.isElement() && child.nodeName() == tag)
            node.removeChild(child);
        child = next;
    }
    QDomDocument doc = node.ownerDocument();
    QDomElement mapElement = doc.createElement(tag);
    const QString valueTag = QStringLiteral("value");
    const QString idAttr = QStringLiteral("id");
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
        QDomElement v = doc.createElement(valueTag);
        v.setAttribute(idAttr, it.key());
        v.appendChild(doc.createTextNode(encode(it.value())));
        mapElement.appendChild(v);
    }
    node.appendChild(mapElement);
}

void ZvConfigNode::writeValueMap(const ZvConfigKey &key, const QMap<QString, QVariant> &value)
{
    // The type of a value is lost and it reads back as a string. writeValueMapBin() is the form
    // that keeps types.
    writeMap(key, value, [](const QVariant &v) { return v.toString(); });
}

void ZvConfigNode::writeValueMapBin(const ZvConfigKey &key, const QMap<QString, QVariant> &value)
{
    writeMap(key, value, encodeBinValue);
}

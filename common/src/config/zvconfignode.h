#pragma once

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDomElement>
#include <QDomNode>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <type_traits>

#include "config/zvkeywordlookup.h"
#include "config/zvxmltree.h"

// A keyword key whose text the reader does not know, and the keyword it was read as.
struct ZvUnknownValue
{
    QString key;
    QString text;
    QString shown;
};

// A key as readers and writers name it. A string literal is taken in place, not copied: records
// are read and written key by key, a hundred keys an element.
class ZvConfigKey
{
public:
    template <std::size_t N>
    ZvConfigKey(const char (&literal)[N])
        : m_bytes(QByteArray::fromRawData(literal, qsizetype(qstrnlen(literal, N))))
    {
    }
    // Other character pointers are copied.
    template <typename P, typename = std::enable_if_t<std::is_same_v<P, const char *> || std::is_same_v<P, char *>>>
    ZvConfigKey(P key)
        : m_bytes(key)
    {
    }
    ZvConfigKey(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    operator const QByteArray &() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Typed key/value view of one XML element. A key's value is the text of the
// first direct child element whose tag equals the key (case-sensitive). The
// values live only in the DOM document; the object never owns that document
// and deleting it leaves the element in place. A node made over an element of a ZvXmlTree
// (xml) reads and writes that tree instead; node stays null.
class ZvConfigNode : public QObject
{
    Q_OBJECT
public:
    explicit ZvConfigNode(QDomNode node);
    explicit ZvConfigNode(ZvXmlNode *xml);
    ~ZvConfigNode() override;

    // Rebuilds the typed child nodes from the current DOM (delete, then create).
    virtual void updateCfgChilds();
    virtual void deleteCfgChilds();
    virtual void createCfgChilds();

    // The key's element; appended empty when missing.
    QDomNode findAddNode(const QByteArray &key);
    ZvXmlNode *findAddXml(const QByteArray &key);
    // Plain node over a detached deep copy of the element; the caller owns it.
    ZvConfigNode *clone() const;
    // The element and everything below it as XML, indented by 2.
    QString asString() const;

    Q_INVOKABLE QString value(const QByteArray &id) const;
    Q_INVOKABLE QString value(const QString &id) const;

    QString readValueString(const ZvConfigKey &key, const QString &def) const;
    QList<QString> readValueStringList(const ZvConfigKey &key, const QList<QString> &def) const;
    int readValueInteger(const ZvConfigKey &key, int def) const;
    unsigned int readValueUInteger(const ZvConfigKey &key, unsigned int def) const;
    double readValueFloat(const ZvConfigKey &key, double def) const;
    QColor readValueColor(const ZvConfigKey &key, const QColor &def) const;
    QDate readValueDate(const ZvConfigKey &key, const QDate &def) const;
    QDateTime readValueDateTime(const ZvConfigKey &key, const QDateTime &def) const;
    QVariant readValueVariant(const ZvConfigKey &key, const QVariant &def) const;
    QByteArray readValueByteArray(const ZvConfigKey &key, const QByteArray &def) const;
    QMap<QString, QVariant> readValueMap(const ZvConfigKey &key) const;
    // Entries of a disallowed type or broken data read as invalid variants.
    QMap<QString, QVariant> readValueMapBin(const ZvConfigKey &key) const;

    void writeValueString(const ZvConfigKey &key, const QString &value);
    void writeValueStringList(const ZvConfigKey &key, const QList<QString> &value);
    void writeValueInteger(const ZvConfigKey &key, int value);
    void writeValueUInteger(const ZvConfigKey &key, unsigned int value);
    void writeValueFloat(const ZvConfigKey &key, double value);
    void writeValueColor(const ZvConfigKey &key, const QColor &value);
    void writeValueDate(const ZvConfigKey &key, const QDate &value);
    void writeValueDateTime(const ZvConfigKey &key, const QDateTime &value);
    void writeValueVariant(const ZvConfigKey &key, const QVariant &value);
    void writeValueByteArray(const ZvConfigKey &key, const QByteArray &value);
    void writeValueMap(const ZvConfigKey &key, const QMap<QString, QVariant> &value);
    void writeValueMapBin(const ZvConfigKey &key, const QMap<QString, QVariant> &value);

    QDomNode node;
    ZvXmlNode *xml = nullptr;

    // While set, the reader notes every key it reads: what it knows of the record. Over a DOM
    // the keys go into keys; in a tree the key elements read are marked (ZvXmlNode::keyRead).
    void setReadKeys(QSet<QByteArray> *keys);
    // While keys are noted, so are keyword keys whose text is none of the reader's keywords, and
    // number keys whose text is no number (shown as the 0 they read as).
    const QList<ZvUnknownValue> &unknownValues() const { return m_unknownValues; }
    // A reader that shows such a key otherwise than its fallback says so.
    void setUnknownValueShown(const QString &key, const QString &shown);
    bool hasKey(const ZvConfigKey &key) const;

protected:
    // A child element in either backing, for the records that make nodes of their children.
    // The tag is valid while f runs.
    struct ChildElement
    {
        QStringView tag;
        QDomElement dom;
        ZvXmlNode *xml = nullptr;
        template <typename T, typename... Extra> T *make(Extra... extra) const
        {
            return xml ? new T(xml, extra...) : new T(dom, extra...);
        }
    };
    template <typename F> void forEachChildElement(F f) const
    {
        if (xml) {
            ChildElement each;
            for (ZvXmlNode *child : xml->children) {
                if (!child->isElement())
                    continue;
                each.tag = child->name();
                each.xml = child;
                f(const_cast<const ChildElement &>(each));
            }
            return;
        }
        for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            f(ChildElement{ tag, child, nullptr });
        }
    }
    // A new empty child element at the end.
    ChildElement appendChildElement(const QString &tag);
    // Takes child's element out of this node's element, when it is in there.
    void removeChildNode(const ZvConfigNode *child);

    void noteRead(const QByteArray &key) const
    {
        // A copy of its own: the key may be a literal's bytes taken in place.
        if (m_readKeys && !xml && !m_readKeys->contains(key))
            m_readKeys->insert(QByteArray(key.constData(), key.size()));
    }
    void noteRead(const ZvXmlNode *keyElement) const
    {
        if (m_readKeys)
            keyElement->keyRead = true;
    }

    // The value of text in map, or fallback; while keys are noted, a text that is none of the
    // map's keywords is noted with the keyword it reads as.
    template <typename Map, typename E>
    E readKeyword(const ZvConfigKey &key, const Map &map, const QString &text, E fallback) const
    {
        const E value = zvMapValue(map, text, fallback);
        if (m_readKeys && value == fallback) {
            for (auto it = map.constFind(fallback); it != map.cend() && it.key() == fallback; ++it) {
                if (it.value() == text)
                    return value;
            }
            noteUnknownValue(key, text, zvMapText(map, fallback));
        }
        return value;
    }

    // The first direct child element with the key as tag, or a null element.
    virtual QDomElement keyElement(const QByteArray &key) const;

private:
    QSet<QByteArray> *m_readKeys = nullptr;
    mutable QList<ZvUnknownValue> m_unknownValues;
    void noteUnknownValue(const QByteArray &key, const QString &text, const QString &shown) const;
    // Text of the key's element, or the empty string when there is none.
    QString keyText(const QByteArray &key) const;
    // The same as a view where the tree holds it in one piece, else made in scratch; valid
    // while the record's tree is unchanged.
    QStringView keyView(const QByteArray &key, QString *scratch) const;
    // The first element of the key in the tree, or null.
    ZvXmlNode *xmlKey(const QByteArray &key) const;
    void removeKeys(const QByteArray &key);
    template <typename Decode> QMap<QString, QVariant> readMap(const QByteArray &key, Decode decode) const;
    template <typename Encode>
    void writeMap(const QByteArray &key, const QMap<QString, QVariant> &value, Encode encode);
};

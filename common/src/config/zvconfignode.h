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

#include "config/zvxmltree.h"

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

    QString readValueString(const QByteArray &key, const QString &def) const;
    QList<QString> readValueStringList(const QByteArray &key, const QList<QString> &def) const;
    int readValueInteger(const QByteArray &key, int def) const;
    unsigned int readValueUInteger(const QByteArray &key, unsigned int def) const;
    double readValueFloat(const QByteArray &key, double def) const;
    QColor readValueColor(const QByteArray &key, const QColor &def) const;
    QDate readValueDate(const QByteArray &key, const QDate &def) const;
    QDateTime readValueDateTime(const QByteArray &key, const QDateTime &def) const;
    QVariant readValueVariant(const QByteArray &key, const QVariant &def) const;
    QByteArray readValueByteArray(const QByteArray &key, const QByteArray &def) const;
    QMap<QString, QVariant> readValueMap(const QByteArray &key) const;
    // Entries of a disallowed type or broken data read as invalid variants.
    QMap<QString, QVariant> readValueMapBin(const QByteArray &key) const;

    void writeValueString(const QByteArray &key, const QString &value);
    void writeValueStringList(const QByteArray &key, const QList<QString> &value);
    void writeValueInteger(const QByteArray &key, int value);
    void writeValueUInteger(const QByteArray &key, unsigned int value);
    void writeValueFloat(const QByteArray &key, double value);
    void writeValueColor(const QByteArray &key, const QColor &value);
    void writeValueDate(const QByteArray &key, const QDate &value);
    void writeValueDateTime(const QByteArray &key, const QDateTime &value);
    void writeValueVariant(const QByteArray &key, const QVariant &value);
    void writeValueByteArray(const QByteArray &key, const QByteArray &value);
    void writeValueMap(const QByteArray &key, const QMap<QString, QVariant> &value);
    void writeValueMapBin(const QByteArray &key, const QMap<QString, QVariant> &value);

    QDomNode node;
    ZvXmlNode *xml = nullptr;

    // While set, the key of every read goes into keys: what the reader knows of the record.
    void setReadKeys(QSet<QByteArray> *keys) { m_readKeys = keys; }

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
                each.tag = child->name;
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
        if (m_readKeys)
            m_readKeys->insert(key);
    }

    // The first direct child element with the key as tag, or a null element.
    virtual QDomElement keyElement(const QByteArray &key) const;

private:
    QSet<QByteArray> *m_readKeys = nullptr;
    // Text of the key's element, or the empty string when there is none.
    QString keyText(const QByteArray &key) const;
    // The first element of the key in the tree, or null.
    ZvXmlNode *xmlKey(const QByteArray &key) const;
    void removeKeys(const QByteArray &key);
    template <typename Decode> QMap<QString, QVariant> readMap(const QByteArray &key, Decode decode) const;
    template <typename Encode>
    void writeMap(const QByteArray &key, const QMap<QString, QVariant> &value, Encode encode);
};

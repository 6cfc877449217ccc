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

// Typed key/value view of one XML element. A key's value is the text of the
// first direct child element whose tag equals the key (case-sensitive). The
// values live only in the DOM document; the object never owns that document
// and deleting it leaves the element in place.
class ZvConfigNode : public QObject
{
    Q_OBJECT
public:
    explicit ZvConfigNode(QDomNode node);
    ~ZvConfigNode() override;

    // Rebuilds the typed child nodes from the current DOM (delete, then create).
    virtual void updateCfgChilds();
    virtual void deleteCfgChilds();
    virtual void createCfgChilds();

    // The key's element; appended empty when missing.
    QDomNode findAddNode(const QByteArray &key);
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

    // While set, the key of every read goes into keys: what the reader knows of the record.
    void setReadKeys(QSet<QByteArray> *keys) { m_readKeys = keys; }

protected:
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
    template <typename Decode> QMap<QString, QVariant> readMap(const QByteArray &key, Decode decode) const;
    template <typename Encode>
    void writeMap(const QByteArray &key, const QMap<QString, QVariant> &value, Encode encode);
};

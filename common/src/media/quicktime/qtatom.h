#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QuickTimeFile;
class QTAtomContainer;
class QTImageDescriptionAtom;
class QTSampleDescriptionAtom;
class QTTrackHeaderAtom;

// One atom of a QuickTime movie: the header values only.
class QTAtom
{
public:
    QTAtom() = default;
    QTAtom(const QTAtom &) = delete;
    QTAtom &operator=(const QTAtom &) = delete;

    virtual void setSize(int n);
    virtual ~QTAtom();
    virtual qint64 readFromFile(QuickTimeFile *file, int offset);
    virtual quint32 qtype() const { return m_type; }
    virtual int size() const { return int(m_size); }
    virtual bool extendedSize() const { return m_extended; }
    virtual QString asString() const;

    void setType(quint32 type) { m_type = type; }

protected:
    quint32 m_size = 0;
    quint32 m_type = 0;
    bool m_extended = false;
};

// An atom with its complete bytes, header included. Every field lives in
// those bytes; reads outside them give 0 and writes outside them do nothing,
// so hostile files cannot move an access out of the atom.
class QTAtomData : public QTAtom
{
public:
    QTAtomData() = default;
    ~QTAtomData() override;

    void setSize(int n) override;
    int size() const override { return int(m_data.size()); }
    qint64 readFromFile(QuickTimeFile *file, int offset) override;

    virtual void readFromData(qint64 offset);
    virtual QByteArray getData();
    virtual void setOffset(int) {}

    QTAtomData *parent() const { return m_parent; }
    void setParent(QTAtomData *parent) { m_parent = parent; }
    // Number of enclosing atoms.
    int depth() const;

    const QByteArray &data() const { return m_data; }
    void setData(const QByteArray &data) { m_data = data; }

    quint8 readUInt8(int offset) const;
    qint16 readInt16(int offset) const;
    quint16 readUInt16(int offset) const;
    quint32 readUInt24(int offset) const;
    quint32 readUInt32(int offset) const;
    quint64 readUInt48(int offset) const;
    quint64 readUInt64(int offset) const;
    float readFloat(int offset) const;
    float readFixed(int offset) const;
    QByteArray readPString(int offset) const;
    QByteArray readBytes(int offset, int length) const;

    void writeUInt8(int offset, quint8 value);
    void writeUInt16(int offset, quint16 value);
    void writeUInt24(int offset, quint32 value);
    void writeUInt32(int offset, quint32 value);
    void writeUInt48(int offset, quint64 value);
    void writeFloat(int offset, float value);
    void writeFixed(int offset, float value);
    void writePString(int offset, const QByteArray &text);

    // Deepest nesting the readers build; deeper atoms are not read, so the
    // copies of the bytes held along one branch stay bounded.
    static constexpr int maxDepth = 16;

protected:
    quint64 readBigEndian(int offset, int bytes) const;
    void writeBigEndian(int offset, int bytes, quint64 value);
    // "--" per enclosing atom, for the debug lines.
    QString depthPrefix() const;

    QTAtomData *m_parent = nullptr;
    QByteArray m_data;
};

// A classic atom holding child atoms.
class QTAtomContainer : public QTAtomData
{
public:
    QTAtomContainer() = default;
    ~QTAtomContainer() override;

    void readFromData(qint64 offset) override;
    QByteArray getData() override;

    QTAtomData *findAtom(quint32 type, bool recursive);
    void addChild(QTAtomData *child);

    QList<QTAtomData *> &children() { return m_children; }
    const QList<QTAtomData *> &children() const { return m_children; }

    // Largest compressed movie header that is inflated.
    static constexpr qint64 maxInflatedHeader = qint64(64) << 20;

protected:
    // Replaces this container's bytes by the movie header packed in the
    // compressed atom at pos; false when that cannot be done.
    bool decompressHeader(qint64 pos, qint64 length);

    QList<QTAtomData *> m_children;
};

// The trak atom.
class QTAtomTrackContainer : public QTAtomContainer
{
public:
    QTAtomTrackContainer();
    ~QTAtomTrackContainer() override;

    QTTrackHeaderAtom *getTrackHeader();
    int getTrackId();
    void setTrackId(int id);
    bool enabled();
    void setEnabled(bool on);
    QString getTrackType();
    qint64 getSampleCount();
    qint64 getSampleSize(int i);
    qint64 getSampleOffset(int i);
    QTSampleDescriptionAtom *getSampleDescription();
    void changeDuration(int duration, int);

    QTImageDescriptionAtom *imageDescription() const { return m_imageDescription; }
    // Takes ownership.
    void setImageDescription(QTImageDescriptionAtom *description);

private:
    QTImageDescriptionAtom *m_imageDescription = nullptr;
};

QByteArray qType2Str(int type);
quint32 str2qType(const char *text);
quint32 udta2qType(const char *text);
quint32 qtCurrentTime();

// Text of a four-character code, cut at its first zero byte.
QString qTypeText(quint32 type);

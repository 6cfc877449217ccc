#pragma once

#include "media/quicktime/qtatom.h"

// The classic atoms of a movie, its tracks and their sample tables. Each keeps
// its fields in its bytes at fixed offsets; the classes differ in their
// default type and size and in their debug text.

class QTMovieHeaderAtom : public QTAtomData
{
public:
    QTMovieHeaderAtom();
    QString asString() const override;
};

class QTTrackHeaderAtom : public QTAtomData
{
public:
    QTTrackHeaderAtom();
    QString asString() const override;
};

class QTEditListAtom : public QTAtomData
{
public:
    QTEditListAtom();
    QString asString() const override;
};

class QTTrackLoadAtom : public QTAtomData
{
public:
    QTTrackLoadAtom();
    QString asString() const override;
};

class QTTrackRefAtom : public QTAtomData
{
public:
    QTTrackRefAtom();
    QString asString() const override;
};

class QTImageTagRefAtom : public QTTrackRefAtom
{
public:
    QTImageTagRefAtom();
};

class QTPanoRefAtom : public QTTrackRefAtom
{
public:
    QTPanoRefAtom();
};

class QTHotspotRefAtom : public QTTrackRefAtom
{
public:
    QTHotspotRefAtom();
};

class QTMediaHeaderAtom : public QTAtomData
{
public:
    QTMediaHeaderAtom();
    QString asString() const override;
};

class QTHdlrAtom : public QTAtomData
{
public:
    QTHdlrAtom();
    QString asString() const override;
};

class QTVideoMediaInformationHeaderAtom : public QTAtomData
{
public:
    QTVideoMediaInformationHeaderAtom();
    QString asString() const override;
};

class QTBaseMediaInfoAtom : public QTAtomData
{
public:
    QTBaseMediaInfoAtom();
    QString asString() const override;
};

class QTDataReferenceAtom : public QTAtomData
{
public:
    QTDataReferenceAtom();
    QString asString() const override;
};

// stsd. The entry argument of the setters is not used: they work on the first entry.
class QTSampleDescriptionAtom : public QTAtomData
{
public:
    QTSampleDescriptionAtom();
    QString asString() const override;

    QByteArray description(int n) const;
    quint32 descriptionFormat(int n) const;
    void setDescription(int, const QByteArray &bytes);
    void setDescriptionFormat(int, quint32 format);
    quint16 descriptionRef(int) const;
    void setDescriptionRef(int, quint16 ref);

private:
    // Start of entry n, or -1 when the entries before it leave the bytes.
    qint64 entryStart(int n) const;
    void ensureEntry();
};

class QTTimeSampleAtom : public QTAtomData
{
public:
    QTTimeSampleAtom();
    QString asString() const override;
};

class QTSampleChunkAtom : public QTAtomData
{
public:
    QTSampleChunkAtom();
    QString asString() const override;
};

class QTSampleSizeAtom : public QTAtomData
{
public:
    QTSampleSizeAtom();
    QString asString() const override;
};

class QTChunkOffsetAtom : public QTAtomData
{
public:
    QTChunkOffsetAtom();
    QString asString() const override;
};

// User-data text item (codes whose first byte is 0xA9).
class QTUserDataAtom : public QTAtomData
{
public:
    QTUserDataAtom();
    QString asString() const override;
    QString dataString() const;
};

class QTNotSaveAtom : public QTAtomData
{
public:
    QTNotSaveAtom();
};

// The 70-byte description of a video sample entry, without an atom header.
class QTImageDescriptionAtom : public QTAtomData
{
public:
    QTImageDescriptionAtom();
    QString asString() const override;
    QByteArray getData() override;
    void setName(const QByteArray &name);
};

// Number of table entries that both the count field and the bytes hold.
qint64 qtEntriesPresent(const QTAtomData *atom, int countOffset, int tableOffset, int entrySize);

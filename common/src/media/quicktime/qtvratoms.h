#pragma once

#include "media/quicktime/qtatom.h"

// QT atoms: a 20-byte header with an atom id and a child count. The panorama
// and cube descriptions of VR movies are kept in them.
class QTAtomQT : public QTAtomData
{
public:
    QTAtomQT();
    ~QTAtomQT() override;
    void readFromData(qint64 offset) override;

protected:
    void logHeader(qint64 offset) const;
};

class QTAtomQTContainer : public QTAtomQT
{
public:
    QTAtomQTContainer() = default;
    ~QTAtomQTContainer() override;

    qint64 readFromFile(QuickTimeFile *file, int offset) override;
    void readFromData(qint64 offset) override;
    QByteArray getData() override;

    // Never the container itself.
    QTAtomData *findAtom(quint32 type, bool recursive);
    QTAtomData *findAtomId(quint32 type, quint32 id);
    // Gives a child without an id the next free one among its type.
    void addChild(QTAtomQT *child);

    const QList<QTAtomQT *> &children() const { return m_children; }

private:
    QList<QTAtomQT *> m_children;
};

class QTVrWorldHeaderAtom : public QTAtomQT
{
public:
    QTVrWorldHeaderAtom();
    QString asString() const override;
};

class QTNodeHeaderAtom : public QTAtomQT
{
public:
    QTNodeHeaderAtom();
    QString asString() const override;
};

class QTVrNodeLocationAtom : public QTAtomQT
{
public:
    QTVrNodeLocationAtom();
    QString asString() const override;
};

class QTVRPanoImagingAtom : public QTAtomQT
{
public:
    QTVRPanoImagingAtom();
    QString asString() const override;
};

class QTVrStringAtom : public QTAtomQT
{
public:
    QTVrStringAtom();
    QString asString() const override;
};

class QTVrUrlAtom : public QTAtomQT
{
public:
    QTVrUrlAtom();
    QString asString() const override;
};

class QTVrHotSpotInfoAtom : public QTAtomQT
{
public:
    QTVrHotSpotInfoAtom();
    QString asString() const override;
};

class QTObjectInfoAtom : public QTAtomQT
{
public:
    QTObjectInfoAtom();
};

class QTPanoAtom : public QTAtomQT
{
public:
    QTPanoAtom();
    QString asString() const override;
    void fixDefaultView();
};

class QTCuvwAtom : public QTAtomQT
{
public:
    QTCuvwAtom();
    QString asString() const override;
    void fixDefaultView();
};

class QTCufaAtom : public QTAtomQT
{
public:
    QTCufaAtom();
    QString asString() const override;
    void setFaceData(int index, float axisX, float axisY, float axisZ, float angle, long columns, long rows,
                     long column, long row);
    // False when the table would not fit in an atom.
    bool setupSubtileCubeTable(long columns, long rows);
};

class QTConstraintAtom : public QTAtomQT
{
public:
    QTConstraintAtom();
    QString asString() const override;
};

class QTTrackRefQTAtom : public QTAtomQT
{
public:
    QTTrackRefQTAtom();
    QString asString() const override;
};

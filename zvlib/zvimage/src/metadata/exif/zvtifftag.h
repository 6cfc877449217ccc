#pragma once

#include "metadata/exif/zvrational.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ZvTiffIFD;

// One 12-byte directory entry with its value bytes. Owned by its directory.
// Writes go back in place: a value never grows beyond its stored length.
class ZvTiffTag
{
public:
    enum Type { Byte = 1, Ascii, Short, Long, Rational, SByte, Undefined, SShort, SLong, SRational, Float, Double };

    explicit ZvTiffTag(ZvTiffIFD *ifd);

    bool readEntry();
    QByteArray readData();

    int typeLen() const;
    QString typeAsString() const;
    QString asString() const;
    // Bytes of the value (type length times count), in 64 bits so no count can wrap it.
    quint64 valueSize() const;

    quint32 dataUInt32() const;
    qint32 dataInt32() const { return qint32(dataUInt32()); }
    quint32 dataUInt32Ofs() const;
    quint32 dataUInt32(const QByteArray &bytes, int offset) const;
    qint32 dataInt32(const QByteArray &bytes, int offset) const { return qint32(dataUInt32(bytes, offset)); }
    ZvRational dataRational() const;
    QList<ZvRational> dataRationals() const;

    void setDataUInt32(quint32 value);
    bool setDataUInt32(QByteArray &bytes, int offset, quint32 value) const;
    void setDataRational(ZvRational value);
    void setDataRationals(const QList<ZvRational> &values);

    bool setLatLong(double value);
    double decodeLatLong() const;
    int decodeTime() const;

    void writeData();
    void writeNewTag(quint16 newTag);

    ZvTiffIFD *ifd;
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    qint64 entryPos = -1;
    QByteArray valueField;
    QByteArray data;
    qint64 dataPos = -1;

private:
    bool isRational() const { return type == Rational || type == SRational; }
    bool isDmsTriple() const;
};

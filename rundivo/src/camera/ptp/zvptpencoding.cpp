/*
 * Converts between PTP data sets and Qt values. The fixed-width readers check their range first
 * and answer all ones when bytes are missing, and zvReadPtpVariant() builds on them and on
 * zvReadPtpString(). Those two take the position by pointer and move it past what they read, so a
 * caller can walk a data set field by field; a null pointer means reading at 0.
 */
#include "camera/ptp/zvptpencoding.h"

#include <QtEndian>

namespace {

// The sum is made in 64 bits, so a position near the int maximum can't wrap round and pass. With
// 10 bytes, position 6 and width 4 fit; position 7 doesn't.
bool fits(const QByteArray &ba, int pos, int width) { return pos >= 0 && qint64(pos) + width <= ba.size(); }

} // namespace

quint64 zvBaUint64(const QByteArray &ba, int pos)
{
    // All ones is also a legal value, so the result alone doesn't tell a missing field from a real
    // one.
    return fits(ba, pos, 8) ? qFromLittleEndian<quint64>(ba.constData() + pos) : ~quint64(0);
}

quint32 zvBaUint32(const QByteArray &ba, int pos)
{
    return fits(ba, pos, 4) ? qFromLittleEndian<quint32>(ba.constData() + pos) : ~quint32(0);
}

quint16 zvBaUint16(const QByteArray &ba, int pos)
{
    return fits(ba, pos, 2) ? qFromLittleEndian<quint16>(ba.constData() + pos) : quint16(0xFFFF);
}

quint8 zvBaUint8(const QByteArray &ba, int pos) { return fits(ba, pos, 1) ? quint8(ba.at(pos)) : quint8(0xFF); }

QString zvReadPtpString(const QByteArray &ba, int *pos)
{
    const int start = pos ? *pos : 0;
    // Nothing is read here and *pos stays where it was.
    if (start < 0 || start >= ba.size())
        return {};
    const int count = quint8(ba.at(start));
    int i = start + 1;
    QString text;
    for (int n = 0; n < count; ++n) {
        // A string cut off by the end of the array keeps the units that came whole, and i stays at
        // the first incomplete one.
        if (qint64(i) + 1 >= ba.size())
            continue;
        const quint16 unit = qFromLittleEndian<quint16>(ba.constData() + i);
        i += 2;
        // Nulls are dropped wherever they stand; the count ends the string, not the null.
        if (unit)
            text.append(QChar(unit));
    }
    if (pos)
        *pos = i;
    return text;
}

QByteArray zvPtpString(const QString &s)
{
    // 254 units and the null make 255, the most one count byte holds. "AB" becomes 03 41 00 42 00
    // 00 00, and an empty text 01 00 00.
    const QString text = s.left(254);
    QByteArray out;
    out.reserve(1 + 2 * (text.size() + 1));
    out.append(char(text.size() + 1));
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    out.append(2, '\0');
    return out;
}

int ptpTypeLength(quint16 type)
{
    switch (type) {
    case 0x0001:
    case 0x0002: return 1;
    case 0x0003:
    case 0x0004: return 2;
    case 0x0005:
    case 0x0006: return 4;
    case 0x0007:
    case 0x0008: return 8;
    case 0x0009:
    case 0x000A: return 16;
    // The longest string takes 1 + 2 * 255 = 511 bytes, which 512 covers.
    case 0xFFFF: return 512;
    default: return 0;
    }
}

QVariant zvReadPtpVariant(quint16 type, const QByteArray &ba, int *pos)
{
    int p = pos ? *pos : 0;
    QVariant value;
    switch (type) {
    case 0x0001:
        // The narrow signed cast must come first: 0xFE becomes -2, where a direct widening would
        // give 254.
        value = qint32(qint8(zvBaUint8(ba, p)));
        p += 1;
        break;
    case 0x0002:
        value = qint32(zvBaUint8(ba, p));
        p += 1;
        break;
    case 0x0003:
        value = qint32(qint16(zvBaUint16(ba, p)));
        p += 2;
        break;
    case 0x0004:
        value = qint32(zvBaUint16(ba, p));
        p += 2;
        break;
    case 0x0005:
        value = qint32(zvBaUint32(ba, p));
        p += 4;
        break;
    case 0x0006:
        value = quint32(zvBaUint32(ba, p));
        p += 4;
        break;
    case 0x0007:
        value = qint64(zvBaUint64(ba, p));
        p += 8;
        break;
    case 0x0008:
        value = quint64(zvBaUint64(ba, p));
        p += 8;
        break;
    case 0x0009:
    case 0x000A:
        // Only the upper half of the 128-bit field is kept.
        if (type == 0x000A && !fits(ba, p, 8))
            value = QVariant();
        else
            value = qint64(zvBaUint64(ba, p + 8));
        p += 16;
        break;
    case 0xFFFF: value = zvReadPtpString(ba, &p); break;
    // Returns before *pos is written: the width of an unknown type isn't known, so the position
    // can't be moved past it.
    default: return {};
    }
    if (pos)
        *pos = p;
    return value;
}

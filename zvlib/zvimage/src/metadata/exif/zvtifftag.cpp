/*
 * Holds one directory entry: its number, type, count, the four-byte value field and the value
 * bytes themselves. readEntry fills these from the device and remembers where the entry and its
 * value lie, so that writeData can later overwrite exactly those bytes. The decoding methods work
 * on the copies in memory and the setDataXxx methods and setLatLong change only those copies, so a
 * change reaches the block only after writeData. Byte order, seeking and the read budget come from
 * the owning directory, which must outlive the entry.
 */
#include "metadata/exif/zvtifftag.h"

#include "core/zvimagelog.h"
#include "metadata/exif/zvtiffifd.h"

#include <QDebug>
#include <QLocale>
#include <QtEndian>

#include <cmath>

namespace {

// Checked before anything is read, so a huge count cannot cause a huge allocation.
const quint64 maxValueSize = 9999999;

quint32 get32(const char *p, bool little)
{
    return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
}

quint16 get16(const char *p, bool little)
{
    return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
}

void put32(char *p, quint32 v, bool little)
{
    if (little)
        qToLittleEndian<quint32>(v, p);
    else
        qToBigEndian<quint32>(v, p);
}

void put16(char *p, quint16 v, bool little)
{
    if (little)
        qToLittleEndian<quint16>(v, p);
    else
        qToBigEndian<quint16>(v, p);
}

QString rationalText(const ZvRational &r)
{
    return QStringLiteral("%1/%2 = %3")
        .arg(r.numerator)
        .arg(r.denominator)
        .arg(QString::number(r.toDouble(), 'g', QLocale::FloatingPointShortest));
}

// Rounds to an integer numerator, clamped so that huge or NaN values cannot overflow.
qint32 clampedRound(double v)
{
    if (std::isnan(v))
        return 0;
    return qint32(qBound(0.0, std::floor(v + 0.5), 2147483647.0));
}

} // namespace

// The value field starts with four bytes because the number readers index into it without checking
// its length.
ZvTiffTag::ZvTiffTag(ZvTiffIFD *ifd)
    : ifd(ifd)
    , valueField(4, '\0')
{
}

int ZvTiffTag::typeLen() const
{
    switch (type) {
    case Byte:
    case Ascii:
    case SByte:
    case Undefined: return 1;
    case Short:
    case SShort: return 2;
    case Long:
    case SLong:
    case Float: return 4;
    case Rational:
    case SRational:
    case Double: return 8;
    // An unknown type has length 0, so its value is treated as lying in the entry and no offset is
    // followed before readEntry rejects it.
    default: return 0;
    }
}

QString ZvTiffTag::typeAsString() const
{
    // The order follows the type codes 1 to 12, hence the index type - 1.
    static const char *const names[] = { "Byte",      "Ascii",  "Short", "Long",      "Rational", "SByte",
                                         "Undefined", "SShort", "SLong", "SRational", "Float",    "Double" };
    if (type < 1 || type > 12)
        return QString();
    return QLatin1String(names[type - 1]);
}

// Multiplied in 64 bits: the largest count times 8 would overflow 32 bits and look like a small
// size.
quint64 ZvTiffTag::valueSize() const { return quint64(typeLen()) * quint64(count); }

// An entry takes 12 bytes: number 2, type 2, count 4, value field 4. The device must end up right
// behind them, as readIFD reads the next entry from there; readData therefore restores the
// position.
bool ZvTiffTag::readEntry()
{
    QIODevice *dev = ifd->device;
    if (!dev)
        return false;
    entryPos = dev->pos();
    tag = ifd->readUInt16();
    type = ifd->readUInt16();
    count = ifd->readUInt32();
    valueField = dev->read(4);
    // Detects an entry that is cut off anywhere, since the number reads before it report no error.
    if (valueField.size() != 4)
        return false;
    data = readData();
    return type >= 1 && type <= 12 && count < 100000;
}

// Values of up to four bytes lie in the entry itself, and all four bytes are returned even if
// fewer are used. Larger ones lie elsewhere and the field holds their offset: two Shorts stay in
// the entry, while three Rationals take 24 bytes and are fetched.
QByteArray ZvTiffTag::readData()
{
    const quint64 size = valueSize();
    if (size < 5)
        return valueField;
    QIODevice *dev = ifd->device;
    if (!dev)
        return QByteArray();
    if (size > maxValueSize) {
        qCWarning(zvImageLog) << "EXIF: RLY? " << size;
        return QByteArray();
    }
    const qint64 back = dev->pos();
    const qint64 offset = dataUInt32Ofs();
    QByteArray result;
    if (ifd->seekTo(offset)) {
        dataPos = offset;
        // Never more than the block holds behind the offset, nor than the directory may still read.
        const qint64 available = qMax<qint64>(0, dev->size() - offset);
        // If 1000 bytes are declared, 600 lie behind the offset and the budget is 200, then 200
        // are read. The result may thus be shorter than valueSize, and decoders must check its
        // length.
        const qint64 n = qMin<qint64>(qMin<qint64>(qint64(size), available), ifd->readBudget);
        if (n > 0) {
            result = dev->read(n);
            ifd->readBudget -= result.size();
        }
    }
    ifd->seekTo(back);
    return result;
}

QString ZvTiffTag::asString() const
{
    QString value;
    switch (type) {
    case Ascii:
    case Undefined: value = QString::fromLatin1(data).remove(QChar(0)); break;
    case Rational:
    case SRational:
        if (count == 1) {
            value = rationalText(dataRational());
        } else {
            QStringList parts;
            for (const ZvRational &r : dataRationals())
                parts << rationalText(r);
            value = parts.join(QStringLiteral(", "));
        }
        break;
    case SByte:
    case SShort:
    case SLong: value = QString::number(dataInt32()); break;
    case Float:
    case Double: value = QStringLiteral("float...."); break;
    case Byte:
    case Short:
    case Long: value = QString::number(dataUInt32()); break;
    default: break;
    }
    return QStringLiteral("Tag: 0x%1, Type: %2, Cnt: %3 -> data: %4")
        .arg(tag, 4, 16, QLatin1Char('0'))
        .arg(typeAsString())
        .arg(count)
        .arg(value);
}

// Reads the value field, not data, so it suits single values that fit in the entry. Small types
// sit at the front of the field: a big-endian Short 1 is stored as 00 01 00 00, which read as 32
// bits would give 65536.
quint32 ZvTiffTag::dataUInt32() const
{
    const char *p = valueField.constData();
    switch (type) {
    case Byte:
    case SByte: return quint8(p[0]);
    case Short:
    case SShort: return get16(p, ifd->littleEndian);
    default: return get32(p, ifd->littleEndian);
    }
}

quint32 ZvTiffTag::dataUInt32Ofs() const { return get32(valueField.constData(), ifd->littleEndian); }

quint32 ZvTiffTag::dataUInt32(const QByteArray &bytes, int offset) const
{
    // The sum is formed in 64 bits so that a large offset cannot wrap around and pass the test.
    if (offset < 0 || qint64(offset) + 4 > bytes.size())
        return 0xFFFFFFFFu;
    return get32(bytes.constData() + offset, ifd->littleEndian);
}

// Returns the first value if there are several. An unusable entry gives 0/1, so the result never
// has an undefined quotient for that reason.
ZvRational ZvTiffTag::dataRational() const
{
    if (count == 0 || !isRational() || data.size() < 8) {
        qCWarning(zvImageLog) << "Exif: Invalid format";
        return ZvRational(0, 1);
    }
    return ZvRational(qint32(dataUInt32(data, 0)), qint32(dataUInt32(data, 4)));
}

QList<ZvRational> ZvTiffTag::dataRationals() const
{
    QList<ZvRational> result;
    // The byte length must match the count exactly, so a value cut short gives an empty list and
    // not a partial one.
    if (!isRational() || quint64(data.size() / 8) != count) {
        qCWarning(zvImageLog) << "Exif: Invalid format";
        return result;
    }
    for (quint32 i = 0; i < count; ++i)
        result.append(ZvRational(qint32(dataUInt32(data, int(i * 8))), qint32(dataUInt32(data, int(i * 8 + 4)))));
    return result;
}

void ZvTiffTag::setDataUInt32(quint32 value)
{
    char *p = valueField.data();
    switch (type) {
    case Byte:
    case SByte: p[0] = char(value); break;
    case Short:
    case SShort: put16(p, quint16(value), ifd->littleEndian); break;
    default: put32(p, value, ifd->littleEndian); break;
    }
    data = valueField;
}

bool ZvTiffTag::setDataUInt32(QByteArray &bytes, int offset, quint32 value) const
{
    if (offset < 0 || qint64(offset) + 4 > bytes.size()) {
        qCWarning(zvImageLog) << "Exif: Field to short!";
        return false;
    }
    put32(bytes.data() + offset, value, ifd->littleEndian);
    return true;
}

void ZvTiffTag::setDataRational(ZvRational value)
{
    if (count != 1 || !isRational() || data.size() != 8) {
        qCWarning(zvImageLog) << "Exif: Invalid format";
        return;
    }
    setDataUInt32(data, 0, quint32(value.numerator));
    setDataUInt32(data, 4, quint32(value.denominator));
}

void ZvTiffTag::setDataRationals(const QList<ZvRational> &values)
{
    // A shorter list replaces the leading values and leaves the rest as they were; surplus values
    // are ignored.
    const qint64 n = qMin<qint64>(count, values.size());
    if (!isRational() || n <= 0 || data.size() < 8 * n) {
        qCWarning(zvImageLog) << "Exif: Invalid format";
        return;
    }
    for (int i = 0; i < int(n); ++i) {
        setDataUInt32(data, i * 8, quint32(values[i].numerator));
        setDataUInt32(data, i * 8 + 4, quint32(values[i].denominator));
    }
}

// The shape shared by latitude, longitude and time of day: three unsigned rationals of 8 bytes
// each. Testing the length as well keeps shortened values out of the decoders.
bool ZvTiffTag::isDmsTriple() const { return count == 3 && type == Rational && data.size() == 24; }

double ZvTiffTag::decodeLatLong() const
{
    if (!isDmsTriple()) {
        qCWarning(zvImageLog) << "Exif: Invalid format";
        return 0;
    }
    // 48/1, 30/1 and 3600/100 give 48 + 0.5 + 0.01 = 48.51 degrees. A part with denominator 0 adds
    // nothing.
    double result = 0;
    const double divisors[3] = { 1, 60, 3600 };
    for (int i = 0; i < 3; ++i) {
        const quint32 num = dataUInt32(data, i * 8);
        const quint32 den = dataUInt32(data, i * 8 + 4);
        if (den != 0)
            result += double(num) / (double(den) * divisors[i]);
    }
    return result;
}

bool ZvTiffTag::setLatLong(double value)
{
    if (!isDmsTriple()) {
        qCWarning(zvImageLog) << "Exif: Invalid format";
        return false;
    }
    // For 48.51 the remainder 0.51 gives 30.6 minutes, so 30 is stored and 0.6 * 60 * 100 = 3600
    // becomes 3600/100 seconds. The stored denominators are replaced by 1, 1 and 100.
    const double v = std::abs(value);
    const qint32 degrees = clampedRound(std::floor(v));
    const double r = (v - degrees) * 60;
    const qint32 minutes = clampedRound(std::floor(r));
    const qint32 seconds = clampedRound((r - minutes) * 60 * 100);
    const ZvRational parts[3] = { ZvRational(degrees, 1), ZvRational(minutes, 1), ZvRational(seconds, 100) };
    for (int i = 0; i < 3; ++i) {
        setDataUInt32(data, i * 8, quint32(parts[i].numerator));
        setDataUInt32(data, i * 8 + 4, quint32(parts[i].denominator));
    }
    return true;
}

int ZvTiffTag::decodeTime() const
{
    if (!isDmsTriple()) {
        qCWarning(zvImageLog) << "Exif: Invalid format";
        return -1;
    }
    // 13/1, 30/1 and 1550/100 give 46800000 + 1800000 + 15500 = 48615500 ms. The 64-bit variables
    // keep the products from overflowing, as a 32-bit hour times 3600000 needs more than 32 bits.
    const quint64 h = dataUInt32(data, 0), hd = dataUInt32(data, 4);
    const quint64 m = dataUInt32(data, 8), md = dataUInt32(data, 12);
    const quint64 s = dataUInt32(data, 16), sd = dataUInt32(data, 20);
    qint64 ms = 0;
    if (hd != 0)
        ms = qint64(h * 3600000 / hd);
    if (md != 0)
        ms = qint64(double(ms) + double(m * 60000) / double(md));
    if (sd != 0)
        ms = qint64(double(ms) + double(s * 1000) / double(sd));
    // A day has fewer milliseconds than an int holds; anything larger is no time of day.
    return ms > 2147483647 ? -1 : int(ms);
}

// Takes the same branch on valueSize as readData, so the bytes return to where they were read. The
// device position is restored afterwards, and a value without a known position is not written.
void ZvTiffTag::writeData()
{
    QIODevice *dev = ifd->device;
    if (!ifd->canWrite()) {
        qCWarning(zvImageLog) << "Can not write EXIF data";
        return;
    }
    const qint64 back = dev->pos();
    if (valueSize() < 5) {
        // The value field follows the number, type and count, 8 bytes into the entry.
        if (ifd->seekTo(entryPos + 8))
            dev->write(data.constData(), qMin<qint64>(4, data.size()));
    } else if (dataPos >= 0 && ifd->seekTo(dataPos)) {
        // Stay inside the block: a buffer must never grow from an edit.
        const qint64 n = qMin<qint64>(data.size(), dev->size() - dataPos);
        if (n > 0)
            dev->write(data.constData(), n);
    }
    ifd->seekTo(back);
}

// Overwrites just the two number bytes at the start of the entry; type, count and value stay. The
// number in memory follows only after both bytes were written, so it keeps matching the block and
// callers can test it for success.
void ZvTiffTag::writeNewTag(quint16 newTag)
{
    QIODevice *dev = ifd->device;
    if (!ifd->canWrite()) {
        qCWarning(zvImageLog) << "Can not write EXIF data";
        return;
    }
    const qint64 back = dev->pos();
    if (entryPos >= 0 && ifd->seekTo(entryPos)) {
        char bytes[2];
        put16(bytes, newTag, ifd->littleEndian);
        if (dev->write(bytes, 2) == 2)
            tag = newTag;
    }
    ifd->seekTo(back);
}

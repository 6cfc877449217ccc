/*
 * Reads TIFF directories from a device that holds the whole block and edits the values of entries
 * that already exist. readTIFFHeader settles the byte order and loads the first directory; the
 * others are reached through a link or a pointer entry and are built over the same device with the
 * same byte order. The text and number getters answer from the parsed entries, while setters
 * change an entry's bytes in memory and then have the entry write them back to the place they came
 * from. An absent entry is never added, so its setter does nothing.
 */
#include "metadata/exif/zvtiffifd.h"

#include "core/zvimagelog.h"
#include "metadata/exif/zvtifftag.h"

#include <QDebug>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace {

// Also catches a failed count: readUInt16 then gives 0xFFFF, which is 65535 and over this limit.
const int maxEntries = 1000;
// Gives 19 characters, which with a closing NUL make up the 20 bytes that setDate insists on.
const char *const dateFormat = "yyyy:MM:dd HH:mm:ss";

// Drops the sign and saturates: 12.34 and -12.34 both give 1234. NaN is sorted out first because
// converting it to an integer is undefined.
qint32 hundredths(double v)
{
    if (std::isnan(v))
        return 0;
    return qint32(qBound(0.0, std::floor(std::abs(v) * 100 + 0.5), 2147483647.0));
}

} // namespace

ZvTiffIFD::ZvTiffIFD(QIODevice *device)
    : device(device)
{
}

ZvTiffIFD::~ZvTiffIFD() { qDeleteAll(tags); }

bool ZvTiffIFD::seekTo(qint64 pos)
{
    if (!device || pos < 0 || pos > device->size())
        return false;
    return device->seek(pos);
}

bool ZvTiffIFD::canWrite() const { return device && device->isWritable(); }

// A failed read returns all ones, which a stored value can equal too, so callers need a check of
// their own, such as a limit or a seek that fails.
quint16 ZvTiffIFD::readUInt16()
{
    char b[2];
    if (!device || device->read(b, 2) != 2)
        return 0xFFFF;
    return littleEndian ? qFromLittleEndian<quint16>(b) : qFromBigEndian<quint16>(b);
}

quint32 ZvTiffIFD::readUInt32()
{
    char b[4];
    if (!device || device->read(b, 4) != 4)
        return 0xFFFFFFFFu;
    return littleEndian ? qFromLittleEndian<quint32>(b) : qFromBigEndian<quint32>(b);
}

// The device must stand on the first byte of the block. The byte order has to be known before the
// 42 is read, because every later number depends on it.
bool ZvTiffIFD::readTIFFHeader()
{
    if (!device)
        return false;
    const QByteArray order = device->read(2);
    if (order == "II")
        littleEndian = true;
    else if (order == "MM")
        littleEndian = false;
    else
        return false;
    if (readUInt16() != 42)
        return false;
    const quint32 first = readUInt32();
    // The outcome of readIFD is not passed on: true means that the header was valid, and the
    // directory may still be empty or incomplete.
    if (seekTo(first))
        readIFD();
    return true;
}

// Reads from the current device position. On false, the entries read up to then stay in tags and
// remain usable.
bool ZvTiffIFD::readIFD()
{
    // Cleared first so that a read that stops early leaves no link behind and getNextIFD returns
    // null.
    nextIFDOffset = 0;
    if (!device || device->atEnd())
        return false;
    // With a 60000-byte block, all entries together copy at most 60000 bytes from outside the
    // directory, even if many of them point at the same large range.
    readBudget = device->size();
    const quint16 n = readUInt16();
    if (n > maxEntries) {
        qCWarning(zvImageLog) << "EXIF IFD Entries: RLY? " << n;
        return false;
    }
    for (int i = 0; i < n; ++i) {
        auto *entry = new ZvTiffTag(this);
        if (!entry->readEntry()) {
            delete entry;
            return false;
        }
        // A new key is inserted with a null pointer, so the delete below does nothing the first
        // time a number turns up.
        ZvTiffTag *&slot = tags[entry->tag];
        delete slot; // a number read twice keeps the later entry
        slot = entry;
        if (device->atEnd())
            return false;
    }
    nextIFDOffset = readUInt32();
    return true;
}

// A non-null result does not prove that anything was read. A position outside the block gives a
// directory without entries, whose getters then return their defaults. The byte order is copied
// because only the header reader determines it.
QSharedPointer<ZvTiffIFD> ZvTiffIFD::subIFD(qint64 pos)
{
    if (!device)
        return QSharedPointer<ZvTiffIFD>();
    QSharedPointer<ZvTiffIFD> ifd(new ZvTiffIFD(device));
    ifd->littleEndian = littleEndian;
    if (seekTo(pos))
        ifd->readIFD();
    return ifd;
}

QSharedPointer<ZvTiffIFD> ZvTiffIFD::pointerIFD(int number)
{
    const ZvTiffTag *entry = tag(number);
    if (!entry)
        return QSharedPointer<ZvTiffIFD>();
    // The value field is taken as a 32-bit position whatever type the entry declares.
    return subIFD(entry->dataUInt32Ofs());
}

QSharedPointer<ZvTiffIFD> ZvTiffIFD::getNextIFD()
{
    if (nextIFDOffset == 0)
        return QSharedPointer<ZvTiffIFD>();
    return subIFD(nextIFDOffset);
}

QSharedPointer<ZvTiffIFD> ZvTiffIFD::getExifIFD() { return pointerIFD(34665); }
QSharedPointer<ZvTiffIFD> ZvTiffIFD::getGpsIFD() { return pointerIFD(34853); }
QSharedPointer<ZvTiffIFD> ZvTiffIFD::getThetaIFD() { return pointerIFD(16385); }

// Expects the note to start with a text closed by two NUL bytes, then one more byte, then a
// directory. With the first NUL at index 5 the directory starts at dataPos + 8, and the note must
// be at least 16 bytes long. A note without its own position in the block cannot be followed.
QSharedPointer<ZvTiffIFD> ZvTiffIFD::getMakerNoteIFD()
{
    const ZvTiffTag *entry = tag(37500);
    if (!entry || entry->dataPos < 0)
        return QSharedPointer<ZvTiffIFD>();
    const QByteArray &d = entry->data;
    const int i = d.indexOf('\0');
    if (i > 0 && i < d.size() - 10 && d.at(i + 1) == '\0')
        return subIFD(entry->dataPos + i + 3);
    return QSharedPointer<ZvTiffIFD>();
}

// writeNewTag changes the number in the entry but not its key in the map. After 6 has become 4102,
// the entry still sits under key 6, so tag(6) must reject it and tag(4102) finds it by the scan.
ZvTiffTag *ZvTiffIFD::tag(int number) const
{
    ZvTiffTag *entry = tags.value(number, nullptr);
    if (entry && entry->tag == number)
        return entry;
    // Renumbered entries stay under their old key; find them by what the block now says.
    for (ZvTiffTag *t : tags) {
        if (t->tag == number)
            return t;
    }
    return nullptr;
}

QString ZvTiffIFD::getAsciiTag(int number) const
{
    const ZvTiffTag *entry = tag(number);
    if (!entry)
        return QString();
    // Every NUL is dropped, not just the trailing ones, so text parts separated by NUL run
    // together.
    return QString::fromLatin1(entry->data).remove(QChar(0));
}

void ZvTiffIFD::setAsciiTag(int number, const QString &text) { setAsciiTag(number, text.trimmed().toLatin1()); }

// The stored length is fixed, so text is cut or padded to fit and the last byte is always NUL. In
// an 8-byte entry "Panorama" becomes "Panoram" plus NUL, and "abc" is followed by five NULs.
void ZvTiffIFD::setAsciiTag(int number, QByteArray bytes)
{
    ZvTiffTag *entry = tag(number);
    if (!entry)
        return;
    const int n = entry->data.size();
    if (n == 0)
        return;
    bytes = bytes.left(n);
    if (bytes.size() < n)
        bytes.append(QByteArray(n - bytes.size(), '\0'));
    bytes[n - 1] = '\0';
    entry->data = bytes;
    entry->writeData();
}

int ZvTiffIFD::getOrientation() const
{
    const ZvTiffTag *entry = tag(274);
    return entry ? int(entry->dataUInt32()) : -1;
}

QByteArray ZvTiffIFD::getPhotoShopImageResources() const
{
    const ZvTiffTag *entry = tag(34377);
    return entry ? entry->data : QByteArray();
}

QList<ZvRational> ZvTiffIFD::getRationals(int number) const
{
    const ZvTiffTag *entry = tag(number);
    return entry ? entry->dataRationals() : QList<ZvRational>();
}

QDateTime ZvTiffIFD::getDate(int number) const
{
    if (!tag(number))
        return QDateTime();
    return QDateTime::fromString(getAsciiTag(number).trimmed(), QLatin1String(dateFormat));
}

void ZvTiffIFD::setDate(int number, const QDateTime &dt)
{
    ZvTiffTag *entry = tag(number);
    if (!entry || !dt.isValid())
        return;
    const QByteArray text = dt.toString(QLatin1String(dateFormat)).toLatin1();
    // Both lengths must match, as the text is replaced in place and the 20th byte is kept. A value
    // that was cut short while reading, or a year that does not format to four digits, leaves the
    // entry untouched.
    if (entry->data.size() != 20 || text.size() != 19)
        return;
    entry->data.replace(0, 19, text);
    entry->writeData();
}

int ZvTiffIFD::getColorspace() const
{
    const ZvTiffTag *entry = tag(40961);
    return entry ? int(entry->dataUInt32() & 0xFFFF) : 0;
}

void ZvTiffIFD::setImageDimension(QSize size)
{
    if (ZvTiffTag *w = tag(40962)) {
        w->setDataUInt32(quint32(qMax(0, size.width())));
        w->writeData();
    }
    if (ZvTiffTag *h = tag(40963)) {
        h->setDataUInt32(quint32(qMax(0, size.height())));
        h->writeData();
    }
}

// The stored angle has no sign; the first letter of the reference entry supplies it. 30.5 with 'S'
// becomes -30.5, and without a reference the result stays positive. An absent value gives 0, the
// same as a real 0.
double ZvTiffIFD::getLatLong(int valueTag, int refTag, char negative) const
{
    const ZvTiffTag *value = tag(valueTag);
    if (!value)
        return 0;
    double v = value->decodeLatLong();
    const ZvTiffTag *ref = tag(refTag);
    if (ref && !ref->data.isEmpty() && ref->data.at(0) == negative)
        v = -v;
    return v;
}

void ZvTiffIFD::setLatLong(int valueTag, int refTag, double v, char negative, char positive)
{
    ZvTiffTag *value = tag(valueTag);
    if (!value)
        return;
    if (value->setLatLong(std::abs(v)))
        value->writeData();
    ZvTiffTag *ref = tag(refTag);
    if (ref && !ref->data.isEmpty()) {
        // Only the letter is replaced, so whatever follows it, such as the closing NUL, survives.
        // Zero gets the positive letter.
        ref->data[0] = v < 0 ? negative : positive;
        ref->writeData();
    }
}

double ZvTiffIFD::getAltitude() const
{
    const ZvTiffTag *value = tag(6);
    // Marks an absent altitude, since 0 is a valid height.
    if (!value)
        return -1000000;
    double v = value->dataRational().toDouble();
    const ZvTiffTag *ref = tag(5);
    if (ref && ref->dataUInt32() == 1)
        v = -v;
    return v;
}

// Replaces the stored denominator with 100 and loses the sign, so an altitude below zero depends
// on its reference entry.
void ZvTiffIFD::setHundredths(ZvTiffTag *entry, double v)
{
    entry->setDataRational(ZvRational(hundredths(v), 100));
    entry->writeData();
}

void ZvTiffIFD::setAltitude(double v)
{
    ZvTiffTag *value = tag(6);
    // Brings back entries that removeAltitude has renumbered, so that an altitude can be set again
    // after it was removed.
    if (!value && (value = tag(4102)))
        value->writeNewTag(6);
    ZvTiffTag *ref = tag(5);
    if (!ref && (ref = tag(4101)))
        ref->writeNewTag(5);
    // writeNewTag keeps the old number when the write fails; an entry that could not be brought
    // back must not receive a value.
    if (!value || value->tag != 6)
        return;
    setHundredths(value, v);
    if (ref && !ref->data.isEmpty()) {
        ref->data[0] = v > 0 ? 0 : 1;
        ref->writeData();
    }
}

// Taking an entry out would shift the ones after it, so both are renumbered instead. Their values
// stay in the block, but getAltitude no longer finds them.
void ZvTiffIFD::removeAltitude()
{
    if (ZvTiffTag *value = tag(6))
        value->writeNewTag(4102);
    if (ZvTiffTag *ref = tag(5))
        ref->writeNewTag(4101);
}

double ZvTiffIFD::getHeading() const
{
    const ZvTiffTag *entry = tag(17);
    return entry ? entry->dataRational().toDouble() : 0;
}

void ZvTiffIFD::setHeading(double v)
{
    if (ZvTiffTag *entry = tag(17))
        setHundredths(entry, v);
}

bool ZvTiffIFD::hasHeading() const { return tag(17) != nullptr; }

QDateTime ZvTiffIFD::getGpsTimestamp()
{
    ZvTiffTag *time = tag(7);
    ZvTiffTag *date = tag(29);
    if (!time || !date)
        return QDateTime();
    const int ms = time->decodeTime();
    // Reads the date again from the block when there is a device, which draws on readBudget a
    // second time.
    QByteArray bytes = device ? date->readData() : date->data;
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    QString text = QString::fromLatin1(bytes);
    // Repairs a year whose first digit is zero: "0021:05:14" becomes "2021:05:14".
    if (text.size() == 10 && text.startsWith(QLatin1String("00")))
        text[0] = QLatin1Char('2');
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy:MM:dd"));
    // A count of milliseconds that reaches a full day gives an invalid QTime, so the whole
    // timestamp is then rejected.
    const QTime t = ms >= 0 ? QTime::fromMSecsSinceStartOfDay(ms) : QTime();
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t, Qt::UTC);
}

void ZvTiffIFD::setThetaAccelerometer(const QList<ZvRational> &values)
{
    if (ZvTiffTag *entry = tag(3)) {
        entry->setDataRationals(values);
        entry->writeData();
    }
}

double ZvTiffIFD::getThetaCompass() const
{
    const ZvTiffTag *entry = tag(4);
    return entry ? entry->dataRational().toDouble() : 0;
}

// Keeps the stored denominator and fits the numerator to it, so that denominator sets the
// precision: with 10, a value of 12.34 is stored as 123/10.
void ZvTiffIFD::setThetaCompass(double v)
{
    ZvTiffTag *entry = tag(4);
    if (!entry)
        return;
    const qint32 d = entry->dataRational().denominator;
    double n = std::floor(double(d) * std::abs(v) + 0.5);
    if (std::isnan(n))
        n = 0;
    entry->setDataRational(ZvRational(qint32(qBound(-2147483648.0, n, 2147483647.0)), d));
    entry->writeData();
}

QByteArray ZvTiffIFD::getThumbnailData()
{
    const ZvTiffTag *offsetTag = tag(513);
    const ZvTiffTag *lengthTag = tag(514);
    if (!offsetTag || !lengthTag || !device)
        return QByteArray();
    const qint64 offset = offsetTag->dataUInt32Ofs();
    const qint64 length = lengthTag->dataUInt32();
    const qint64 back = device->pos();
    QByteArray result;
    // seekTo accepts the position just behind the last byte, so the offset is compared separately
    // to make sure that something can be read.
    if (length > 0 && offset < device->size() && seekTo(offset))
        result = device->read(qMin(length, device->size() - offset));
    seekTo(back);
    return result;
}

// The length entry is not changed. If 8000 bytes are stored and 6500 are given, 1500 NULs follow;
// longer data is cut, so the caller has to keep the picture within the stored length.
void ZvTiffIFD::setThumbnailData(const QByteArray &bytes)
{
    const ZvTiffTag *offsetTag = tag(513);
    const ZvTiffTag *lengthTag = tag(514);
    if (!offsetTag || !lengthTag)
        return;
    if (!canWrite()) {
        qCWarning(zvImageLog) << "Can not write EXIF data";
        return;
    }
    const qint64 offset = offsetTag->dataUInt32Ofs();
    // Only the part of the stored thumbnail that lies inside the block is rewritten.
    const qint64 length = qMin<qint64>(lengthTag->dataUInt32(), device->size() - offset);
    if (length <= 0)
        return;
    QByteArray out = bytes.left(int(length));
    if (out.size() < length)
        out.append(QByteArray(int(length - out.size()), '\0'));
    const qint64 back = device->pos();
    if (seekTo(offset))
        device->write(out);
    seekTo(back);
}

void ZvTiffIFD::debugList() const
{
    // The keys are the numbers first read, so a renumbered entry is listed at its old place under
    // its new number.
    QList<ZvTiffTag *> sorted = tags.values(); // QMap iterates in ascending key order
    for (const ZvTiffTag *t : sorted)
        qCDebug(zvImageLog).noquote() << t->asString();
}

/*
 * Gives the classic movie atoms their default type and size, and prints chosen fields by reading
 * them at fixed offsets that count the 8-byte header. No field is cached, so a change to the bytes
 * shows in the next read. The sample description atom goes further: its entries vary in length, so
 * its readers walk them, while its setters create the first entry when there is none.
 */
#include "media/quicktime/qtmovieatoms.h"

#include <cstring>

namespace {

// The byte count includes the size and type header: a 16-byte stsd is 8 bytes of header, 4 of
// version and flags and a 4-byte count of zero.
template <class Atom> void init(Atom *atom, const char *type, int bytes)
{
    atom->setType(str2qType(type));
    atom->setSize(bytes);
}

// The count is shown as signed, so 0xFFFFFFFF prints as -1.
QString signedCount(const QTAtomData *atom, int offset) { return QString::number(qint32(atom->readUInt32(offset))); }

} // namespace

// Caps the declared count by the whole entries that fit behind tableOffset. With 40 bytes held, a
// table at 16 and 8-byte entries, a declared 1000 gives 3. entrySize must not be zero.
qint64 qtEntriesPresent(const QTAtomData *atom, int countOffset, int tableOffset, int entrySize)
{
    const qint64 declared = atom->readUInt32(countOffset);
    // The difference is negative when the bytes end before the table; the lower bound turns that
    // into no entries.
    const qint64 room = qMax<qint64>(0, (qint64(atom->data().size()) - tableOffset) / entrySize);
    return qMin(declared, room);
}

QTMovieHeaderAtom::QTMovieHeaderAtom() { init(this, "mvhd", 108); }

QString QTMovieHeaderAtom::asString() const
{
    return QStringLiteral("MovieHeader: V %1 flags %2 ts %3 dur %4")
        .arg(readUInt8(8))
        .arg(readUInt24(9))
        .arg(readUInt32(20))
        .arg(readUInt32(24));
}

QTTrackHeaderAtom::QTTrackHeaderAtom() { init(this, "tkhd", 92); }

// Width and height are 16.16 fixed-point values at 84 and 88.
QString QTTrackHeaderAtom::asString() const
{
    return QStringLiteral("Track Id: %1 (%2,%3) duration %4")
        .arg(readUInt32(20))
        .arg(double(readFixed(84)))
        .arg(double(readFixed(88)))
        .arg(readUInt32(28));
}

QTEditListAtom::QTEditListAtom() { init(this, "elst", 16); }

QString QTEditListAtom::asString() const { return QStringLiteral("count %1").arg(signedCount(this, 12)); }

QTTrackLoadAtom::QTTrackLoadAtom() { init(this, "load", 24); }

QString QTTrackLoadAtom::asString() const { return QStringLiteral("hints %1").arg(readUInt32(20)); }

// The type is left to the subclasses. 12 bytes are the header and one track id.
QTTrackRefAtom::QTTrackRefAtom() { setSize(12); }

QString QTTrackRefAtom::asString() const
{
    // There is no count field: the ids fill the atom behind its header, so 20 bytes hold 3.
    return QStringLiteral("count (%1) ref0: %2").arg((data().size() - 8) / 4).arg(readUInt32(8));
}

QTImageTagRefAtom::QTImageTagRefAtom() { setType(str2qType("imgt")); }

QTPanoRefAtom::QTPanoRefAtom() { setType(str2qType("pano")); }

QTHotspotRefAtom::QTHotspotRefAtom() { setType(str2qType("hott")); }

QTMediaHeaderAtom::QTMediaHeaderAtom() { init(this, "mdhd", 32); }

QString QTMediaHeaderAtom::asString() const
{
    return QStringLiteral("ct:%1/%2 dur %3 timescale %4")
        .arg(readUInt32(12))
        .arg(readUInt32(16))
        .arg(readUInt32(24))
        .arg(readUInt32(20));
}

QTHdlrAtom::QTHdlrAtom() { init(this, "hdlr", 33); }

QString QTHdlrAtom::asString() const
{
    QByteArray name = readPString(32);
    // The name is cut at its first zero byte, which keeps a terminator or padding out of the text.
    const int zero = name.indexOf('\0');
    if (zero >= 0)
        name.truncate(zero);
    return QStringLiteral("HDLR: %1/%2 (%3,%4) %5")
        .arg(qTypeText(readUInt32(12)), qTypeText(readUInt32(16)))
        .arg(readUInt32(24))
        .arg(readUInt32(28))
        .arg(QString::fromUtf8(name));
}

QTVideoMediaInformationHeaderAtom::QTVideoMediaInformationHeaderAtom() { init(this, "vmhd", 20); }

QString QTVideoMediaInformationHeaderAtom::asString() const
{
    // The three 16-bit colour components at 14, 16 and 18 are printed as one 48-bit number.
    return QStringLiteral("vmhd graphic-mode: %1 color %2").arg(readUInt16(12)).arg(readUInt48(14));
}

QTBaseMediaInfoAtom::QTBaseMediaInfoAtom() { init(this, "gmin", 24); }

QString QTBaseMediaInfoAtom::asString() const
{
    return QStringLiteral("gmin graphic-mode: %1 color %2").arg(readUInt16(12)).arg(readUInt48(14));
}

QTDataReferenceAtom::QTDataReferenceAtom() { init(this, "dref", 16); }

QString QTDataReferenceAtom::asString() const
{
    // The first reference is an entry of its own at 16: its size, its type at 20, a version byte
    // at 24 and the flags at 25.
    return QStringLiteral("count %1, %2,%3 size (%4)")
        .arg(readUInt32(12))
        .arg(qTypeText(readUInt32(20)))
        .arg(readUInt24(25))
        .arg(readUInt32(16));
}

QTSampleDescriptionAtom::QTSampleDescriptionAtom() { init(this, "stsd", 16); }

QString QTSampleDescriptionAtom::asString() const
{
    return QStringLiteral("count %1 dref %2 format %3")
        .arg(readUInt32(12))
        .arg(readUInt16(30))
        .arg(qTypeText(readUInt32(20)));
}

// Steps over the sizes of the entries before n, starting behind the count field. If entry 0 is 102
// bytes long, entry 1 starts at 118. The result may equal the end of the data, so a caller must
// check that the entry itself has room.
qint64 QTSampleDescriptionAtom::entryStart(int n) const
{
    if (n < 0)
        return -1;
    qint64 at = 16;
    for (int k = 0; k < n; ++k) {
        const quint32 size = readUInt32(int(at));
        // A size below a header would never move on.
        if (size < 16 || at + size > data().size())
            return -1;
        at += size;
    }
    return at;
}

// Returns what follows the 16-byte entry header, or nothing when the entry is absent or has no
// payload.
QByteArray QTSampleDescriptionAtom::description(int n) const
{
    const qint64 at = entryStart(n);
    if (at < 0 || at + 16 > data().size())
        return QByteArray();
    const qint64 size = readUInt32(int(at));
    if (size <= 16)
        return QByteArray();
    // The cap keeps a huge declared size from turning negative in the cast to int.
    return readBytes(int(at + 16), int(qMin<qint64>(size - 16, data().size())));
}

quint32 QTSampleDescriptionAtom::descriptionFormat(int n) const
{
    const qint64 at = entryStart(n);
    return at < 0 ? 0 : readUInt32(int(at + 4));
}

void QTSampleDescriptionAtom::ensureEntry()
{
    if (readUInt32(12) != 0)
        return;
    // 32 bytes are the 16 before the first entry and that entry's own 16-byte header, whose size
    // field is then set to match.
    setSize(32);
    writeUInt32(12, 1);
    writeUInt32(16, 16);
}

// The payload is appended, so the atom is brought to 32 bytes first. The entry size counts its
// header too: a 70-byte description is recorded as 86. Empty bytes leave a count of zero as it is.
void QTSampleDescriptionAtom::setDescription(int, const QByteArray &bytes)
{
    if (readUInt32(12) == 0 && !bytes.isEmpty())
        writeUInt32(12, 1);
    setSize(32);
    m_data.append(bytes);
    writeUInt32(16, quint32(bytes.size() + 16));
}

void QTSampleDescriptionAtom::setDescriptionFormat(int, quint32 format)
{
    // Without an entry there would be no format field at 20 to write to.
    ensureEntry();
    writeUInt32(20, format);
}

// Reads the first entry whatever the argument: 30 is the entry's start at 16 plus 14.
quint16 QTSampleDescriptionAtom::descriptionRef(int) const { return readUInt16(30); }

void QTSampleDescriptionAtom::setDescriptionRef(int, quint16 ref)
{
    ensureEntry();
    writeUInt16(30, ref);
}

QTTimeSampleAtom::QTTimeSampleAtom() { init(this, "stts", 16); }

QString QTTimeSampleAtom::asString() const { return QStringLiteral("count %1").arg(signedCount(this, 12)); }

QTSampleChunkAtom::QTSampleChunkAtom() { init(this, "stsc", 16); }

QString QTSampleChunkAtom::asString() const { return QStringLiteral("count %1").arg(signedCount(this, 12)); }

QTSampleSizeAtom::QTSampleSizeAtom() { init(this, "stsz", 16); }

QString QTSampleSizeAtom::asString() const
{
    // A sample size common to all samples comes first in stsz, at 12, which moves the count to 16.
    return QStringLiteral("count %1, def: %2").arg(signedCount(this, 16)).arg(readUInt32(12));
}

QTChunkOffsetAtom::QTChunkOffsetAtom() { init(this, "stco", 16); }

QString QTChunkOffsetAtom::asString() const { return QStringLiteral("count %1").arg(signedCount(this, 12)); }

QTUserDataAtom::QTUserDataAtom()
{
    setType(0xA9000000u);
    setSize(12);
}

QString QTUserDataAtom::asString() const { return QStringLiteral("string: %1").arg(dataString()); }

// A 16-bit length at 8 and a 16-bit language code at 10 precede the text.
QString QTUserDataAtom::dataString() const { return QString::fromUtf8(readBytes(12, readUInt16(8))); }

QTNotSaveAtom::QTNotSaveAtom() { init(this, "nsav", 12); }

// Offsets in this class count from the end of the 16-byte entry header, so the width at 16 is byte
// 32 of the whole entry.
QTImageDescriptionAtom::QTImageDescriptionAtom()
{
    setType(0);
    setSize(70);
}

QString QTImageDescriptionAtom::asString() const
{
    QByteArray name = readPString(34);
    const int zero = name.indexOf('\0');
    if (zero >= 0)
        name.truncate(zero);
    return QStringLiteral("Format: %1, %2, size(%3,%4)")
        .arg(qTypeText(readUInt32(4)), QString::fromUtf8(name))
        .arg(readUInt16(16))
        .arg(readUInt16(18));
}

// There is no size and type header at the front to fill in, so the bytes go out untouched.
QByteArray QTImageDescriptionAtom::getData() { return m_data; }

// The field is 32 bytes, a length byte and up to 31 characters; a longer name would run into the
// depth field at 66.
void QTImageDescriptionAtom::setName(const QByteArray &name) { writePString(34, name.left(31)); }

/*
 * Reads QuickTime atoms from bytes into a tree and writes the tree back. A container copies each
 * child's bytes into a new atom of the class chosen by createClassicAtom, lets it read itself and
 * owns it; getData joins the children again and renews the sizes. Fields are mostly not unpacked
 * into members: getters and setters work big-endian on the atom's own bytes. The track container
 * answers questions about samples by searching its subtree for the sample tables. A child's parent
 * must be set before it reads, because the nesting limit counts parents.
 */
#include "media/quicktime/qtatom.h"

#include "media/quicktime/qtmediadataatom.h"
#include "media/quicktime/qtmovieatoms.h"
#include "media/quicktime/quicktimefile.h"
#include "media/zvmedialog.h"

#include <QDateTime>
#include <QDebug>

#include <cmath>
#include <cstring>
#include <zlib.h>

namespace {

// Packs four characters with the first in the highest byte, so "moov" gives 0x6D6F6F76. Being
// constexpr, it can serve as a case label, and the array size rejects literals of any other
// length.
constexpr quint32 code(const char (&t)[5])
{
    return (quint32(quint8(t[0])) << 24) | (quint32(quint8(t[1])) << 16) | (quint32(quint8(t[2])) << 8) |
           quint32(quint8(t[3]));
}

// A new atom of the class the classic reader uses for a type code.
QTAtomData *createClassicAtom(quint32 type)
{
    switch (type) {
    case code("dinf"):
    case code("edts"):
    case code("gmhd"):
    case code("mdia"):
    case code("minf"):
    case code("moov"):
    case code("stbl"):
    case code("tref"):
    case code("udta"): return new QTAtomContainer;
    case code("trak"): return new QTAtomTrackContainer;
    case code("mvhd"): return new QTMovieHeaderAtom;
    case code("tkhd"): return new QTTrackHeaderAtom;
    case code("elst"): return new QTEditListAtom;
    case code("load"): return new QTTrackLoadAtom;
    case code("imgt"): return new QTImageTagRefAtom;
    case code("pano"): return new QTPanoRefAtom;
    case code("hott"): return new QTHotspotRefAtom;
    case code("mdhd"): return new QTMediaHeaderAtom;
    case code("hdlr"): return new QTHdlrAtom;
    case code("vmhd"): return new QTVideoMediaInformationHeaderAtom;
    case code("gmin"): return new QTBaseMediaInfoAtom;
    case code("dref"): return new QTDataReferenceAtom;
    case code("stsd"): return new QTSampleDescriptionAtom;
    case code("stts"): return new QTTimeSampleAtom;
    case code("stsc"): return new QTSampleChunkAtom;
    case code("stsz"): return new QTSampleSizeAtom;
    case code("stco"): return new QTChunkOffsetAtom;
    case code("mdat"): return new QTMediaDataAtom;
    default: break;
    }
    // User-data text items: codes whose first byte is 0xA9.
    if ((type >> 24) == 0xA9)
        return new QTUserDataAtom;
    // Unknown types become plain atoms that keep their bytes, so a rebuilt container still
    // includes them.
    return new QTAtomData;
}

} // namespace

// QTAtom

QTAtom::~QTAtom() = default;

void QTAtom::setSize(int n) { m_size = quint32(n); }

qint64 QTAtom::readFromFile(QuickTimeFile *file, int offset)
{
    if (!file)
        return 0;
    const qint64 length = file->fileBytes().size();
    if (offset >= 0) {
        m_size = file->readUInt32(offset);
        m_type = file->readUInt32(offset + 4);
        // A size of 0 means that the atom runs to the end of the file.
        if (m_size == 0)
            m_size = quint32(qMax<qint64>(0, length - offset));
    } else {
        // A negative offset treats the whole file as one atom. With -8 the imagined header ends
        // where the file begins, and the size counts those 8 bytes too.
        m_size = quint32(length - offset);
    }
    return m_size;
}

QString QTAtom::asString() const { return qTypeText(m_type); }

// QTAtomData

QTAtomData::~QTAtomData() = default;

void QTAtomData::setSize(int n)
{
    const qsizetype old = m_data.size();
    m_data.resize(qMax(0, n));
    // resize leaves new bytes uninitialised
    if (m_data.size() > old)
        std::memset(m_data.data() + old, 0, size_t(m_data.size() - old));
}

qint64 QTAtomData::readFromFile(QuickTimeFile *file, int offset)
{
    if (!file)
        return 0;
    const QByteArray &bytes = file->fileBytes();
    // The whole file becomes the data, and the negative offset is passed on so that a container
    // knows there is no header in front of its children.
    if (offset < 0) {
        m_data = bytes;
        readFromData(offset);
        return m_data.size();
    }
    if (offset >= bytes.size())
        return 0;
    qint64 n = file->readUInt32(offset);
    if (n == 0)
        n = bytes.size() - offset;
    // A declared size past the end of the file is cut to the bytes that exist.
    m_data = bytes.mid(offset, qsizetype(qMin<qint64>(n, bytes.size() - offset)));
    readFromData(0);
    return m_data.size();
}

int QTAtomData::depth() const
{
    int n = 0;
    for (const QTAtomData *p = m_parent; p; p = p->m_parent)
        ++n;
    return n;
}

QString QTAtomData::depthPrefix() const { return QString(2 * depth(), QLatin1Char('-')); }

void QTAtomData::readFromData(qint64 offset)
{
    m_size = readUInt32(int(offset));
    m_type = readUInt32(int(offset + 4));
    // Size 1 marks the extended form: the real size follows as 64 bits at byte 8, so the header is
    // 16 bytes long instead of 8.
    m_extended = m_size == 1;
    if (m_extended)
        m_size = quint32(readUInt64(int(offset + 8)));
    qCDebug(zvMediaLog).noquote() << QStringLiteral("%1Tag: ofs %2 size %3 typ %4")
                                         .arg(depthPrefix())
                                         .arg(offset)
                                         .arg(m_size)
                                         .arg(qTypeText(m_type));
}

QByteArray QTAtomData::getData()
{
    const qsizetype n = m_data.size();
    m_size = quint32(n);
    // Renews the header inside the bytes, so the stored size matches even after setSize. With 5 to
    // 7 bytes the type does not fit and its write is dropped.
    if (n >= 5) {
        writeUInt32(0, quint32(n));
        writeUInt32(4, m_type);
    } else {
        writeUInt32(0, 0);
    }
    return m_data;
}

quint64 QTAtomData::readBigEndian(int offset, int bytes) const
{
    // Bytes outside the data count as 0 and still take their place: reading 4 bytes where only 01
    // 02 are left gives 0x01020000. The position is computed in 64 bits so that a large offset
    // cannot wrap round.
    quint64 v = 0;
    const qint64 n = m_data.size();
    for (int i = 0; i < bytes; ++i) {
        const qint64 at = qint64(offset) + i;
        v = (v << 8) | (at >= 0 && at < n ? quint8(m_data.at(qsizetype(at))) : 0u);
    }
    return v;
}

void QTAtomData::writeBigEndian(int offset, int bytes, quint64 value)
{
    // Unlike a read, a write is all or nothing: a value that does not fit completely changes no
    // byte.
    if (offset < 0 || qint64(offset) + bytes > m_data.size())
        return;
    char *d = m_data.data() + offset;
    // Fills from the last byte backwards, since the lowest bits belong at the end.
    for (int i = bytes - 1; i >= 0; --i) {
        d[i] = char(value & 0xFF);
        value >>= 8;
    }
}

quint8 QTAtomData::readUInt8(int offset) const { return quint8(readBigEndian(offset, 1)); }

qint16 QTAtomData::readInt16(int offset) const { return qint16(quint16(readBigEndian(offset, 2))); }

quint16 QTAtomData::readUInt16(int offset) const { return quint16(readBigEndian(offset, 2)); }

quint32 QTAtomData::readUInt24(int offset) const { return quint32(readBigEndian(offset, 3)); }

quint32 QTAtomData::readUInt32(int offset) const { return quint32(readBigEndian(offset, 4)); }

quint64 QTAtomData::readUInt48(int offset) const { return readBigEndian(offset, 6); }

quint64 QTAtomData::readUInt64(int offset) const { return readBigEndian(offset, 8); }

float QTAtomData::readFloat(int offset) const
{
    const quint32 bits = readUInt32(offset);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

float QTAtomData::readFixed(int offset) const
{
    // The integer half is signed and the fraction is not: FF FF 80 00 is -1 + 0.5 = -0.5.
    return float(readInt16(offset)) + float(readUInt16(int(qint64(offset) + 2))) / 65536.0f;
}

// The first byte holds the length and the text follows; a length that reaches past the atom is cut
// by readBytes.
QByteArray QTAtomData::readPString(int offset) const { return readBytes(int(qint64(offset) + 1), readUInt8(offset)); }

QByteArray QTAtomData::readBytes(int offset, int length) const
{
    if (offset < 0 || length <= 0 || offset >= m_data.size())
        return QByteArray();
    return m_data.mid(offset, qsizetype(qMin<qint64>(length, m_data.size() - offset)));
}

void QTAtomData::writeUInt8(int offset, quint8 value) { writeBigEndian(offset, 1, value); }

void QTAtomData::writeUInt16(int offset, quint16 value) { writeBigEndian(offset, 2, value); }

void QTAtomData::writeUInt24(int offset, quint32 value) { writeBigEndian(offset, 3, value); }

void QTAtomData::writeUInt32(int offset, quint32 value) { writeBigEndian(offset, 4, value); }

void QTAtomData::writeUInt48(int offset, quint64 value) { writeBigEndian(offset, 6, value); }

void QTAtomData::writeFloat(int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeUInt32(offset, bits);
}

void QTAtomData::writeFixed(int offset, float value)
{
    // Out-of-range values saturate rather than overflow the conversion.
    const double scaled = std::trunc(double(value) * 65536.0);
    // 1.5 scales to 98304 and is stored as 00 01 80 00; 40000 is too large for 16.16 and is stored
    // as 7F FF FF FF. NaN becomes 0.
    qint32 v = 0;
    if (std::isnan(scaled))
        v = 0;
    else if (scaled >= 2147483647.0)
        v = std::numeric_limits<qint32>::max();
    else if (scaled <= -2147483648.0)
        v = std::numeric_limits<qint32>::min();
    else
        v = qint32(scaled);
    writeUInt32(offset, quint32(v));
}

void QTAtomData::writePString(int offset, const QByteArray &text)
{
    // The length has a single byte, so longer text is cut at 255. If length byte and text do not
    // both fit into the atom, nothing is written.
    const int n = int(qMin<qsizetype>(text.size(), 255));
    if (offset < 0 || qint64(offset) + 1 + n > m_data.size())
        return;
    m_data[offset] = char(n);
    std::memcpy(m_data.data() + offset + 1, text.constData(), size_t(n));
}

// QTAtomContainer

QTAtomContainer::~QTAtomContainer() { qDeleteAll(m_children); }

void QTAtomContainer::readFromData(qint64 offset)
{
    // A negative offset means the data has no header of its own, as with a whole file. With -8 the
    // walk below starts at byte 0.
    if (offset < 0) {
        m_type = 0;
        m_size = quint32(m_data.size());
        m_extended = false;
    } else {
        QTAtomData::readFromData(offset);
    }
    qint64 pos = offset + (m_extended ? 16 : 8);
    // An atom at the depth limit keeps its header values and bytes but gets no children.
    if (depth() >= maxDepth)
        return;
    bool decompressed = false;
    // With 8 bytes or fewer left there is no room for a header with content, so the walk ends.
    while (pos < qint64(m_data.size()) - 8) {
        const qint64 left = m_data.size() - pos;
        qint64 w = readUInt32(int(pos));
        const quint32 t = readUInt32(int(pos + 4));
        if (w == 1) {
            const quint64 w64 = readUInt64(int(pos + 8));
            // Positions are 32-bit; a size of 0 would not move on.
            if (w64 == 0 || w64 > quint64(std::numeric_limits<qint32>::max()))
                break;
            w = qint64(w64);
        } else if (w == 0) {
            // Size 0 means the child fills the rest of the container.
            w = left;
        }
        // A size smaller than the header cannot be real. The walk stops, and the children read so
        // far stay.
        if (w < 8)
            break;
        if (t == code("cmov")) {
            // On success the container's bytes are the inflated header, so the walk starts again
            // behind its first header. This happens once per container, which keeps a compressed
            // atom inside the inflated data from restarting it again.
            if (!decompressed && decompressHeader(pos, qMin(w, left))) {
                decompressed = true;
                pos = m_extended ? 16 : 8;
                continue;
            }
            pos += w;
            continue;
        }
        qCDebug(zvMediaLog).noquote() << QStringLiteral("Tag: next %1").arg(qTypeText(t));
        // Padding gets no child atom, so it is also absent from what getData writes.
        if (t == code("free") || t == code("skip") || t == code("wide")) {
            pos += w;
            continue;
        }
        QTAtomData *child = createClassicAtom(t);
        // The parent comes before readFromData, which counts parents for the depth limit.
        child->setParent(this);
        // The child gets its own bytes, cut to what is left if it claims more than the container
        // holds.
        child->setData(m_data.mid(qsizetype(pos), qsizetype(qMin(w, left))));
        child->readFromData(0);
        // The position is relative to the container's header. With offset -8 the first child sits
        // at byte 0 and gets 8, the same value getData gives a first child.
        child->setOffset(int(pos - offset));
        qCDebug(zvMediaLog).noquote() << QStringLiteral("Data: %1").arg(child->asString());
        m_children.append(child);
        pos += w;
    }
}

bool QTAtomContainer::decompressHeader(qint64 pos, qint64 length)
{
    // A temporary container parses the compressed atom. Its parent link only serves the depth
    // count; it is never added to the children, so this container does not own it.
    QTAtomContainer packed;
    packed.setParent(this);
    packed.setData(m_data.mid(qsizetype(pos), qsizetype(length)));
    packed.readFromData(0);
    QTAtomData *cmvd = packed.findAtom(code("cmvd"), true);
    // findAtom checks the container itself first, so a match on packed is not a data atom.
    if (!cmvd || cmvd == &packed) {
        qCWarning(zvMediaLog) << "Compressed header without data, passed over";
        return false;
    }
    // After the 8 byte header come the inflated length and, from byte 12, the zlib stream.
    const quint32 declared = cmvd->readUInt32(8);
    if (declared == 0 || declared > maxInflatedHeader) {
        qCWarning(zvMediaLog) << "Compressed header too large, passed over:" << declared;
        return false;
    }
    const QByteArray stream = cmvd->readBytes(12, cmvd->size() - 12);
    // Deflate expands at most 1032 times: a larger declared length cannot be
    // real, and is not allocated.
    const qint64 room = qMin<qint64>(declared, qint64(stream.size()) * 1032 + 1024);
    // A stream of 100 bytes gets at most 104224 bytes here, whatever length it declares.
    QByteArray out(qsizetype(room), Qt::Uninitialized);
    uLongf outLength = uLongf(room);
    // zlib stops at the declared length; a stream that needs more fails.
    const int rc = uncompress(reinterpret_cast<Bytef *>(out.data()), &outLength,
                              reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size()));
    if (rc != Z_OK) {
        qCWarning(zvMediaLog) << "Compressed header does not inflate, passed over:" << rc;
        return false;
    }
    // uncompress has set outLength to the bytes really produced; the unused rest is dropped.
    out.truncate(qsizetype(outLength));
    out.squeeze();
    qCDebug(zvMediaLog).noquote() << QStringLiteral("Header decompressed: %1=%2").arg(declared).arg(out.size());
    // The old bytes are replaced only after every check has passed, so a failure leaves the
    // container as it was.
    m_data = out;
    // Calls the base version on purpose: only the header is read here, and the caller's loop walks
    // the children.
    QTAtomData::readFromData(0);
    return true;
}

QByteArray QTAtomContainer::getData()
{
    // Reserves 8 bytes for the header, which is filled in once the total is known. Children of 20
    // and 12 bytes give a size of 40.
    QByteArray out(8, '\0');
    for (QTAtomData *child : std::as_const(m_children)) {
        child->setOffset(int(out.size()));
        out += child->getData();
    }
    // The data is rebuilt from the children alone, so bytes of the container that belong to no
    // child do not survive.
    m_data = out;
    m_size = quint32(qMax<qsizetype>(8, out.size()));
    writeUInt32(0, m_size);
    writeUInt32(4, m_type);
    return m_data;
}

QTAtomData *QTAtomContainer::findAtom(quint32 type, bool recursive)
{
    // The container itself counts as a match, even without recursion. Otherwise the search goes
    // depth first: a child and everything below it come before the next sibling, and the first hit
    // wins. The result stays owned by the tree.
    if (m_type == type)
        return this;
    for (QTAtomData *child : std::as_const(m_children)) {
        if (child->qtype() == type)
            return child;
        if (recursive) {
            if (auto *c = dynamic_cast<QTAtomContainer *>(child)) {
                if (QTAtomData *found = c->findAtom(type, true))
                    return found;
            }
        }
    }
    return nullptr;
}

void QTAtomContainer::addChild(QTAtomData *child)
{
    // Takes ownership: the child must come from new and must not belong to another container,
    // since the destructor deletes it.
    child->setParent(this);
    m_children.append(child);
}

// QTAtomTrackContainer

QTAtomTrackContainer::QTAtomTrackContainer()
{
    m_type = code("trak");
    setSize(16);
}

QTAtomTrackContainer::~QTAtomTrackContainer() { delete m_imageDescription; }

void QTAtomTrackContainer::setImageDescription(QTImageDescriptionAtom *description)
{
    // Setting the same pointer again must not delete the object that is being kept.
    if (description != m_imageDescription)
        delete m_imageDescription;
    m_imageDescription = description;
}

QTTrackHeaderAtom *QTAtomTrackContainer::getTrackHeader()
{
    return dynamic_cast<QTTrackHeaderAtom *>(findAtom(code("tkhd"), true));
}

int QTAtomTrackContainer::getTrackId()
{
    QTTrackHeaderAtom *h = getTrackHeader();
    // The id at byte 20 follows the header, version and flags, and two 4 byte times. Without a
    // track header the result is 0.
    return h ? int(h->readUInt32(20)) : 0;
}

void QTAtomTrackContainer::setTrackId(int id)
{
    if (QTTrackHeaderAtom *h = getTrackHeader())
        h->writeUInt32(20, quint32(id));
}

bool QTAtomTrackContainer::enabled()
{
    QTTrackHeaderAtom *h = getTrackHeader();
    // The three flag bytes follow the version byte at 8; their lowest bit marks the track as
    // enabled.
    return h && (h->readUInt24(9) & 1);
}

void QTAtomTrackContainer::setEnabled(bool on)
{
    // Changes only the lowest flag bit and keeps the others.
    if (QTTrackHeaderAtom *h = getTrackHeader())
        h->writeUInt24(9, (h->readUInt24(9) & ~1u) | (on ? 1u : 0u));
}

QString QTAtomTrackContainer::getTrackType()
{
    // Joins component type and subtype of the first handler found, for example "mhlr/vide".
    auto *h = dynamic_cast<QTHdlrAtom *>(findAtom(code("hdlr"), true));
    if (!h)
        return QStringLiteral("?");
    // Zero bytes are kept: an MP4 handler has a zero component type.
    return QString::fromLatin1(qType2Str(int(h->readUInt32(12)))) + QLatin1Char('/') +
           QString::fromLatin1(qType2Str(int(h->readUInt32(16))));
}

qint64 QTAtomTrackContainer::getSampleCount()
{
    auto *stts = dynamic_cast<QTTimeSampleAtom *>(findAtom(code("stts"), true));
    if (!stts)
        return -1;
    qint64 sum = 0;
    // Each entry is a sample count and a duration, and only the counts are added: (3, 100) and (2,
    // 50) give 5 samples. A track without the table gives -1.
    const qint64 n = qtEntriesPresent(stts, 12, 16, 8);
    for (qint64 e = 0; e < n; ++e)
        sum += stts->readUInt32(int(16 + 8 * e));
    return sum;
}

qint64 QTAtomTrackContainer::getSampleSize(int i)
{
    auto *stsz = dynamic_cast<QTSampleSizeAtom *>(findAtom(code("stsz"), true));
    if (!stsz)
        return -1;
    // A common size other than 0 holds for all samples, and there is no table to check the index
    // against. Otherwise sizes of 4 bytes start at byte 20, so sample 2 is read from byte 28.
    const quint32 common = stsz->readUInt32(12);
    if (common != 0)
        return common;
    if (i < 0 || i >= qtEntriesPresent(stsz, 16, 20, 4))
        return -1;
    return stsz->readUInt32(20 + 4 * i);
}

qint64 QTAtomTrackContainer::getSampleOffset(int i)
{
    auto *stco = dynamic_cast<QTChunkOffsetAtom *>(findAtom(code("stco"), true));
    auto *stsz = dynamic_cast<QTSampleSizeAtom *>(findAtom(code("stsz"), true));
    auto *stsc = dynamic_cast<QTSampleChunkAtom *>(findAtom(code("stsc"), true));
    if (!stco || !stsz || !stsc)
        return -1;
    const quint32 common = stsz->readUInt32(12);
    // With a common size there are no table entries, so the declared number of samples is the
    // limit.
    const qint64 sizes = common != 0 ? qint64(stsz->readUInt32(16)) : qtEntriesPresent(stsz, 16, 20, 4);
    const qint64 chunks = qtEntriesPresent(stco, 12, 16, 4);
    const qint64 entries = qtEntriesPresent(stsc, 12, 16, 12);
    if (i < 0 || i >= sizes || entries < 1)
        return -1;
    // Walks chunk by chunk until the current one covers samples first to last - 1 with i among
    // them. Say entries start at chunk 1 with 3 samples and at chunk 3 with 2: for i = 7 the
    // chunks cover 0 to 2, 3 to 5 and 6 to 7, so the walk stops at chunk 3 with first = 6.
    qint64 spc = stsc->readUInt32(20);
    qint64 chunk = 1;
    qint64 entry = 0;
    qint64 first = 0;
    qint64 last = spc;
    // Every step moves to the next chunk, so the walk ends with the chunk table.
    while (last <= i) {
        // An entry holds for all chunks up to the first chunk of the next entry, so the samples
        // per chunk change only when the coming chunk starts one.
        if (entry + 1 < entries && stsc->readUInt32(int(16 + 12 * (entry + 1))) == chunk + 1) {
            spc = stsc->readUInt32(int(20 + 12 * (entry + 1)));
            ++entry;
        }
        if (spc == 0)
            return -1;
        first = last;
        last += spc;
        ++chunk;
        if (chunk > chunks)
            return -1;
    }
    // For a sample in the first chunk the loop never ran, so the chunk table has not been checked
    // yet.
    if (spc == 0 || chunk > chunks)
        return -1;
    qint64 offset = stco->readUInt32(int(16 + 4 * (chunk - 1)));
    if (common != 0) {
        // Samples lie one after another in a chunk, so the sizes of those before i are added to
        // the chunk's position. In the example above that is the size of sample 6.
        offset += (i - first) * qint64(common);
    } else {
        for (qint64 s = first; s < i; ++s)
            offset += stsz->readUInt32(int(20 + 4 * s));
    }
    return offset;
}

QTSampleDescriptionAtom *QTAtomTrackContainer::getSampleDescription()
{
    return dynamic_cast<QTSampleDescriptionAtom *>(findAtom(code("stsd"), true));
}

void QTAtomTrackContainer::changeDuration(int duration, int)
{
    if (QTTrackHeaderAtom *h = getTrackHeader())
        h->writeUInt32(28, quint32(duration));
    // In the edit list only the first entry's duration, at byte 16, is changed.
    if (auto *elst = dynamic_cast<QTEditListAtom *>(findAtom(code("elst"), true)))
        elst->writeUInt32(16, quint32(duration));
}

// Free functions

QByteArray qType2Str(int type)
{
    const quint32 t = quint32(type);
    QByteArray b(4, '\0');
    b[0] = char(t >> 24);
    b[1] = char(t >> 16);
    b[2] = char(t >> 8);
    b[3] = char(t);
    return b;
}

quint32 str2qType(const char *text)
{
    quint32 t = 0;
    bool ended = !text;
    for (int i = 0; i < 4; ++i) {
        // Nothing is read past the terminator: short text is filled with zero bytes, so "ab" gives
        // 0x61620000, and null gives 0.
        const quint8 c = ended ? 0 : quint8(text[i]);
        ended = ended || c == 0;
        t = (t << 8) | c;
    }
    return t;
}

quint32 udta2qType(const char *text)
{
    // User data text codes start with the byte 0xA9, so three characters complete the code: "nam"
    // gives 0xA96E616D.
    quint32 t = 0xA9;
    bool ended = !text;
    for (int i = 0; i < 3; ++i) {
        const quint8 c = ended ? 0 : quint8(text[i]);
        ended = ended || c == 0;
        t = (t << 8) | c;
    }
    return t;
}

// QuickTime counts seconds from the start of 1904; the constant is the distance from there to the
// Unix epoch.
quint32 qtCurrentTime() { return quint32(QDateTime::currentSecsSinceEpoch() + 2082844800LL); }

QString qTypeText(quint32 type)
{
    QByteArray b = qType2Str(int(type));
    const int zero = b.indexOf('\0');
    if (zero >= 0)
        b.truncate(zero);
    return QString::fromLatin1(b);
}

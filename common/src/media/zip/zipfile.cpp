/*
 * Reads ZIP archives into a list of members and writes such a list out as a new archive.
 * loadData() walks the local headers from the front and uses the central directory for lengths
 * that streamed members leave out. Members stay compressed until fileData() inflates and checks
 * them on first use. The loads with LoadLimits go through loadChecked(), which judges counts and
 * sizes before and after the walk. Members left out are kept by name with a reason, so that later
 * calls can explain or copy them.
 */
#include "media/zip/zipfile.h"

#include "media/zvmedialog.h"
#include "system/zvcheckedfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QtEndian>

#include <algorithm>

#include <zlib.h>

namespace {

// Signatures start with the letters PK and are compared as little-endian numbers: the bytes 50 4B
// 03 04 read as 0x04034B50.
constexpr quint32 localSignature = 0x04034B50;
constexpr quint32 centralSignature = 0x02014B50;
constexpr quint32 endSignature = 0x06054B50;
constexpr quint32 descriptorSignature = 0x08074B50;
constexpr quint32 zip64EndSignature = 0x06064B50;
constexpr quint32 zip64LocatorSignature = 0x07064B50;
constexpr int zip64LocatorSize = 20;
// The three header sizes cover the fixed part only; name, extra field and comment follow and have
// lengths of their own.
constexpr int localHeaderSize = 30;
constexpr int centralHeaderSize = 46;
constexpr int endRecordSize = 22;
constexpr quint16 flagEncrypted = 0x0001;
constexpr quint16 flagDescriptor = 0x0008;
constexpr quint16 flagUtf8 = 0x0800;
// Deflate cannot expand a stream by more than this factor.
constexpr qint64 maxDeflateRatio = 1032;
constexpr qint64 writeChunk = 1 << 20;
// Made by "Unix", so that peers take flagged names as UTF-8 instead of
// translating them from a DOS code page; hence Unix modes in the attributes.
constexpr quint16 versionMadeBy = (3 << 8) | 20;
// The upper 16 bits hold the Unix mode, here a regular file or a directory; 0x10 in the low byte
// is the DOS directory bit.
constexpr quint32 fileAttributes = 0100644u << 16;
constexpr quint32 folderAttributes = (040755u << 16) | 0x10;

// Neither reader checks bounds: the caller must know that two or four bytes lie at this position.
quint16 u16(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }

quint32 u32(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }

struct CentralInfo
{
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 uncompressedSize = 0;
};

struct CentralDirectory
{
    QHash<qint64, CentralInfo> members;
    bool found = false; // an end record whose directory lies inside the data and lists its members
    bool zip64 = false; // the end record hands over to ZIP64 records
};

// CRC and sizes of every member named in the central directory, keyed by the
// offset of its local header. No members when there is no readable directory.
CentralDirectory readCentralDirectory(const QByteArray &b)
{
    CentralDirectory out;
    const qint64 size = b.size();
    // The end record may be followed by a comment of up to 65535 bytes, so it starts at most 22 +
    // 65535 = 65557 bytes before the end. With fewer than 22 bytes of data the loop does not run
    // at all.
    const qint64 lowest = qMax<qint64>(0, size - endRecordSize - 0xFFFF);
    for (qint64 at = size - endRecordSize; at >= lowest; --at) {
        // A signature counts only if the record and the comment length it states, at offset 20,
        // fit into the data.
        if (u32(b, at) != endSignature || at + endRecordSize + u16(b, at + 20) > size)
            continue;
        // ZIP64 shows in a locator right before the end record, or in a size or offset of all
        // ones.
        out.zip64 = (at >= zip64LocatorSize && u32(b, at - zip64LocatorSize) == zip64LocatorSignature) ||
                    u32(b, at + 12) == 0xFFFFFFFFu || u32(b, at + 16) == 0xFFFFFFFFu;
        const qint64 dirSize = u32(b, at + 12);
        qint64 p = u32(b, at + 16);
        const qint64 dirEnd = p + dirSize;
        // The directory has to end before the end record. Checking this here also keeps the reads
        // in the loop below inside the data.
        if (dirEnd > at)
            return out;
        int listed = 0;
        while (p + centralHeaderSize <= dirEnd && u32(b, p) == centralSignature) {
            ++listed;
            CentralInfo info;
            info.crc = u32(b, p + 16);
            info.compressedSize = u32(b, p + 20);
            info.uncompressedSize = u32(b, p + 24);
            out.members.insert(u32(b, p + 42), info);
            // The entry's name, extra field and comment follow its fixed part, with lengths at 28,
            // 30 and 32.
            p += centralHeaderSize + u16(b, p + 28) + u16(b, p + 30) + u16(b, p + 32);
        }
        // A walk that stopped early lists fewer members than the end record states. The directory
        // then counts as not found, but the entries read so far are kept.
        out.found = listed == u16(b, at + 10);
        return out;
    }
    return out;
}

// Inflates a raw deflate stream into exactly `size` bytes; false unless the
// stream ends there and then.
bool inflateExact(const char *src, qint64 srcLen, qint64 size, QByteArray &out)
{
    out = QByteArray(size, Qt::Uninitialized);
    z_stream z = {};
    // Negative window bits select raw deflate, the form ZIP members have, without zlib header and
    // trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(src));
    z.avail_in = uInt(srcLen);
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(size);
    // One call has to do it all, as the output buffer has the declared size. A longer stream runs
    // out of room and does not reach Z_STREAM_END; a shorter one leaves total_out below size.
    const int rc = inflate(&z, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && qint64(z.total_out) == size;
    inflateEnd(&z);
    if (!ok)
        out.clear();
    return ok;
}

// Follows a raw deflate stream of unknown length to its end without keeping
// its output: `used` gets the input bytes it took, `length` and `crc` what it
// inflates to. Gives up past `limit` output bytes.
bool measureDeflate(const char *src, qint64 srcLen, qint64 limit, qint64 &used, qint64 &length, quint32 &crc)
{
    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(src));
    z.avail_in = uInt(qMin<qint64>(srcLen, 0xFFFFFFFFu));
    QByteArray scratch(64 * 1024, Qt::Uninitialized);
    uLong sum = crc32_z(0, nullptr, 0);
    length = 0;
    int rc = Z_OK;
    // The limit is tested between rounds, so length can end up past it by as much as one 64 KiB
    // buffer.
    while (rc == Z_OK && length <= limit) {
        z.next_out = reinterpret_cast<Bytef *>(scratch.data());
        z.avail_out = uInt(scratch.size());
        rc = inflate(&z, Z_NO_FLUSH);
        const qint64 got = scratch.size() - z.avail_out;
        sum = crc32_z(sum, reinterpret_cast<const Bytef *>(scratch.constData()), z_size_t(got));
        length += got;
        // Only a round without output ends the loop on Z_BUF_ERROR, which is what a stream cut off
        // before its end comes to.
        if (rc == Z_BUF_ERROR && got > 0)
            rc = Z_OK;
    }
    // Input after the end of the stream is not counted, so the data descriptor begins right after
    // these bytes.
    used = qint64(z.total_in);
    crc = quint32(sum);
    inflateEnd(&z);
    return rc == Z_STREAM_END && length <= limit;
}

QString zipText(const char *text) { return QCoreApplication::translate("ZipFile", text); }

// Why a member is missing when the archive itself is at fault.
const char *const cutOffText = QT_TRANSLATE_NOOP("ZipFile", "the archive is cut off");
const char *const zip64MemberText = QT_TRANSLATE_NOOP("ZipFile", "ZIP64 members are not supported");

// Whole megabytes, rounded down: 1500000 bytes give "1".
QString megabytes(qint64 bytes) { return QString::number(bytes >> 20); }

// Length of the data descriptor at `at` (12 or 16 bytes, 20 or 24 for zip64):
// the one after which the next record begins.
qint64 descriptorLength(const QByteArray &b, qint64 at)
{
    const qint64 size = b.size();
    // The signature of a data descriptor is optional. Without it there are 12 bytes: the CRC and
    // two 32-bit sizes.
    const bool signed_ = at + 4 <= size && u32(b, at) == descriptorSignature;
    const qint64 plain = signed_ ? 16 : 12;
    // The second length has 64-bit sizes, which add 8 bytes. The shorter one is tried first.
    for (qint64 len : { plain, plain + 8 }) {
        if (at + len == size)
            return len;
        if (at + len + 4 <= size) {
            const quint32 sig = u32(b, at + len);
            if (sig == localSignature || sig == centralSignature)
                return len;
        }
    }
    // Neither length leads to a known record. The plain one is returned even so, and the walk in
    // loadData() stops there if it finds no signature.
    return plain;
}

// Where the record after a streamed member whose data begins at `dataPos` starts, found by its
// data descriptor (the one whose compressed size is its own distance from dataPos) without
// inflating anything; -1 when there is none.
qint64 descriptorAfter(const QByteArray &b, qint64 dataPos)
{
    const qint64 size = b.size();
    for (qint64 d = dataPos; d + 12 <= size; ++d) {
        // With a signature the compressed size is at offset 8, without one at offset 4. For data
        // at 100 and a descriptor at 350 that field must hold 250.
        const bool signed_ = d + 16 <= size && u32(b, d) == descriptorSignature && u32(b, d + 8) == d - dataPos;
        if (!signed_ && u32(b, d + 4) != quint32(d - dataPos))
            continue;
        const qint64 next = d + descriptorLength(b, d);
        // A matching number can occur by chance within compressed data, so a header or the end of
        // the data must follow too.
        if (next == size || (next + 4 <= size && (u32(b, next) == localSignature || u32(b, next) == centralSignature)))
            return next;
    }
    return -1;
}

bool isAscii(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

} // namespace

// ZIP stores numbers little-endian, so the bytes come out alike on each host.
QByteArray baUInt16(quint16 value)
{
    QByteArray b(2, Qt::Uninitialized);
    qToLittleEndian(value, b.data());
    return b;
}

QByteArray baUInt32(quint32 value)
{
    QByteArray b(4, Qt::Uninitialized);
    qToLittleEndian(value, b.data());
    return b;
}

ZipFile::ZipFile() = default;
ZipFile::~ZipFile() = default;

quint32 ZipFile::getCrc(const QByteArray &data) const
{
    // crc32_z() takes a size_t, so lengths beyond 32 bits are not cut. Empty data gives 0.
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data.constData()), z_size_t(data.size())));
}

int ZipFile::readArchiveFile(const QString &path, qint64 limit, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = zipText("the file cannot be opened");
        return CannotOpen;
    }
    // Tested before reading, so that a file over the limit is not brought into memory.
    if (file.size() > limit) {
        m_error = zipText("larger than %1 MB").arg(megabytes(limit));
        return CannotOpen;
    }
    *bytes = file.readAll();
    // readAll() returns whatever it got, so a failed read shows only here; otherwise it would pass
    // for an archive that is cut off.
    if (file.error() != QFileDevice::NoError) {
        m_error = zipText("the file cannot be read");
        return CannotOpen;
    }
    return Ok;
}

int ZipFile::load(const QString &path)
{
    // Members cannot be worth more than the budget, so neither is the file.
    QByteArray bytes;
    const int read = readArchiveFile(path, m_budget, &bytes);
    return read == Ok ? loadData(bytes) : read;
}

int ZipFile::loadData(const QByteArray &b)
{
    // The flags of the previous load are reset, but m_entries is not: the members found are added
    // to those already there.
    m_error.clear();
    m_cutOff = false;
    m_cutOffReason.clear();
    m_hadDirectory = false;
    m_zip64 = false;
    const qint64 size = b.size();
    // An empty file and data that is no archive both return Ok with m_error set, so the return
    // value alone does not tell that something was loaded.
    if (size == 0) {
        m_error = zipText("the file is empty");
        qCWarning(zvMediaLog) << "ZIP: empty file";
        return Ok;
    }
    // An archive without members consists of the end record alone, so that signature is accepted
    // at the start too.
    if (size < 4 || (u32(b, 0) != localSignature && u32(b, 0) != endSignature)) {
        m_error = zipText("not a ZIP archive");
        qCWarning(zvMediaLog) << "ZIP: not an archive";
        return Ok;
    }
    const CentralDirectory directory = readCentralDirectory(b);
    const QHash<qint64, CentralInfo> &central = directory.members;
    m_hadDirectory = directory.found;
    m_zip64 = directory.zip64;
    // Where the directory says members begin: the way past a member whose own
    // header gives no usable length.
    QList<qint64> starts = central.keys();
    std::sort(starts.begin(), starts.end());
    // Gives the first listed start beyond a position: with starts 0, 500 and 900, position 500
    // leads to 900, and 900 leads to -1.
    const auto startAfter = [&starts](qint64 at) {
        const auto it = std::upper_bound(starts.cbegin(), starts.cend(), at);
        return it == starts.cend() ? qint64(-1) : *it;
    };
    // Inflating that only finds where a streamed member ends.
    qint64 measureLeft = m_budget;

    qint64 pos = 0;
    while (pos < size) {
        if (pos + 4 > size) {
            qCWarning(zvMediaLog) << "ZIP: record cut off at" << pos;
            m_cutOff = true;
            break;
        }
        const quint32 sig = u32(b, pos);
        // The directory, or the end of an archive without members.
        if (sig == centralSignature || sig == endSignature)
            break;
        if (sig == zip64EndSignature) {
            m_zip64 = true;
            break;
        }
        // An unknown record ends the walk, since its length is unknown. Members found so far stay
        // usable.
        if (sig != localSignature) {
            qCDebug(zvMediaLog).noquote() << "Zip - Unknown ID: " + QString::number(sig);
            m_cutOff = true;
            break;
        }
        if (pos + localHeaderSize > size) {
            qCWarning(zvMediaLog) << "ZIP: local header cut off at" << pos;
            m_cutOff = true;
            break;
        }
        ZipFileEntry e;
        const quint16 flags = u16(b, pos + 6);
        e.flags = flags;
        e.method = u16(b, pos + 8);
        e.dosTime = u16(b, pos + 10);
        e.dosDate = u16(b, pos + 12);
        e.crc = u32(b, pos + 14);
        e.compressedSize = u32(b, pos + 18);
        e.uncompressedSize = u32(b, pos + 22);
        // Name and extra field lie between header and data: a header at 0 with an 8-byte name and
        // no extra field puts the data at 38.
        const qint64 dataPos = pos + localHeaderSize + u16(b, pos + 26) + u16(b, pos + 28);
        if (dataPos > size) {
            qCWarning(zvMediaLog) << "ZIP: local header cut off at" << pos;
            m_cutOff = true;
            break;
        }
        const QByteArray rawName = b.mid(pos + localHeaderSize, u16(b, pos + 26));
        e.fileName = QString::fromUtf8(rawName);

        QString skip; // why the member is left out
        qint64 next = -1;
        const auto known = central.constFind(pos);
        // The writer did not know CRC and sizes when it wrote this header. They come from the
        // directory if it lists this offset, otherwise from following the deflate stream to its
        // end.
        if (flags & flagDescriptor) {
            if (known != central.constEnd()) {
                e.crc = known->crc;
                e.compressedSize = known->compressedSize;
                e.uncompressedSize = known->uncompressedSize;
                // The descriptor lies behind the data, so it is measured only if the data ends
                // within the archive. If not, next stays -1 and the member is reported as cut off
                // below.
                if (dataPos + e.compressedSize <= size)
                    next = dataPos + e.compressedSize + descriptorLength(b, dataPos + e.compressedSize);
            } else if (e.method == 8 && !(flags & flagEncrypted)) {
                // Without a directory entry only the deflate stream itself shows where the data
                // ends. Stored and encrypted members have no such mark and end the walk in the
                // last branch.
                qint64 used = 0;
                qint64 length = 0;
                quint32 crc = 0;
                const qint64 measureLimit = measureLeft;
                const bool measured =
                    measureDeflate(b.constData() + dataPos, size - dataPos, measureLimit, used, length, crc);
                // length may have overshot the limit by part of a buffer; qMin() keeps the
                // remaining allowance from going negative.
                measureLeft -= qMin(length, measureLimit);
                // A stream that merely grew past the limit is told apart here from one that is
                // broken, which ends the walk further down.
                if (!measured && length > measureLimit) {
                    // Too large to follow to its end: its data descriptor says where the next
                    // member begins, and it is left out as too large, not as damage.
                    const QString why =
                        measureLimit == m_budget
                            ? zipText("too large: it inflates to more than %1 MB").arg(megabytes(measureLimit))
                            : zipText("the archive inflates to more than %1 MB").arg(megabytes(m_budget));
                    qCWarning(zvMediaLog).noquote() << rawName << "- ZIP:" << why;
                    if (!m_skipped.contains(e.fileName))
                        m_skipped.insert(e.fileName, why);
                    next = descriptorAfter(b, dataPos);
                    if (next < 0) {
                        m_cutOff = true;
                        m_cutOffReason = QStringLiteral("%1: %2").arg(e.fileName, why);
                        break;
                    }
                    // The reason is already recorded, so the checks shared by the other members
                    // are skipped.
                    pos = next;
                    continue;
                }
                if (!measured) {
                    qCWarning(zvMediaLog).noquote() << rawName << "- ZIP: deflate stream without end";
                    m_cutOff = true;
                    break;
                }
                const qint64 d = dataPos + used;
                const qint64 sigLen = (d + 4 <= size && u32(b, d) == descriptorSignature) ? 4 : 0;
                // The descriptor must repeat the measured sizes. With 120 bytes taken, 300
                // produced and a signature at d, the 120 is at d + 8 and the 300 at d + 12.
                if (d + sigLen + 12 > size || u32(b, d + sigLen + 4) != quint32(used) ||
                    u32(b, d + sigLen + 8) != quint32(length)) {
                    qCWarning(zvMediaLog).noquote() << rawName << "- ZIP: data descriptor missing";
                    m_cutOff = true;
                    break;
                }
                // The CRC is the one the archive states, so fileData() can compare the content
                // with it later.
                e.crc = u32(b, d + sigLen);
                e.compressedSize = quint32(used);
                e.uncompressedSize = quint32(length);
                next = d + descriptorLength(b, d);
            } else {
                qCWarning(zvMediaLog).noquote() << rawName << "- ZIP: member of unknown length";
                m_cutOff = true;
                break;
            }
        }
        // All ones means that the real size is in a ZIP64 field. The length is then unknown here,
        // and only the directory can tell where the next member starts.
        if (e.compressedSize == 0xFFFFFFFFu || e.uncompressedSize == 0xFFFFFFFFu) {
            skip = zipText(zip64MemberText);
            m_zip64 = true;
            next = startAfter(pos);
        } else {
            if (next < 0)
                next = dataPos + e.compressedSize;
            // Without all its bytes the member cannot be read, and nothing can follow it.
            if (dataPos + e.compressedSize > size) {
                qCWarning(zvMediaLog).noquote() << rawName << "- ZIP: member cut off";
                m_skipped.insert(e.fileName, zipText(cutOffText));
                m_cutOff = true;
                break;
            }
            // Encryption is tested first because it can make stored data longer than its content,
            // which the next test would call damage. For deflate the size is held against the
            // member limit and the best possible ratio: 10 compressed bytes may claim at most 10 *
            // 1032 + 64 = 10384.
            if (flags & flagEncrypted)
                skip = zipText("encrypted members are not supported");
            else if (e.method == 0 && e.compressedSize != e.uncompressedSize)
                skip = zipText("damaged member (its sizes differ)");
            else if (e.method == 8 && (e.uncompressedSize > m_memberLimit ||
                                       e.uncompressedSize > qint64(e.compressedSize) * maxDeflateRatio + 64))
                // Checked before anything is allocated: a header may claim any size.
                skip = zipText("damaged member (impossible size)");
            else if (e.method != 0 && e.method != 8)
                skip = zipText("unknown compression method %1").arg(e.method);
        }
        if (skip.isEmpty()) {
            // The compressed bytes are copied out and pending is set, which leaves inflating and
            // the CRC check to fileData().
            e.stored = b.mid(dataPos, e.compressedSize);
            e.pending = true;
            m_entries.append(e);
        } else {
            qCWarning(zvMediaLog).noquote() << rawName << "- ZIP:" << skip;
            // The first reason given for a name stands if the name occurs again.
            if (!m_skipped.contains(e.fileName)) {
                m_skipped.insert(e.fileName, skip);
                // The raw bytes are kept only if they are complete and their length is known, so
                // that unreadMember() can hand them on.
                if (dataPos + e.compressedSize <= size && e.compressedSize != 0xFFFFFFFFu &&
                    e.uncompressedSize != 0xFFFFFFFFu) {
                    e.stored = b.mid(dataPos, e.compressedSize);
                    e.fault = skip;
                    m_unread.insert(e.fileName, e);
                }
            }
        }
        // Ends the walk when startAfter() found nothing, and makes sure that each round moves
        // forward.
        if (next <= pos)
            break;
        pos = next;
    }
    return Ok;
}

int ZipFile::load(const QString &path, const LoadLimits &limits)
{
    // A negative limit means that none is set: the total falls back to the present budget, and the
    // file limit to that total.
    const qint64 budget = limits.maxTotalSize >= 0 ? limits.maxTotalSize : m_budget;
    const qint64 fileLimit = limits.maxFileSize >= 0 ? limits.maxFileSize : budget;
    QByteArray bytes;
    const int read = readArchiveFile(path, fileLimit, &bytes);
    return read == Ok ? loadChecked(bytes, limits) : read;
}

int ZipFile::loadData(const QByteArray &bytes, const LoadLimits &limits)
{
    const qint64 budget = limits.maxTotalSize >= 0 ? limits.maxTotalSize : m_budget;
    const qint64 fileLimit = limits.maxFileSize >= 0 ? limits.maxFileSize : budget;
    if (bytes.size() > fileLimit) {
        m_error = zipText("larger than %1 MB").arg(megabytes(fileLimit));
        return CannotOpen;
    }
    return loadChecked(bytes, limits);
}

int ZipFile::loadChecked(const QByteArray &bytes, const LoadLimits &limits)
{
    // The new budget stays in force after the load, since fileData() charges against it later.
    if (limits.maxTotalSize >= 0)
        m_budget = limits.maxTotalSize;
    // The default is also the ceiling; a caller can lower the member limit but not raise it.
    m_memberLimit = qMin(limits.maxMemberSize, maxMemberSizeDefault);
    m_skipped.clear();
    m_unread.clear();
    // A refusal empties the whole list, including members that were there before this load.
    const auto refuse = [this](const QString &why) {
        m_entries.clear();
        m_error = why;
        qCWarning(zvMediaLog).noquote() << "ZIP: refused:" << why;
        return int(CannotOpen);
    };
    const auto tooMany = [&limits](qint64 count) { return limits.maxEntries >= 0 && count > limits.maxEntries; };
    // What the directory declares is judged before any member is copied or inflated.
    const QHash<qint64, CentralInfo> central = readCentralDirectory(bytes).members;
    if (tooMany(central.size()))
        return refuse(zipText("more than %1 entries").arg(limits.maxEntries));
    qint64 declared = 0;
    for (const CentralInfo &info : central) {
        // One member over the limit refuses the archive here, before the walk could list it as
        // skipped.
        if (info.uncompressedSize > m_memberLimit)
            return refuse(zipText("a member inflates to more than %1 MB").arg(megabytes(m_memberLimit)));
        declared += info.uncompressedSize;
    }
    if (declared > m_budget)
        return refuse(zipText("the archive inflates to more than %1 MB").arg(megabytes(m_budget)));

    const int before = m_entries.size();
    // The return value is not needed: this overload reports its findings through the members
    // checked below.
    loadData(bytes);
    // The walk may find members that the directory does not list, so counts and sizes are judged
    // once more from the headers. Only members added by this load count, together with the names
    // it skipped.
    const qint64 count = m_entries.size() - before + m_skipped.size();
    if (tooMany(count))
        return refuse(zipText("more than %1 entries").arg(limits.maxEntries));
    declared = 0;
    for (int i = before; i < m_entries.size(); ++i)
        declared += m_entries.at(i).uncompressedSize;
    if (declared > m_budget)
        return refuse(zipText("the archive inflates to more than %1 MB").arg(megabytes(m_budget)));
    // In strict mode nothing may be missing: an error, a skipped member, an early end of the walk
    // and an unusable directory each refuse the archive.
    if (limits.strict) {
        if (!m_error.isEmpty())
            return refuse(m_error);
        if (!m_skipped.isEmpty())
            return refuse(m_skipped.begin().value());
        if (m_cutOff || !m_hadDirectory)
            return refuse(zipText(cutOffText));
    }
    return Ok;
}

QString ZipFile::archiveFault() const
{
    // No archive at all has errorString() for its reason.
    if (!m_error.isEmpty())
        return QString();
    // Asked before the damage test, because a ZIP64 archive can also lack a directory readable
    // here and would then be called damaged.
    if (m_zip64)
        return zipText("the file uses ZIP64, which is not supported");
    if (m_cutOff || !m_hadDirectory)
        return zipText("the file is damaged or incomplete");
    return QString();
}

bool ZipFile::lostToFault(const QString &name) const
{
    // Reasons are stored as translated text, so the comparison translates too. Encryption or an
    // unknown method is a trait of the member and does not count.
    const QString reason = m_skipped.value(name);
    return !reason.isEmpty() && (reason == zipText(cutOffText) || reason == zipText(zip64MemberText));
}

// Settles a member on its first read and remembers the outcome: either data is filled and stored
// is emptied, or fault is set and stored is kept. It changes the entry although it is const, so
// reads of one ZipFile from several threads need a lock.
QByteArray ZipFile::fileData(int index, QString *error) const
{
    if (error)
        error->clear();
    // An index of -1 from findFile() ends here too.
    if (index < 0 || index >= m_entries.size()) {
        if (error)
            *error = zipText("no such member");
        return QByteArray();
    }
    ZipFileEntry &e = m_entries[index];
    if (!e.pending) {
        if (error)
            *error = e.fault;
        return e.data;
    }
    // Cleared before the attempt, so a member that fails is not tried again and keeps its fault.
    e.pending = false;
    const qint64 size = e.uncompressedSize;
    // With a budget of 100 MB and 90 MB already charged, a member of 20 MB is refused and one of
    // 10 MB still fits.
    if (size > m_budget - m_inflated) {
        e.fault = zipText("the archive inflates to more than %1 MB").arg(megabytes(m_budget));
    } else {
        // Charged before inflating: a member that turns out damaged took the work too.
        m_inflated += size;
        if (e.method == 0)
            e.data = e.stored;
        else if (!inflateExact(e.stored.constData(), e.stored.size(), size, e.data))
            e.fault = zipText("damaged member (inflate error)");
        if (e.fault.isEmpty() && getCrc(e.data) != e.crc) {
            qCWarning(zvMediaLog).noquote() << e.fileName + " - ZIP CRC Error!";
            e.fault = zipText("CRC mismatch");
        }
    }
    // A member that cannot be read keeps its stored bytes: a writer may copy them as they are.
    if (e.fault.isEmpty())
        e.stored.clear();
    // Content that failed the CRC check is dropped, so callers get either the right bytes or none.
    if (!e.fault.isEmpty()) {
        e.data.clear();
        qCWarning(zvMediaLog).noquote() << e.fileName << "- ZIP:" << e.fault;
    }
    if (error)
        *error = e.fault;
    return e.data;
}

struct ZipMemberReader::Inflater
{
    z_stream z = {};
    // True once inflateInit2() has succeeded; only then is inflateEnd() due.
    bool ok = false;
};

ZipMemberReader::ZipMemberReader(const ZipFile &zip, const QString &name)
{
    const int index = zip.findFile(name);
    // For an unknown name the device stays closed, which isOpen() shows.
    if (index < 0)
        return;
    const ZipFileEntry &e = zip.entries().at(index);
    // A member read already holds its content; one not read yet its stored bytes.
    m_stored = e.pending ? e.stored : e.data;
    // A member that was already read is plain content by now, so it is served as method 0 whatever
    // the archive used.
    m_method = e.pending ? e.method : 0;
    m_size = e.pending ? e.uncompressedSize : e.data.size();
    if (m_method == 8) {
        // The stream needs a fixed address, because zlib's inflate state points back to its
        // z_stream.
        m_inflater = new Inflater;
        m_inflater->ok = inflateInit2(&m_inflater->z, -MAX_WBITS) == Z_OK;
        // zlib reads directly from the buffer of m_stored, which therefore must not change while
        // the reader lives.
        m_inflater->z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_stored.constData()));
        m_inflater->z.avail_in = uInt(m_stored.size());
    }
    open(QIODevice::ReadOnly);
}

ZipMemberReader::~ZipMemberReader()
{
    if (m_inflater && m_inflater->ok)
        inflateEnd(&m_inflater->z);
    delete m_inflater;
}

// The base class adds what QIODevice has already buffered but not yet handed out.
qint64 ZipMemberReader::bytesAvailable() const { return m_size - m_done + QIODevice::bytesAvailable(); }

qint64 ZipMemberReader::readData(char *data, qint64 maxSize)
{
    // Reading ends at the declared size, even if the stream could give more.
    const qint64 want = qMin(maxSize, m_size - m_done);
    // -1 marks the end of the member, 0 a request for no bytes.
    if (want <= 0)
        return m_done >= m_size ? -1 : 0;
    if (m_method == 0) {
        memcpy(data, m_stored.constData() + m_done, size_t(want));
        m_done += want;
        return want;
    }
    if (!m_inflater || !m_inflater->ok)
        return -1;
    z_stream &z = m_inflater->z;
    z.next_out = reinterpret_cast<Bytef *>(data);
    z.avail_out = uInt(want);
    // The stream keeps its place between calls, so each read continues where the last one stopped.
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    const qint64 got = want - qint64(z.avail_out);
    // No output together with anything but Z_OK means that the stream is broken or ended before
    // the declared size.
    if (got == 0 && rc != Z_OK)
        return -1;
    m_done += got;
    return got;
}

int ZipFile::addFile(const QByteArray &data, const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'));
    QString folder;
    // Folders get entries of their own, before the file: "a\b\c.txt" adds "a/" and "a/b/" if they
    // are missing, then "a/b/c.txt".
    for (int i = 0; i < parts.size() - 1; ++i) {
        folder += parts.at(i) + QLatin1Char('/');
        if (findFile(folder) < 0) {
            ZipFileEntry dir;
            dir.fileName = folder;
            m_entries.append(dir);
        }
    }
    ZipFileEntry e;
    e.fileName = path;
    e.data = data;
    // Appended without looking for the same name; setFileData() is the call that replaces content.
    m_entries.append(e);
    return Ok;
}

void ZipFile::setFileData(const QString &name, const QByteArray &data)
{
    const int i = findFile(name);
    if (i < 0) {
        addFile(data, name);
        return;
    }
    ZipFileEntry &e = m_entries[i];
    e.data = data;
    // Stored bytes, pending and fault belong to the old content. A fault left standing would make
    // save() drop the member.
    e.stored.clear();
    e.pending = false;
    e.fault.clear();
}

ZipFileEntry ZipFile::unreadMember(const QString &name) const
{
    // A result with an empty fileName says that there are no raw bytes to copy: the member is
    // unknown, readable or was not kept.
    ZipFileEntry member;
    const int i = findFile(name);
    if (i < 0) {
        if (m_unread.contains(name))
            member = m_unread.value(name);
    } else {
        QString fault;
        // The read settles whether the member has a fault; a readable one is inflated and charged
        // to the budget by it.
        fileData(i, &fault);
        if (!fault.isEmpty() && !m_entries.at(i).stored.isEmpty())
            member = m_entries.at(i);
    }
    member.data.clear();
    member.pending = false;
    member.asStored = !member.fileName.isEmpty();
    return member;
}

void ZipFile::addStoredMember(const ZipFileEntry &member, const QString &name)
{
    // Used for its path handling and for the missing folders. It appends the file last, so last()
    // is the new entry, of which only the path is kept.
    addFile(QByteArray(), name);
    ZipFileEntry &e = m_entries.last();
    const QString path = e.fileName;
    e = member;
    e.fileName = path;
    e.data.clear();
    e.pending = false;
    // The fault came along with the copy and would make save() leave the member out.
    e.fault.clear();
    e.asStored = true;
}

int ZipFile::findFile(const QString &name) const
{
    // Names must match exactly, including case, and the first of several equal names wins.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).fileName == name)
            return i;
    }
    return -1;
}

QByteArray ZipFile::getFileData(const QString &name) const { return fileData(findFile(name)); }

QByteArray ZipFile::getFileData(const QString &name, QString *error) const
{
    const int i = findFile(name);
    // A member that was left out reports its own reason instead of "no such member"; error has to
    // point to a string here.
    if (i < 0 && m_skipped.contains(name)) {
        *error = m_skipped.value(name);
        return QByteArray();
    }
    return fileData(i, error);
}

int ZipFile::save(const QString &path)
{
    // Loaded members are read first; one that cannot be read is left out
    // rather than written empty.
    for (int i = 0; i < m_entries.size(); ++i)
        fileData(i);
    // The members are removed from the object itself, not just from the file, so they are gone
    // after saving.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const ZipFileEntry &e) {
                                       if (!e.fault.isEmpty())
                                           qCWarning(zvMediaLog).noquote()
                                               << e.fileName << "- ZIP: left out:" << e.fault;
                                       return !e.fault.isEmpty();
                                   }),
                    m_entries.end());
    // The end record counts members in 16 bits.
    if (m_entries.size() > 0xFFFF) {
        qCWarning(zvMediaLog) << "ZIP: too many members for an archive:" << m_entries.size();
        return TooLarge;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const quint16 dosDate = quint16(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    // Hours take the top 5 bits, minutes 6, and seconds 5 in steps of two: 13:45:30 gives 26624 +
    // 1440 + 15 = 28079.
    const quint16 dosTime = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));

    // Payloads and sizes first, so that an archive beyond the format's limits
    // fails before anything is written.
    QList<QByteArray> payloads;
    // names and payloads run parallel to m_entries; each pass through the loop must append to
    // both, or the writing below pairs the wrong ones.
    QList<QByteArray> names;
    payloads.reserve(m_entries.size());
    names.reserve(m_entries.size());
    // Starts with the end record. One stored member with a 5-byte name and 100 bytes of data makes
    // 22 + 30 + 46 + 2 * 5 + 100 = 208.
    qint64 total = endRecordSize;
    for (ZipFileEntry &e : m_entries) {
        // Method, CRC and sizes must stay as they came, since they describe the raw bytes; only
        // name and time are new.
        if (e.asStored) {
            const QByteArray name = e.fileName.toUtf8();
            if (name.size() > 0xFFFF)
                return TooLarge;
            e.dosDate = dosDate;
            e.dosTime = dosTime;
            total += localHeaderSize + centralHeaderSize + 2 * name.size() + e.stored.size();
            payloads.append(e.stored);
            names.append(name);
            continue;
        }
        // The largest 32-bit value is reserved as the ZIP64 mark, so a member may be one byte less
        // at most.
        if (e.data.size() > qint64(0xFFFFFFFEu)) {
            qCWarning(zvMediaLog) << "ZIP: member too large:" << e.fileName;
            return TooLarge;
        }
        QByteArray payload = e.data;
        e.method = 0;
        if (m_compress && !e.data.isEmpty()) {
            QByteArray packed = deflated(e.data);
            // Deflate is kept only if it saves space. An empty result means that it failed, and
            // the member is stored plain.
            if (!packed.isEmpty() && packed.size() < e.data.size()) {
                payload = packed;
                e.method = 8;
            }
        }
        // The CRC covers the uncompressed content, whichever method was chosen.
        e.crc = getCrc(e.data);
        e.compressedSize = quint32(payload.size());
        e.uncompressedSize = quint32(e.data.size());
        e.dosDate = dosDate;
        e.dosTime = dosTime;
        const QByteArray name = e.fileName.toUtf8();
        if (name.size() > 0xFFFF) {
            qCWarning(zvMediaLog) << "ZIP: member name too long";
            return TooLarge;
        }
        total += localHeaderSize + centralHeaderSize + 2 * name.size() + payload.size();
        payloads.append(payload);
        names.append(name);
    }
    // With the whole archive below this bound, the offsets and sizes cast to 32 bits further down
    // lose nothing.
    if (total > qint64(0xFFFFFFFFu)) {
        qCWarning(zvMediaLog) << "ZIP: archive beyond 4 GiB:" << total;
        return TooLarge;
    }

    m_error.clear();
    ZvCheckedFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.failure();
        return CannotOpen;
    }

    QByteArray pending;
    // built counts the bytes produced and serves as the offset within the archive; written counts
    // those the file took.
    qint64 built = 0;
    qint64 written = 0;
    auto flush = [&] {
        for (qint64 at = 0; at < pending.size(); at += writeChunk) {
            // A short or failed write is not repeated; it shows as a difference between written
            // and built at the end.
            const qint64 n = file.write(pending.constData() + at, qMin(writeChunk, pending.size() - at));
            if (n > 0)
                written += n;
        }
        pending.clear();
    };
    auto put = [&](const QByteArray &bytes) {
        pending += bytes;
        built += bytes.size();
        // Small headers gather in pending until a full chunk is there.
        if (pending.size() >= writeChunk)
            flush();
    };
    // Builds both kinds of header, so that the fields they share agree. The central one adds the
    // maker's version in front and attributes and offset behind.
    auto header = [&](const ZipFileEntry &e, const QByteArray &name, bool central) {
        // 20 stands for version 2.0, which deflate needs; 10 is enough for plain stored data.
        const quint16 version = e.method == 8 || e.asStored ? 20 : 10;
        // A member copied as stored keeps its own flags (encryption, method options); its sizes
        // are in the header, so it needs no data descriptor.
        const quint16 own = e.asStored ? quint16(e.flags & ~(flagDescriptor | flagUtf8)) : quint16(0);
        // The UTF-8 flag is set only for names beyond ASCII, whose bytes would otherwise be
        // ambiguous.
        const quint16 flags = quint16(own | (isAscii(e.fileName) ? 0 : flagUtf8));
        QByteArray h;
        h.reserve(centralHeaderSize + name.size());
        h += baUInt32(central ? centralSignature : localSignature);
        if (central)
            h += baUInt16(versionMadeBy);
        h += baUInt16(version) + baUInt16(flags) + baUInt16(e.method) + baUInt16(e.dosTime) + baUInt16(e.dosDate) +
             baUInt32(e.crc) + baUInt32(e.compressedSize) + baUInt32(e.uncompressedSize) +
             baUInt16(quint16(name.size())) + baUInt16(0);
        if (central)
            h += baUInt16(0) + baUInt16(0) + baUInt16(0) +
                 baUInt32(e.fileName.endsWith(QLatin1Char('/')) ? folderAttributes : fileAttributes) +
                 baUInt32(e.localHeaderOffset);
        return h + name;
    };

    for (int i = 0; i < m_entries.size(); ++i) {
        ZipFileEntry &e = m_entries[i];
        // Noted before put() moves built on, because the central header has to point to the first
        // byte of this local header.
        e.localHeaderOffset = quint32(built);
        put(header(e, names.at(i), false));
        put(payloads.at(i));
        payloads[i].clear();
    }
    // The directory starts where the last payload ends, and its size is the difference once its
    // headers are put.
    const qint64 directoryOffset = built;
    for (int i = 0; i < m_entries.size(); ++i)
        put(header(m_entries.at(i), names.at(i), true));
    const qint64 directorySize = built - directoryOffset;
    const quint16 count = quint16(m_entries.size());
    // The count appears twice, for this disk and for the whole archive; the disk numbers and the
    // comment length are zero.
    put(baUInt32(endSignature) + baUInt16(0) + baUInt16(0) + baUInt16(count) + baUInt16(count) +
        baUInt32(quint32(directorySize)) + baUInt32(quint32(directoryOffset)) + baUInt16(0));
    flush();

    // The difference is only logged; commit() decides what is returned.
    if (written != built)
        qCWarning(zvMediaLog) << "Error writing file!" << QStringLiteral("(%1/%2)").arg(written).arg(built);
    if (const ZvResult<> committed = file.commit(); !committed) {
        m_error = committed.error();
        qCWarning(zvMediaLog).noquote() << m_error;
        return WriteFailed;
    }
    return Ok;
}

// Raw deflate, as qCompress makes it without its length prefix, zlib header and Adler-32 trailer.
QByteArray ZipFile::deflated(const QByteArray &data, int level)
{
    z_stream z = {};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound() gives the largest size the result can have, so a single call with Z_FINISH is
    // enough.
    QByteArray out(qint64(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // Cut from the upper bound down to the bytes produced.
    out.resize(qint64(z.total_out));
    deflateEnd(&z);
    // An empty array signals failure, which save() answers by storing the member uncompressed.
    return rc == Z_STREAM_END ? out : QByteArray();
}
